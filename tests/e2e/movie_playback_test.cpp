// Game.movie in a running game: KVF movies with and without their track, other movies through
// the system's player from the "movie" folder, and the files they cannot play.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/kvf_files.h"
#include "support/ogg_writer.h"
#include "support/wav_files.h"

namespace {

// Plays the movie from Game.update, notes that it returned, and ends the game.
std::string MovieScript(const std::string& call) {
  return "def Game.initialize; end\n"
         "def Game.update\n  " +
         call +
         "\n  File.open('after', 'w') { |f| f.write('returned') }\n  exit\nend\n"
         "def Game.finalize; end\n"
         "Game.window(64, 48)\n";
}

void ExpectReturned(GameFolder& game, const std::string& call) {
  game.Write("data/root.rb", MovieScript(call));
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0) << call;
  for (const nlohmann::json& box : run.boxes) ADD_FAILURE() << box.dump();
  EXPECT_EQ(game.Read("after"), "returned") << call;
}

TEST(MoviePlayback, KvfMoviesPlayToTheirEndWithOrWithoutATrack) {
  GameFolder game;
  std::string movie = EncodeKvf(GreyKvf(32, 24, 30.0, {10, 80, 160, 240}));
  game.Write("data/silent.kvf", movie);
  game.Write("data/op.KVF", movie);
  game.Write("data/op.ogg", EncodeOgg(TestSignal(4410, 1), 1, 22050));
  ExpectReturned(game, "Game.movie('silent.kvf', true)\n  Game.movie('op.KVF', false, 0.5)");
}

TEST(MoviePlayback, TheSystemPlayerPlaysFromTheMovieFolderOrGivesUp) {
  if (!SystemPlaysWav()) GTEST_SKIP() << "GStreamer's playbin or wavparse is not installed";
  GameFolder game;
  game.Write("movie/clip.wav", SilentWav(8000, 1600));
  // A file nothing can decode ends at once instead of waiting for a graph that never runs.
  game.Write("movie/noise.mpg", std::string(4096, '\x5A'));
  ExpectReturned(game, "Game.movie('clip.wav', false, 0.3)\n  Game.movie('noise.mpg', true)");
}

TEST(MoviePlayback, FilesThatCannotBePlayedEndTheGame) {
  struct Case {
    std::string call;
    std::string message;  // with "$" for the game's folder
  };
  std::vector<Case> cases = {
      {"Game.movie('none.kvf', false)", "ファイル\"none.kvf\"が見つかりません。"},
      {"Game.movie('text.kvf', false)", "KVFファイル\"text.kvf\"の再生に失敗しました。"},
      {"Game.movie('data.mpg', false)", "ファイル\"$/movie\\data.mpg\"が見つかりません。"},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.Write("data/text.kvf", "not a movie");
    game.Write("data/data.mpg", "only in the data folder");
    game.Write("data/root.rb", MovieScript(c.call));
    GameRun run = game.Run();
    EXPECT_EQ(run.status, 255) << c.call;
    ASSERT_EQ(run.boxes.size(), 1u) << c.call;
    std::string message = c.message;
    if (size_t at = message.find('$'); at != std::string::npos) {
      message.replace(at, 1, std::filesystem::canonical(game.Path()).string());
    }
    EXPECT_EQ(run.boxes[0]["text"], message);
    EXPECT_FALSE(game.Exists("after"));
  }
}

TEST(MoviePlayback, BeforeTheWindowThereIsNothingToPlayOn) {
  GameFolder game;
  game.Write("data/m.kvf", EncodeKvf(GreyKvf(8, 8, 30.0, {1})));
  game.Write("data/root.rb", "Game.movie('m.kvf', false)\n");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 255);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0]["text"], "ウィンドウがまだ作成されていません！");
}

}  // namespace
