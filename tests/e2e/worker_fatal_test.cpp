// A fatal error on a thread other than the main one ends the real program as one on the main
// thread does: its box, the shutdown (database saved), status 255, and no hang.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/image_files.h"
#include "support/kvf_files.h"

namespace {

// Only the start of the box text is compared, so the cases use the prefix alone.
const char kUndecodable[] = "画像ファイルを読み込めませんでした。壊れているか、形式が違います。:";

// Each case is a one-frame KVF whose frame fails on the decoding thread. The script saves a pair,
// plays the movie and then sleeps forever, so only the worker's error can end the run. The
// 20-second timeout turns a hang into a failure. "header size 0" pairs a valid frame with a zero
// header size, and "too large" is 16385 wide, one over the limit.
TEST(WorkerFatal, ABadKvfFrameEndsTheGameThroughTheShutdown) {
  std::string solid = SolidJpeg(8, 8, 0x80, 0x80, 0x80);
  struct Case {
    std::string name;
    std::string frame;
    uint32_t headerSize;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"undecodable", "not a picture at all", 28, kUndecodable},
           {"truncated", solid.substr(0, solid.size() / 2), 28, kUndecodable},
           {"grey-scale", EncodeJpeg(std::vector<uint8_t>(64, 0x80), 8, 8, 1, 90, false), 28,
            kUndecodable},
           {"header size 0", solid, 0, kUndecodable},
           {"too large", EncodeJpeg(std::vector<uint8_t>(16385 * 3, 0x80), 16385, 1, 3, 90, false),
            28, "画像が大きすぎます(縦横とも16384以下にしてください)。:"},
       }) {
    GameFolder game;
    KvfBytes movie = GreyKvf(8, 8, 30.0, {});
    movie.headerSize = c.headerSize;
    movie.frameCount = 1;
    movie.frames = {c.frame};
    game.Write("data/m.kvf", EncodeKvf(movie));
    game.Write("data/root.rb",
               "Database.set('saved', 'yes')\n$m = KVF.new('m.kvf')\n$m.play(false, false)\n"
               "loop { Game.sleep(10) }\n");
    RunOptions options;
    options.timeoutSeconds = 20;
    GameRun run = game.Run(options);
    EXPECT_EQ(run.status, 255) << c.name;
    ASSERT_EQ(run.boxes.size(), 1u) << c.name;
    EXPECT_EQ(run.boxes[0]["caption"], "エラー") << c.name;
    EXPECT_TRUE(run.boxes[0]["text"].get<std::string>().starts_with(c.message))
        << c.name << ": " << run.boxes[0]["text"];
    // The pair set before the movie shows the shutdown still saved.
    EXPECT_NE(game.Read("Halvrin.database").find("saved"), std::string::npos) << c.name;
  }
}

}  // namespace
