// "pad.ini" and the Input module, seen from a running game.
#include <gtest/gtest.h>

#include <string>

#include "support/game_folder.h"

namespace {

// "LX" is accepted but lowercase "lx" is not, and the box ends with the rejected value.
TEST(InputPadIni, ANameThatIsNoInputEndsTheProgramBeforeAnyScriptRuns) {
  GameFolder game;
  game.Write("pad.ini", "[KEYLIST]\nWASD=LX\nCURSOR=lx\n");
  game.Write("data/root.rb", "File.open('ran', 'w') { }\n");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 255);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].value("text", ""), "pad.iniの記述に誤りがあります。:lx");
  EXPECT_EQ(run.boxes[0].value("caption", ""), "エラー");
  // The file is never created, so the script never began.
  EXPECT_FALSE(game.Exists("ran"));
}

TEST(InputPadIni, ScriptsSeeTheInputModule) {
  GameFolder game;
  // With nothing pressed, the pad button and the mouse position both read 0.
  game.Write("pad.ini", "[KEYLIST]\nPADNO=0\nWASD=LX\nZ=A\n");
  game.Write("data/root.rb",
             "out = []\n"
             "out << [Input::LX, Input::A, Input::L2, Input::BACK, Input::ML, Input::MW].inspect\n"
             "out << Input.getpad(0, Input::A)\n"
             "out << Input.getmouse(Input::MX)\n"
             "begin; Input.getpad(4, 0); rescue => e; out << e.message; end\n"
             "begin; Input.getmouse(6); rescue => e; out << e.message; end\n"
             "begin; Input.getpad(2**32, 0); rescue RangeError; out << 'range'; end\n"
             "out << Input.setpad(3, 65535, 65535).inspect\n"
             "File.open('findings', 'w') { |f| f.write(out.join(\"\\n\")) }\n");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  // The script rescues both argument errors, so they raise exceptions rather than showing boxes.
  EXPECT_TRUE(run.boxes.empty());
  // The messages carry the rejected arguments; 2**32 raises RangeError before any range check, and
  // setpad returns nil.
  EXPECT_EQ(game.Read("findings"),
            "[1, 11, 9, 20, 0, 5]\n0\n0\n"
            "引数が間違っています。pad=4 type=0\n引数が間違っています。type=6\nrange\nnil");
}

}  // namespace
