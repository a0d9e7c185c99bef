// Draw from a running game: the picture is captured with Texture#render and checked in Ruby.
#include <gtest/gtest.h>

#include <string>

#include "support/game_folder.h"
#include "support/image_files.h"

namespace {

// Runs one frame of `update`, then records `check` values into the database and quits.
GameRun RunFrame(GameFolder& game, const std::string& setup, const std::string& update) {
  // Game.update calls exit(0) after the update code, so the frame is drawn only once and a run
  // that reaches that point ends with status 0. Game.window(64, 48) gives the 64 x 48 screen whose
  // pixels the tests index.
  game.Write("data/root.rb", "def Game.initialize\n" + setup +
                                 "\nend\n"
                                 "def Game.update\n" +
                                 update +
                                 "\nexit(0)\nend\n"
                                 "def Game.finalize; end\nGame.window(64, 48)\n");
  return game.Run();
}

// Each later put is checked in its own 8-texel column, so the expectations also require a put to
// carry no position, blend, colour or alpha over to the next put: the plain put lands at (0, 0) in
// mode 0. For the add at (13, 3), the tile 0x204060 plus grey 0x80 twice gives red 0x120, green
// 0x140 and blue 0x160, each clamped to 0xFF, which is white. Red corners scale grey 0x80 by 0xFF,
// 0 and 0, giving 0xFF800000.
TEST(Draw, BlendModesAndCornerColoursReachTheScreen) {
  GameFolder game;
  GameRun run = RunFrame(game,
                         "$t = Texture.new(8, 8); $t.fill(0xFF808080)\n"
                         "$back = Texture.new(8, 8); $back.fill(0xFF204060)\n"
                         "$shot = Texture.new(64, 48)",
                         "Draw.to(-70, 20); Draw.fill; Draw.put($back)\n"
                         "Draw.put($t)\n"
                         "Draw.to(10, 0); Draw.blend(Draw::ADD); Draw.put($t); Draw.to(10, 0); "
                         "Draw.blend(Draw::ADD); Draw.put($t)\n"
                         "Draw.to(20, 0); Draw.color(0xFFFF0000, 0xFFFF0000, 0xFFFF0000, "
                         "0xFFFF0000); Draw.put($t)\n"
                         "Draw.to(30, 0); Draw.alpha(0); Draw.put($t)\n"
                         "$shot.render\n$shot.save('shot.png')");
  EXPECT_EQ(run.status, 0);
  // The message calls front() only when the check fails, which is when the list is not empty.
  EXPECT_TRUE(run.boxes.empty()) << run.boxes.front().dump();
  int w = 0, h = 0;
  std::vector<uint32_t> px = DecodeRgbaPng(game.Read("shot.png"), &w, &h);
  ASSERT_EQ(w, 64);
  ASSERT_EQ(px.size(), 64u * 48u);
  auto at = [&](int x, int y) { return px[y * 64 + x]; };
  EXPECT_EQ(at(3, 3), 0xFF808080u);   // plain put, mode 0
  EXPECT_EQ(at(13, 3), 0xFFFFFFFFu);  // two adds saturate
  EXPECT_EQ(at(23, 3), 0xFF800000u);  // red corners tint the grey
  EXPECT_EQ(at(33, 3), 0xFF204060u);  // alpha 0 leaves the tiles behind
  EXPECT_EQ(at(0, 40), 0xFF204060u);  // the tiles cover the screen with -70 too
  EXPECT_EQ(at(63, 47), 0xFF204060u);
}

// The blend call is accepted, and the program ends only when the put uses mode 101. It ends with
// status 255 and one box whose text ends in the rejected number.
TEST(Draw, AnUnknownBlendModeEndsTheProgramAtThePut) {
  GameFolder game;
  GameRun run = RunFrame(game, "$t = Texture.new(4, 4)", "Draw.blend(101)\nDraw.put($t)");
  EXPECT_EQ(run.status, 255);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0]["text"], "ブレンドモード設定:不正なブレンドモードを指定しました。:101");
}

// Each rescue appends its own number, so the saved list reads [1, 2, 3, 4] only if all four calls
// raised exactly the expected class. The four calls pass a non-texture, a missing y, a value past
// 32 bits and a string coordinate.
TEST(Draw, WrongArgumentsRaiseScriptErrors) {
  GameFolder game;
  GameRun run = RunFrame(game, "",
                         "r = []\n"
                         "begin; Draw.put(1); rescue TypeError; r << 1; end\n"
                         "begin; Draw.to(1); rescue ArgumentError; r << 2; end\n"
                         "begin; Draw.to(2**40, 0); rescue RangeError; r << 3; end\n"
                         "begin; Draw.lt(1, 'x', 0); rescue TypeError; r << 4; end\n"
                         "Database.set('r', r.inspect)");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(game.Read("Halvrin.database").find("[1, 2, 3, 4]"), std::string::npos);
}

// Nothing fills the screen here, so any texel left untouched is black 0xFF000000. The first put, 4
// x 4 at (20, 0), covers x 20 to 23. The second put follows the failing to and from calls, which
// kept x = 30 and a 2 x 2 source, so it covers only x 30 to 31 and y 0 to 1.
TEST(Draw, SettersKeepWhatTheyReadBeforeAnArgumentError) {
  GameFolder game;
  GameRun run = RunFrame(game,
                         "$t = Texture.new(4, 4); $t.fill(0xFFFFFFFF)\n"
                         "$shot = Texture.new(64, 48)",
                         "begin; Draw.to(20); rescue ArgumentError; end\n"
                         "Draw.put($t)\n"
                         "begin; Draw.to(30, 'x'); rescue TypeError; end\n"
                         "begin; Draw.from(0, 0, 2, 2, 9); rescue ArgumentError; end\n"
                         "Draw.put($t)\n"
                         "$shot.render\n$shot.save('shot.png')");
  EXPECT_EQ(run.status, 0);
  int w = 0, h = 0;
  std::vector<uint32_t> px = DecodeRgbaPng(game.Read("shot.png"), &w, &h);
  ASSERT_EQ(px.size(), 64u * 48u);
  auto at = [&](int x, int y) { return px[y * 64 + x]; };
  EXPECT_EQ(at(20, 0), 0xFFFFFFFFu);  // x = 20 was kept, y stayed 0
  EXPECT_EQ(at(23, 3), 0xFFFFFFFFu);
  EXPECT_EQ(at(19, 0), 0xFF000000u);
  EXPECT_EQ(at(0, 0), 0xFF000000u);
  EXPECT_EQ(at(31, 1), 0xFFFFFFFFu);  // x = 30 and a 2 x 2 source were kept
  EXPECT_EQ(at(32, 1), 0xFF000000u);
  EXPECT_EQ(at(30, 2), 0xFF000000u);
}

}  // namespace
