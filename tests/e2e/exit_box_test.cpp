// A box raised on the way out of the program, on a real X server whose GL is Mesa's software
// driver (llvmpipe) and whose core fonts are the built-in ones: the database cannot be saved
// for want of room, and the box saying so is shown as the program draws it, taken with Enter,
// and the process then ends with the status it was ending with, its old database whole.
// Skipped where Xvfb is not installed or no small file system can be mounted.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/box_on_screen.h"
#include "e2e/database_on_small_disk.h"
#include "platform/win32/msgbox.h"
#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

namespace {

// Waits for the box with that text, checks it shows what the program draws, and answers it.
void AnswerWithEnter(const XvfbServer& server, XClient& client, const std::string& text) {
  SCOPED_TRACE(text);
  const BoxPicture expected = PictureOf(text, MB_ICONERROR);
  std::optional<ShownWindow> box =
      WaitForWindowOfSize(client, expected.layout.width, expected.layout.height);
  ASSERT_TRUE(box.has_value()) << "the box was not shown";
  EXPECT_TRUE(WaitUntil([&] { return Region(server.Screen(), *box) == expected.pixels; }))
      << "the box does not show its text as the program draws it";
  client.Focus(box->id);
  client.PressKey("Return");
}

TEST(ExitBox, AnUnsavedDatabaseIsShownAndAnsweredOnTheWayOut) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  const std::string kMissingPicture = "ファイル \"hero.png\" がありません。";
  struct Case {
    const char* name;
    std::string scriptEnd;
    bool terminateOnceShown;  // SIGTERM once the game window is shown
    std::vector<std::string> boxesBeforeTheSave;
    int status;
  } cases[] = {
      {"exit inside Game.update", AfterWindowOpens("  exit 3"), false, {}, 3},
      {"the script ends before Game.window", "", false, {}, 0},
      {"a quit signal while the game runs", AfterWindowOpens(""), true, {}, 0},
      {"a fatal error inside Game.update",
       AfterWindowOpens("  Texture.new('hero.png')"),
       false,
       {kMissingPicture},
       255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    GameOnSmallDisk small(game, c.scriptEnd);
    if (!small.disk.Unavailable().empty()) GTEST_SKIP() << small.disk.Unavailable();
    ASSERT_TRUE(small.disk.UseUpSpace(16 << 10));
    std::filesystem::create_directories(game.PathOf("fb"));
    XvfbServer server(game.PathOf("fb"), kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    XClient client(server.Display());
    ASSERT_TRUE(client.Connected());

    RunOptions options;
    options.subfolder = "small";
    options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display(), "LIBGL_ALWAYS_SOFTWARE=1"};
    const pid_t pid = game.Start(options);
    if (c.terminateOnceShown) {
      ASSERT_TRUE(WaitForWindowOfSize(client, kGameWidth, kGameHeight).has_value())
          << "the game window was not shown";
      kill(pid, SIGTERM);
    }
    std::vector<std::string> texts = c.boxesBeforeTheSave;
    texts.push_back(UnsavedText(game.PathOf("small/Halvrin.database")));
    for (const std::string& text : texts) AnswerWithEnter(server, client, text);

    GameRun run = game.Finish(pid, 30);
    EXPECT_EQ(run.status, c.status);
    ASSERT_EQ(run.boxes.size(), texts.size()) << run.errors;
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(run.boxes[i]["text"], texts[i]);
      EXPECT_EQ(run.boxes[i]["answer"], "ok");
    }
    EXPECT_TRUE(game.Read("small/Halvrin.database") == HundredPairs());
    EXPECT_FALSE(game.Exists("small/Halvrin.database.part"));
  }
}

}  // namespace
