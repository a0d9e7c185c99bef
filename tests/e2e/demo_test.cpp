// The bundled demo game on the real program, headless: it draws its texts, plays its tune and
// chime, and keeps the best score in its database file across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/image_files.h"

namespace {

namespace fs = std::filesystem;

// The test's own entry script: it runs the demo's script (copied as demo.rb) unchanged, and
// wraps Game.update once the demo has defined it, to play (the paddle follows the lowest star)
// and to write what it sees into "findings". With a file "quick" it only notes the best score
// the demo read at start.
const char kPlayer[] = R"(
class << Game
  alias_method :open_window, :window
end

def note(text)
  File.open("findings", "a") { |f| f.puts(text) }
end

def Game.window(width, height)
  class << Game
    alias_method :demo_update, :update
  end
  def Game.update
    if File.exist?("quick")
      note("best_at_start=#{$best}")
      exit
    end
    lowest = $stars.max_by { |star| star.y }
    $paddle_x = lowest.x if lowest
    score = $score
    demo_update
    note("chime=#{$chime.isplaying}") if $score > score && score == 0
    if $frame == 150
      note("bgm=#{$bgm.isplaying}")
      shot = Texture.new(Game.getwidth, Game.getheight)
      shot.render
      shot.save("shot.png")
    end
    if ($score >= 1 && $frame >= 150) || $frame > 1200
      note("final=#{$score}")
      exit
    end
  end
  open_window(width, height)
end

loadscript("demo.rb")
)";

// The findings as name => value.
std::map<std::string, std::string> Findings(const GameFolder& game) {
  std::map<std::string, std::string> findings;
  std::string text = game.Read("findings");
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    std::string line = text.substr(start, end - start);
    size_t equals = line.find('=');
    if (equals != std::string::npos) findings[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return findings;
}

// The pairs of a database file: length-prefixed keys and values, ended by -1.
std::map<std::string, std::string> DatabasePairs(const std::string& bytes) {
  std::map<std::string, std::string> pairs;
  size_t at = 0;
  auto field = [&](std::string* out) {
    int32_t length = -1;
    if (at + 4 > bytes.size()) return false;
    std::memcpy(&length, bytes.data() + at, 4);
    at += 4;
    if (length < 0 || at + static_cast<size_t>(length) > bytes.size()) return false;
    *out = bytes.substr(at, static_cast<size_t>(length));
    at += static_cast<size_t>(length);
    return true;
  };
  std::string key, value;
  while (field(&key) && field(&value)) pairs[key] = value;
  return pairs;
}

// Pixels of the rows [top, bottom) brighter than the demo's dark sky and text band.
int BrightPixels(const std::vector<uint32_t>& pixels, int width, int top, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      int brightest = std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
      if (brightest > 180) ++count;
    }
  }
  return count;
}

void CopyDemo(const GameFolder& game) {
  const fs::path demo = fs::path(HALVRIN_SOURCE_DIR) / "examples" / "demo";
  for (const fs::directory_entry& entry : fs::directory_iterator(demo / "data")) {
    std::string name = entry.path().filename();
    fs::copy_file(entry.path(), game.PathOf("data/" + (name == "root.rb" ? "demo.rb" : name)));
  }
  fs::copy_file(demo / "pad.ini", game.PathOf("pad.ini"));
  game.Write("data/root.rb", kPlayer);
}

void ExpectCleanExit(const GameRun& run) {
  EXPECT_EQ(run.status, 0);
  for (const nlohmann::json& box : run.boxes) ADD_FAILURE() << box.dump();
}

TEST(Demo, DrawsTextPlaysSoundAndKeepsTheBestScore) {
  GameFolder game;
  CopyDemo(game);
  ExpectCleanExit(game.Run());

  std::map<std::string, std::string> findings = Findings(game);
  EXPECT_EQ(findings["bgm"], "true");
  EXPECT_EQ(findings["chime"], "true");
  ASSERT_NE(findings["final"], "");
  EXPECT_GE(std::stoi(findings["final"]), 1);

  int width = 0, height = 0;
  std::vector<uint32_t> shot = DecodeRgbaPng(game.Read("shot.png"), &width, &height);
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 480);
  EXPECT_GT(BrightPixels(shot, width, 40, 128), 500) << "the title";
  EXPECT_GT(BrightPixels(shot, width, 436, 480), 500) << "the lines saying what to press";

  std::map<std::string, std::string> pairs = DatabasePairs(game.Read("Halvrin.database"));
  EXPECT_EQ(pairs["best"], findings["final"]);

  // The next run starts from the best score kept.
  game.Write("quick", "");
  game.Write("findings", "");
  ExpectCleanExit(game.Run());
  EXPECT_EQ(Findings(game)["best_at_start"], findings["final"]);
}

}  // namespace
