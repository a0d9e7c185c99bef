// The game's connection to the X server lost while it runs, with and without a window manager:
// the server itself goes away, or another client has the server close the game's connection, as
// a tool that kills a window's client does. The game then ends with status 1 and its database
// saved, or, where the save cannot be made, its old database whole and the failure told on
// standard error; nothing is shown any more and nothing waits on the lost connection. A box
// open at that moment is logged with a null answer. Where no font can draw the program's own
// box, SDL shows its box from a copy of the game made by fork: that copy ends with the game,
// however the game ends, and does nothing of the game's own.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/database_on_small_disk.h"
#include "support/desktop_test.h"
#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/x_client.h"

namespace {

constexpr char kGameTitle[] = "Lost display test";
constexpr char kLost[] = "The connection to the display was lost.";

// Stores a key, and once its window shows frames, says so with the file "running" in the
// current folder, then runs `afterRunning`.
std::string GameScript(const std::string& afterRunning = "") {
  return std::string(
             "Database.set('saved', 'yes')\n"
             "def Game.update\n  $frames = ($frames || 0) + 1\n"
             "  Game.caption('") +
         kGameTitle +
         "') if $frames == 1\n"
         "  return unless $frames == 5\n"
         "  File.open('running', 'w').close\n" +
         afterRunning + "\nend\nGame.window(160, 120)\n";
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The processes of the game still there once it has ended, killed so that none outlives the
// test; the wait allows for a kill the kernel is still delivering.
std::vector<pid_t> ProcessesLeft(const GameFolder& game) {
  std::vector<pid_t> left;
  WaitUntil([&] { return (left = game.Processes()).empty(); });
  for (pid_t pid : left) kill(pid, SIGKILL);
  return left;
}

class LostDisplay : public DesktopTest {};

TEST_P(LostDisplay, EndsTheGameWithItsDatabaseSavedAndNoBox) {
  enum class Open { kNothing, kScriptBox, kClosePrompt, kSaveFailureBox };
  struct Case {
    const char* name;
    bool serverGoes;  // else the game's connection is killed
    bool saveFails;   // the game runs on a full disk
    Open open;        // on screen when the display is lost
  };
  const Case cases[] = {
      {"the server goes", true, false, Open::kNothing},
      {"the server goes, the save fails", true, true, Open::kNothing},
      {"the connection is killed", false, false, Open::kNothing},
      {"the connection is killed, the save fails", false, true, Open::kNothing},
      {"the server goes under a script's box", true, false, Open::kScriptBox},
      {"the connection is killed under the close prompt", false, false, Open::kClosePrompt},
      {"the server goes under the box saying the save failed", true, true, Open::kSaveFailureBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!server_) SetUp();  // the case before took the server away
    GameFolder game;
    std::string afterRunning;
    if (c.open == Open::kScriptBox) afterRunning = "  Game.yesnobox('Play again?', 'Question')";
    if (c.open == Open::kSaveFailureBox) afterRunning = "  exit";
    std::optional<GameOnSmallDisk> small;
    std::string folder;
    if (c.saveFails) {
      small.emplace(game, GameScript(afterRunning));
      if (!small->disk.Unavailable().empty()) GTEST_SKIP() << small->disk.Unavailable();
      ASSERT_TRUE(small->disk.UseUpSpace(16 << 10));
      folder = "small";
    } else {
      game.Write("data/root.rb", GameScript(afterRunning));
    }
    const std::string inFolder = folder.empty() ? "" : folder + "/";
    const std::string databasePath = game.PathOf(inFolder + "Halvrin.database");
    const pid_t pid = Start(game, folder);
    ASSERT_TRUE(WaitUntil([&] { return game.Exists(inFolder + "running"); }))
        << "the game did not run";
    std::optional<ShownWindow> window = WaitForWindowTitled(*client_, kGameTitle);
    ASSERT_TRUE(window.has_value()) << "the game window was not shown";
    std::string boxCaption;
    switch (c.open) {
      case Open::kNothing:
        break;
      case Open::kScriptBox:
        boxCaption = "Question";
        break;
      case Open::kClosePrompt:
        client_->Close(window->id);
        boxCaption = "終了確認";
        break;
      case Open::kSaveFailureBox:
        boxCaption = "エラー";
        break;
    }
    if (!boxCaption.empty()) {
      ASSERT_TRUE(WaitForWindowTitled(*client_, boxCaption).has_value()) << "no box was shown";
    }
    if (c.serverGoes) {
      // The window manager goes with the server, not before it.
      client_.reset();
      server_.reset();
      manager_.reset();
    } else {
      client_->KillClientOf(window->id);
    }
    GameRun ended = game.Finish(pid, 30);
    EXPECT_EQ(ended.status, 1) << ended.errors;
    EXPECT_NE(ended.errors.find(kLost), std::string::npos) << ended.errors;
    const std::string database = game.Read(inFolder + "Halvrin.database");
    if (c.saveFails) {
      EXPECT_EQ(database, HundredPairs()) << "the old database was not left whole";
      EXPECT_NE(ended.errors.find(UnsavedText(databasePath)), std::string::npos) << ended.errors;
    } else {
      EXPECT_NE(database.find("saved"), std::string::npos);
    }
    if (c.open != Open::kNothing) {
      ASSERT_EQ(ended.boxes.size(), 1u) << ended.errors;
      EXPECT_EQ(ended.boxes[0]["caption"], boxCaption);
      EXPECT_TRUE(ended.boxes[0]["answer"].is_null()) << ended.boxes[0];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, LostDisplay, testing::Values(false, true),
                         WindowManagerName);

// The server offers the X core fonts that SDL's box needs, and the game has no font to draw
// its own box with.
class LostDisplayUnderSdlBox : public DesktopTest {
 protected:
  LostDisplayUnderSdlBox() { coreFonts_ = CoreFonts::kInstalled; }
};

TEST_P(LostDisplayUnderSdlBox, EndsTheGameOnceAndLeavesNoCopyOfIt) {
  enum class End { kServerGoes, kConnectionKilled, kGameKilled };
  struct Case {
    const char* name;
    End end;
  };
  const Case cases[] = {
      {"the server goes", End::kServerGoes},
      {"the game's connection is killed", End::kConnectionKilled},
      {"the game is killed", End::kGameKilled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!server_) SetUp();  // the case before took the server away
    GameFolder game;
    game.Write("data/root.rb", GameScript("  Game.yesnobox('Play again?', 'Question')"));
    const pid_t pid = Start(game, "", {game.WithoutFonts()});
    ASSERT_TRUE(WaitUntil([&] { return game.Exists("running"); })) << "the game did not run";
    std::optional<ShownWindow> window = WaitForWindowTitled(*client_, kGameTitle);
    ASSERT_TRUE(window.has_value()) << "the game window was not shown";
    ASSERT_TRUE(WaitForWindowTitled(*client_, "Question").has_value()) << "no box was shown";
    // SDL's box, shown by a copy of the game.
    EXPECT_EQ(game.Processes().size(), 2u);
    switch (c.end) {
      case End::kServerGoes:
        client_.reset();
        server_.reset();
        manager_.reset();
        break;
      case End::kConnectionKilled:
        client_->KillClientOf(window->id);
        break;
      case End::kGameKilled:
        kill(pid, SIGKILL);
        break;
    }
    GameRun ended = game.Finish(pid, 30);
    EXPECT_TRUE(ProcessesLeft(game).empty()) << "a copy of the game outlived it";
    if (c.end == End::kGameKilled) continue;
    EXPECT_EQ(ended.status, 1) << ended.errors;
    EXPECT_EQ(Occurrences(ended.errors, kLost), 1u) << ended.errors;
    EXPECT_EQ(ended.errors.find(UnsavedText(game.PathOf("Halvrin.database"))), std::string::npos)
        << ended.errors;
    EXPECT_NE(game.Read("Halvrin.database").find("saved"), std::string::npos);
    ASSERT_EQ(ended.boxes.size(), 1u) << ended.errors;
    EXPECT_EQ(ended.boxes[0]["caption"], "Question");
    EXPECT_TRUE(ended.boxes[0]["answer"].is_null()) << ended.boxes[0];
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, LostDisplayUnderSdlBox, testing::Values(false, true),
                         WindowManagerName);

}  // namespace
