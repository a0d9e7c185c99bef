// Alt+Enter is the screen-mode switch, never an answer to a box: a script's yes/no box and the
// close prompt stay open however the player's fingers press it (at once, at human speed, Alt
// let go first, the right Alt), and a plain Enter then answers Yes. On a real X server, with and
// without a window manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "e2e/box_on_screen.h"
#include "platform/win32/msgbox.h"
#include "support/alt_enter.h"
#include "support/desktop_test.h"
#include "support/game_folder.h"
#include "support/wait_until.h"

namespace {

struct Case {
  const char* name;
  std::string script;
  // The box is the answer to the game window's close button, pressed once the script has
  // written the file "running".
  bool closeGameWindow;
  const char* text;
  int status;  // once answered Yes
};

class BoxAltEnter : public DesktopTest {};

TEST_P(BoxAltEnter, LeavesTheBoxOpenForEnterToAnswer) {
  const Case cases[] = {
      {"a script's yes/no box",
       AfterWindowOpens("  exit(Game.yesnobox('続けますか？', '確認') ? 1 : 2)"), false,
       "続けますか？", 1},
      {"the close prompt", AfterWindowOpens("  File.open('running', 'w').close"), true,
       "終了しますか？", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    game.Write("data/root.rb", c.script);
    const pid_t pid = Start(game);
    if (c.closeGameWindow) {
      ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(game.PathOf("running")); }))
          << "the game did not start running";
      std::optional<ShownWindow> gameWindow =
          WaitForWindowOfSize(*client_, kGameWidth, kGameHeight);
      ASSERT_TRUE(gameWindow.has_value()) << "the game window was not shown";
      client_->Close(gameWindow->id);
    }
    const BoxPicture expected = PictureOf(c.text, MB_YESNO);
    std::optional<ShownWindow> box =
        WaitForWindowOfSize(*client_, expected.layout.width, expected.layout.height);
    ASSERT_TRUE(box.has_value()) << "the box was not shown";

    for (const Pressing& pressing : kAltEnterPressings) {
      client_->Focus(box->id);
      Send(*client_, pressing);
      const bool closed =
          WaitUntil([&] { return !game.Boxes().empty() || client_->FrameOf(box->id).id == 0; }, 1);
      EXPECT_FALSE(closed) << pressing.name << ": Alt+Enter answered the box";
      if (closed) break;
    }
    client_->Focus(box->id);
    client_->PressKey("Return");

    GameRun run = game.Finish(pid, 30);
    EXPECT_EQ(run.status, c.status);
    ASSERT_EQ(run.boxes.size(), 1u) << run.errors;
    EXPECT_EQ(run.boxes[0]["text"], c.text);
    EXPECT_EQ(run.boxes[0]["answer"], "yes");
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BoxAltEnter, testing::Values(false, true),
                         WindowManagerName);

}  // namespace
