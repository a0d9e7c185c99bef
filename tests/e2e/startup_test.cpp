// The real program on small game folders: start-up, shutdown, errors and the database.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/game_folder.h"

namespace {

// The database file expected after Database.set('abc', 'xy'): each string comes after its length
// as four little-endian bytes, and four 0xFF bytes follow. That is 4+3+4+2+4 = 17 bytes. The count
// is passed explicitly because the literal holds NUL bytes, which would otherwise end the string
// at the first \0.
const std::string kPair = std::string("\x03\0\0\0abc\x02\0\0\0xy\xFF\xFF\xFF\xFF", 17);

// Checks the single box of a failed run: its caption, error icon and exact text. The ASSERT
// returns only from this helper, so a run with no box or several boxes skips the indexing while
// the calling test goes on.
void ExpectOneErrorBox(const GameRun& run, const std::string& text) {
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0]["caption"], "エラー");
  EXPECT_EQ(run.boxes[0]["icon"], "error");
  EXPECT_EQ(run.boxes[0]["text"], text);
}

// An empty game folder has no data/root.rb, so the program ends at start-up with 255 and names the
// script it looked for.
TEST(Startup, AMissingEntryScriptIsFatal) {
  GameFolder game;
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 255);
  ExpectOneErrorBox(run, "ファイル\"root.rb\"が見つかりません。");
}

TEST(Startup, AnEntryScriptThatReturnsSavesTheDatabaseAndEndsWithZero) {
  GameFolder game;
  game.Write("data/root.rb", "Database.set('abc', 'xy')\n");
  // The licence page sits in a temp folder named with the user's uid. After a normal end it must
  // be gone, so the run removes it as well as saving the database.
  game.Write(".env/tmp/halvrin-" + std::to_string(getuid()) + "/halvrin_license.html", "page");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(game.Read("Halvrin.database"), kPair);
  EXPECT_FALSE(
      game.Exists(".env/tmp/halvrin-" + std::to_string(getuid()) + "/halvrin_license.html"));
}

// Each script sets a pair, exits, and would then set a second pair. Finding only kPair shows that
// the line after exit never ran and that the shutdown still saved. A bare exit and exit(true) give
// 0, exit(false) gives 1, and an integer is passed through.
TEST(Startup, ExitEndsWithItsStatusAfterTheShutdown) {
  struct Case {
    const char* call;
    int status;
  } cases[] = {{"exit(3)", 3}, {"exit", 0}, {"exit(true)", 0}, {"exit(false)", 1}};
  for (const Case& c : cases) {
    GameFolder game;
    game.Write("data/root.rb", std::string("Database.set('abc', 'xy')\n") + c.call +
                                   "\nDatabase.set('never', 'here')\n");
    GameRun run = game.Run();
    EXPECT_EQ(run.status, c.status) << c.call;
    EXPECT_EQ(game.Read("Halvrin.database"), kPair) << c.call;
  }
}

TEST(Startup, AnUncaughtErrorIsReportedWithItsBacktrace) {
  GameFolder game;
  game.Write("data/root.rb", "Database.set('abc', 'xy')\ndef f\n  raise 'boom'\nend\nf\n");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 255);
  ExpectOneErrorBox(run, "boom (RuntimeError)\n\troot.rb:3:in f\n\troot.rb:5\n");
  EXPECT_EQ(game.Read("Halvrin.database"), kPair);  // the shutdown still saves
}

TEST(Startup, BadScriptsEndWithTheirMessages) {
  struct Case {
    const char* what;
    std::string file, bytes, text;
  } cases[] = {
      {"byte-order mark", "data/root.rb", "\xEF\xBB\xBFp 1\n",
       "スクリプト\"root.rb\"にBOMがあります。UTF-8(BOMなし)での保存をお願いします。"},
      {"a folder named like the script", "data/root.rb/x", "", "ファイル\"root.rb\"を開けません。"},
      {"syntax error", "data/root.rb", "x = (\n",
       "\"root.rb\":line 2: syntax error, unexpected $end (SyntaxError)\n"},
      {"syntax error in a loaded script", "data/root.rb",
       "begin\n  loadscript('bad.rb')\nrescue => e\n  exit(9)\nend\n",
       "\"bad.rb\":line 1: syntax error, unexpected $end (SyntaxError)\n"},
  };
  for (const Case& c : cases) {
    GameFolder game;
    // Writing "data/root.rb/x" makes root.rb a folder: the name exists but cannot be opened, which
    // gives a different message from a missing file.
    game.Write(c.file, c.bytes);
    // Every case writes bad.rb, but only the loadscript case reads it.
    game.Write("data/bad.rb", "def (");
    GameRun run = game.Run();
    EXPECT_EQ(run.status, 255) << c.what;
    ExpectOneErrorBox(run, c.text);
  }
}

// The database still holding kPair after a script that clears it shows that the broken archive
// ends the program without the database file being changed.
TEST(Startup, ABrokenArchiveIsFatalAndLeavesTheDatabaseAlone) {
  GameFolder game;
  game.Write("data/root.rb", "Database.clear\n");
  game.Write("Halvrin.database", kPair);
  // A five-byte file named like an archive, which the program reports as broken.
  game.Write("03.rvk", std::string("\x05\0\0\0E", 5));
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 255);
  ExpectOneErrorBox(run, "アーカイブ\"03.rvk\"が壊れています！");
  EXPECT_EQ(game.Read("Halvrin.database"), kPair);
}

// The guard depends only on the user: a start from another session (another runtime folder,
// or none at all) is refused too.
TEST(Startup, ASecondInstanceIsRefusedAndTouchesNothing) {
  struct Case {
    std::string name;
    std::vector<std::string> secondEnv;
  };
  for (const Case& c : std::vector<Case>{
           {"same session", {}},
           {"other runtime folder", {"XDG_RUNTIME_DIR=/nonexistent/run"}},
           {"no runtime folder", {"XDG_RUNTIME_DIR"}},
       }) {
    GameFolder game;
    // The first copy writes its pair, creates "started" and then spins until "stop" exists, so it
    // is still running when the second copy starts.
    game.Write("data/root.rb",
               "Database.set('first', 'yes')\nFile.open('started', 'w') {}\n"
               "until File.exist?('stop') do end\n");
    game.Write("Halvrin.database", kPair);
    pid_t first = game.Start();
    // Polls every 10 ms, up to 1000 times (about ten seconds), for the first copy to get past its
    // start-up.
    for (int i = 0; i < 1000 && !game.Exists("started"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(game.Exists("started")) << c.name;

    RunOptions second;
    second.env = c.secondEnv;
    GameRun refused = game.Run(second);
    // A refusal ends with status 0 and a caption of its own, unlike the ordinary error box with
    // 255.
    EXPECT_EQ(refused.status, 0) << c.name;
    ASSERT_EQ(refused.boxes.size(), 1u) << c.name;
    EXPECT_EQ(refused.boxes[0]["caption"], "起動エラー");
    EXPECT_EQ(refused.boxes[0]["text"], "このプログラムは二重起動できません。");
    // The first copy saves only at its shutdown, so the file is still the one written before
    // either copy started. This shows the refused copy did not write it either.
    EXPECT_EQ(game.Read("Halvrin.database"), kPair) << c.name;

    game.Write("stop", "");
    GameRun run = game.Finish(first);
    EXPECT_EQ(run.status, 0) << c.name;
    // After "stop", the first copy ends normally and its shutdown saves its own pair.
    EXPECT_NE(game.Read("Halvrin.database").find("first"), std::string::npos) << c.name;
  }
}

// A second game folder is not refused: it runs to its exit(5) while the first copy is still
// waiting.
TEST(Startup, ACopyInAnotherFolderStartsBesideTheFirst) {
  GameFolder one, two;
  one.Write("data/root.rb", "File.open('started', 'w') {}\nuntil File.exist?('stop') do end\n");
  two.Write("data/root.rb", "exit(5)\n");
  pid_t first = one.Start();
  for (int i = 0; i < 1000 && !one.Exists("started"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(two.Run().status, 5);
  one.Write("stop", "");
  EXPECT_EQ(one.Finish(first).status, 0);
}

}  // namespace
