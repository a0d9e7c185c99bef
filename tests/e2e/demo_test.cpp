// The bundled demo game on the real program, headless: it waits at its title, draws its texts,
// plays its tune and chime, answers its keys in every state, and keeps the best score in its
// database file across runs.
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
// wraps Game.update once the demo has defined it, to press buttons (a scripted press reads 2,
// released, for one update, as a real one does), to play, and to write what it sees into
// "findings". At the title it presses A (fast) and B twice (music off and on) before START;
// in the round the paddle follows the lowest star until one is caught, taking a screenshot of
// that frame, then, with one life left, avoids the stars; after the game is over it presses B,
// then START. With a file "quick" it only notes the best score the demo read at start.
const char kPlayer[] = R"(
class << Game
  alias_method :open_window, :window
end

class << Input
  alias_method :device_getpad, :getpad
  def getpad(pad, code)
    pad == 0 && code == $pressed ? 2 : device_getpad(pad, code)
  end
end

def note(text)
  File.open("findings", "a") { |f| f.puts(text) }
end

def screenshot(name)
  shot = Texture.new(Game.getwidth, Game.getheight)
  shot.render
  shot.save(name)
end

def Game.window(width, height)
  class << Game
    alias_method :demo_update, :update
  end
  $t = 0
  def Game.update
    if File.exist?("quick")
      note("best_at_start=#{$best}")
      exit
    end
    $t += 1
    $pressed = {10 => Input::A, 20 => Input::B, 30 => Input::B, 61 => Input::START}[$t]
    lowest = $stars.max_by { |star| star.y }
    if $state == :play && lowest
      if $score == 0
        $paddle_x = lowest.x
      else
        $lives = 1 if $lives > 1
        lowest.speed = 12
        $paddle_x = lowest.x > Game.getwidth / 2 ? 48 : Game.getwidth - 48
      end
    end
    $over_seen ||= $t if $state == :over
    $pressed = Input::B if $over_seen && $t == $over_seen + 5
    $pressed = Input::START if $over_seen && $t == $over_seen + 40
    score = $score
    demo_update
    if $score > score && score == 0
      note("chime=#{$chime.isplaying}")
      note("flash_x=#{$flashes.last[0].to_i}")
      note("flash_y=#{$flashes.last[1].to_i}")
      screenshot("flash.png")
    end
    note("after_a=#{$state}") if $t == 10
    note("music_title_off=#{$music_on}") if $t == 20
    note("music_title_on=#{$music_on}") if $t == 30
    if $t == 60
      note("title_state=#{$state}")
      note("title_stars=#{$stars.size}")
      screenshot("title.png")
    end
    note("started=#{$state}") if $t == 61
    note("bgm=#{$bgm.isplaying}") if $t == 150
    note("music_over=#{$music_on}") if $over_seen && $t == $over_seen + 5
    if ($over_seen && $t == $over_seen + 40) || $t > 1800
      note("restarted=#{$state}")
      note("restart_score=#{$score}")
      note("best=#{$best}")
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

TEST(Demo, WaitsAtItsTitlePlaysARoundAndKeepsTheBestScore) {
  GameFolder game;
  CopyDemo(game);
  ExpectCleanExit(game.Run());

  std::map<std::string, std::string> findings = Findings(game);
  const std::map<std::string, std::string> expected = {
      // The title waits: no star falls and A (move fast) starts nothing; START does.
      {"after_a", "title"},
      {"title_state", "title"},
      {"title_stars", "0"},
      {"started", "play"},
      // B switches the music at the title and after the game is over, as in a round.
      {"music_title_off", "false"},
      {"music_title_on", "true"},
      {"music_over", "false"},
      {"bgm", "true"},
      {"chime", "true"},
      // START after the game is over starts a new round.
      {"restarted", "play"},
      {"restart_score", "0"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(findings[name], value) << name;
  ASSERT_NE(findings["best"], "");
  EXPECT_GE(std::stoi(findings["best"]), 1);

  int width = 0, height = 0;
  std::vector<uint32_t> shot = DecodeRgbaPng(game.Read("title.png"), &width, &height);
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 480);
  EXPECT_GT(BrightPixels(shot, width, 40, 128), 500) << "the title";
  EXPECT_GT(BrightPixels(shot, width, 220, 256), 300) << "the start prompt";
  EXPECT_GT(BrightPixels(shot, width, 436, 480), 500) << "the lines saying what to press";

  // The catch flashes white where the star was caught.
  std::vector<uint32_t> flash = DecodeRgbaPng(game.Read("flash.png"), &width, &height);
  ASSERT_EQ(flash.size(), 640u * 480u);
  const int flash_x = std::stoi(findings["flash_x"]), flash_y = std::stoi(findings["flash_y"]);
  ASSERT_TRUE(flash_x >= 0 && flash_x < 640 && flash_y >= 0 && flash_y < 480);
  EXPECT_EQ(flash[static_cast<size_t>(flash_y) * 640 + flash_x], 0xFFFFFFFFu);

  std::map<std::string, std::string> pairs = DatabasePairs(game.Read("Halvrin.database"));
  EXPECT_EQ(pairs["best"], findings["best"]);

  // The next run starts from the best score kept.
  game.Write("quick", "");
  game.Write("findings", "");
  ExpectCleanExit(game.Run());
  EXPECT_EQ(Findings(game)["best_at_start"], findings["best"]);
}

}  // namespace
