// A box raised on the way out of the program, on a real X server whose GL is Mesa's software
// driver (llvmpipe) and whose core fonts are the built-in ones, with no window manager and with
// openbox: the database cannot be saved for want of room, and the box saying so is shown as the
// program draws it, waits until Enter takes it, and the process then ends with the status it was
// ending with, its old database whole. So too after a quit signal has closed a box the game had
// open: every box shown after it waits for its answer, and the closed box has left the screen.
// Skipped where Xvfb is not installed or no small file system can be mounted; the openbox cases
// where openbox is not.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "e2e/box_on_screen.h"
#include "e2e/database_on_small_disk.h"
#include "platform/win32/msgbox.h"
#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/window_manager.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

namespace {

// The box open when the test sends SIGTERM, which the signal closes.
struct ClosedBox {
  std::string caption;
  nlohmann::json answer;  // as logged; null: written as the process ends, after every other line
};

// Whether the game has logged a box with that text, which it does once the box is answered.
bool Logged(const GameFolder& game, const std::string& text) {
  const std::vector<nlohmann::json> boxes = game.Boxes();
  return std::any_of(boxes.begin(), boxes.end(),
                     [&](const nlohmann::json& box) { return box["text"] == text; });
}

// Waits for the box with that text, checks it shows what the program draws, that the box the
// signal closed (if any) has left the screen, and that the box waits for the test's answer: for
// a second it is neither answered nor gone. Then answers it with Enter.
void AnswerWithEnter(const XvfbServer& server, XClient& client, const GameFolder& game,
                     const std::string& text, const std::optional<ShownWindow>& closed) {
  SCOPED_TRACE(text);
  const BoxPicture expected = PictureOf(text, MB_ICONERROR);
  std::optional<ShownWindow> box =
      WaitForWindowOfSize(client, expected.layout.width, expected.layout.height);
  ASSERT_TRUE(box.has_value()) << "the box was not shown";
  if (closed) {
    EXPECT_EQ(client.FrameOf(closed->id).id, 0u) << "the box the signal closed is still there";
  }
  // A window manager may move it once more, to centre its frame.
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<ShownWindow> now =
        client.WindowsOfSize(expected.layout.width, expected.layout.height);
    return !now.empty() && Region(server.Screen(), now.front()) == expected.pixels;
  })) << "the box does not show its text as the program draws it";
  EXPECT_FALSE(WaitUntil([&] { return Logged(game, text) || client.FrameOf(box->id).id == 0; }, 1))
      << "the box did not wait for its answer";
  client.Focus(box->id);
  client.PressKey("Return");
}

// With no window manager, and with openbox.
class ExitBox : public testing::TestWithParam<bool> {};

TEST_P(ExitBox, AnUnsavedDatabaseIsShownAndAnsweredOnTheWayOut) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  if (GetParam() && !OpenboxInstalled()) GTEST_SKIP() << "openbox is not installed";
  const std::string kMissingPicture = "ファイル \"hero.png\" がありません。";
  struct Case {
    const char* name;
    std::string scriptEnd;
    bool terminateOnceShown;          // SIGTERM once the game window is shown
    std::optional<ClosedBox> closed;  // SIGTERM once this box is shown
    std::vector<std::string> boxesBeforeTheSave;
    int status;
  } cases[] = {
      {"exit inside Game.update", AfterWindowOpens("  exit 3"), false, {}, {}, 3},
      {"the script ends before Game.window", "", false, {}, {}, 0},
      {"a quit signal while the game runs", AfterWindowOpens(""), true, {}, {}, 0},
      {"a fatal error inside Game.update",
       AfterWindowOpens("  Texture.new('hero.png')"),
       false,
       {},
       {kMissingPicture},
       255},
      {"a quit signal closing a script error's box",
       AfterWindowOpens("  raise 'Broken.'"),
       false,
       ClosedBox{"エラー", "ok"},
       {},
       255},
      {"a quit signal closing a box before Game.window",
       "Game.okbox('Loading.', 'Start')\n" + AfterWindowOpens(""),
       false,
       ClosedBox{"Start", nullptr},
       {},
       0},
      {"a quit signal closing a box, then a fatal error",
       AfterWindowOpens("  Game.okbox('Saved.', 'Note')\n  Texture.new('hero.png')"),
       false,
       ClosedBox{"Note", "ok"},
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
    std::filesystem::create_directories(game.PathOf("wm"));
    XvfbServer server(game.PathOf("fb"), kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    std::optional<WindowManager> manager;
    if (GetParam()) {
      manager.emplace(server.Display(), game.PathOf("wm"));
      ASSERT_TRUE(manager->Running()) << manager->Problem();
    }
    XClient client(server.Display());
    ASSERT_TRUE(client.Connected());
    // The screen shows the pointer: it stays off the boxes.
    client.MovePointer(0, 0);

    RunOptions options;
    options.subfolder = "small";
    options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display(), "LIBGL_ALWAYS_SOFTWARE=1"};
    const pid_t pid = game.Start(options);
    if (c.terminateOnceShown) {
      ASSERT_TRUE(WaitForWindowOfSize(client, kGameWidth, kGameHeight).has_value())
          << "the game window was not shown";
      kill(pid, SIGTERM);
    }
    std::optional<ShownWindow> closed;
    if (c.closed) {
      closed = WaitForWindowTitled(client, c.closed->caption);
      ASSERT_TRUE(closed.has_value()) << "the box for the signal to close was not shown";
      kill(pid, SIGTERM);
    }
    std::vector<std::string> texts = c.boxesBeforeTheSave;
    texts.push_back(UnsavedText(game.PathOf("small/Halvrin.database")));
    for (const std::string& text : texts) AnswerWithEnter(server, client, game, text, closed);

    GameRun run = game.Finish(pid, 30);
    EXPECT_EQ(run.status, c.status);
    std::vector<nlohmann::json> answered = run.boxes;
    if (c.closed) {
      ASSERT_FALSE(answered.empty()) << run.errors;
      auto line = c.closed->answer.is_null() ? answered.end() - 1 : answered.begin();
      EXPECT_EQ((*line)["caption"], c.closed->caption);
      EXPECT_EQ((*line)["answer"], c.closed->answer);
      answered.erase(line);
    }
    ASSERT_EQ(answered.size(), texts.size()) << run.errors;
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(answered[i]["text"], texts[i]);
      EXPECT_EQ(answered[i]["answer"], "ok");
    }
    EXPECT_TRUE(game.Read("small/Halvrin.database") == HundredPairs());
    EXPECT_FALSE(game.Exists("small/Halvrin.database.part"));
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ExitBox, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Openbox" : "NoWindowManager";
                         });

}  // namespace
