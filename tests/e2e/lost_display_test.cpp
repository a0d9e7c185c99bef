// The game's connection to the X server lost while it runs, with and without a window manager:
// the server itself goes away, or another client has the server close the game's connection, as
// a tool that kills a window's client does. The game then ends with status 1 and its database
// saved, or, where the save cannot be made, its old database whole and the failure told on
// standard error; nothing is shown any more and nothing waits on the lost connection.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "e2e/database_on_small_disk.h"
#include "support/desktop_test.h"
#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/x_client.h"

namespace {

constexpr char kGameTitle[] = "Lost display test";

// Stores a key, and once its window shows frames, says so with the file "running" in the
// current folder.
std::string GameScript() {
  return std::string(
             "Database.set('saved', 'yes')\n"
             "def Game.update\n  $frames = ($frames || 0) + 1\n"
             "  Game.caption('") +
         kGameTitle +
         "') if $frames == 1\n"
         "  File.open('running', 'w').close if $frames == 5\nend\n"
         "Game.window(160, 120)\n";
}

class LostDisplay : public DesktopTest {};

TEST_P(LostDisplay, EndsTheGameWithItsDatabaseSavedAndNoBox) {
  struct Case {
    const char* name;
    bool serverGoes;  // else the game's connection is killed
    bool saveFails;   // the game runs on a full disk
  };
  const Case cases[] = {
      {"the server goes", true, false},
      {"the server goes, the save fails", true, true},
      {"the connection is killed", false, false},
      {"the connection is killed, the save fails", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!server_) SetUp();  // the case before took the server away
    GameFolder game;
    std::optional<GameOnSmallDisk> small;
    std::string folder;
    if (c.saveFails) {
      small.emplace(game, GameScript());
      if (!small->disk.Unavailable().empty()) GTEST_SKIP() << small->disk.Unavailable();
      ASSERT_TRUE(small->disk.UseUpSpace(16 << 10));
      folder = "small";
    } else {
      game.Write("data/root.rb", GameScript());
    }
    const std::string inFolder = folder.empty() ? "" : folder + "/";
    const pid_t pid = Start(game, folder);
    ASSERT_TRUE(WaitUntil([&] { return game.Exists(inFolder + "running"); }))
        << "the game did not run";
    if (c.serverGoes) {
      // The window manager goes with the server, not before it.
      client_.reset();
      server_.reset();
      manager_.reset();
    } else {
      std::optional<ShownWindow> window = WaitForWindowTitled(*client_, kGameTitle);
      ASSERT_TRUE(window.has_value()) << "the game window was not shown";
      client_->KillClientOf(window->id);
    }
    GameRun ended = game.Finish(pid, 30);
    EXPECT_EQ(ended.status, 1) << ended.errors;
    EXPECT_NE(ended.errors.find("The connection to the display was lost."), std::string::npos)
        << ended.errors;
    const std::string database = game.Read(inFolder + "Halvrin.database");
    if (c.saveFails) {
      EXPECT_EQ(database, HundredPairs()) << "the old database was not left whole";
      const std::string unsaved = UnsavedText(game.PathOf("small/Halvrin.database"));
      EXPECT_NE(ended.errors.find(unsaved), std::string::npos) << ended.errors;
    } else {
      EXPECT_NE(database.find("saved"), std::string::npos);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, LostDisplay, testing::Values(false, true),
                         WindowManagerName);

}  // namespace
