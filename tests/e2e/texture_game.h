// Helpers of the Texture end-to-end tests: a game that runs a script once its window is open,
// archives made in memory, and the pictures the script saved.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/game_folder.h"
#include "support/image_files.h"

// An entry script that opens a 64 x 48 window, runs `body` in Game.initialize, where
// `check(name, value)` records findings (a String as it is, anything else inspected),
// and exits.
inline std::string GameScript(const std::string& body) {
  return "def check(name, value)\n"
         "  $out.write(\"#{name}=#{value.is_a?(String) ? value : value.inspect}\\n\")\n"
         "end\n"
         "def Game.initialize\n"
         "  $out = File.open('findings', 'w')\n" +
         body +
         "\n  $out.close\n  exit\nend\n"
         "def Game.update; end\ndef Game.finalize; end\n"
         "Game.window(64, 48)\n";
}

// Runs the game; the findings, after checking that it ended well without a message box.
inline std::string Findings(GameFolder& game, const std::string& body) {
  game.Write("data/root.rb", GameScript(body));
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  for (const nlohmann::json& box : run.boxes) ADD_FAILURE() << box.dump();
  return game.Read("findings");
}

// An archive file: its index (data offset, quoted names with sizes, "e"), then the members.
inline std::string Archive(const std::vector<std::pair<std::string, std::string>>& members) {
  auto le32 = [](uint32_t value) {
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  };
  std::string names, data;
  for (const auto& [name, bytes] : members) {
    names += "\"" + name + "\"" + le32(static_cast<uint32_t>(bytes.size()));
    data += bytes;
  }
  names += "e";
  return le32(static_cast<uint32_t>(4 + names.size())) + names + data;
}

// The pixels of a PNG the script saved (0xAARRGGBB), with its size.
struct SavedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

inline SavedPicture Saved(const GameFolder& game, const std::string& name) {
  SavedPicture picture;
  picture.pixels = DecodeRgbaPng(game.Read(name), &picture.width, &picture.height);
  return picture;
}
