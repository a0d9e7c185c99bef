#include <SDL.h>
#include <gtest/gtest.h>
#include <mruby.h>
#include <stdlib.h>

#include <cstdlib>

#include "platform/win32/sdl_window.h"
#include "script/engine.h"
#include "window/window_handle.h"

namespace {

// Test.close: the player clicks the window's close button.
mrb_value Test_close(mrb_state*, mrb_value) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = SDL_GetWindowID(SdlWindowFromHwnd(gHwnd));
  SDL_PushEvent(&event);
  return mrb_nil_value();
}

// Runs a game in this process; the frame loop ends it.
void RunGame(const char* script) {
  RegisterRubyApi();
  RClass* test = mrb_define_module(gMrb, "Test");
  mrb_define_module_function(gMrb, test, "close", Test_close, MRB_ARGS_ANY());
  RunScript(script, "root.rb");
  std::exit(1);  // the script returned without a window
}

constexpr const char* kCloseTwice = R"(
$frames = 0
def Game.update
  $frames += 1
  Test.close if $frames == 3
  if $frames == 6
    Game.okbox("still running", "state")
    Test.close
  end
end
def Game.finalize
  $finalized = ($finalized || 0) + 1
  Game.okbox("finalized #{$finalized} time after #{$frames}", "state")
end
Game.window(64, 48)
)";

// The message boxes are logged on standard error, where the death test reads them.
TEST(CloseButton, NoGoesOnAndYesEndsThroughFinalize) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("HALVRIN_MSGBOX_ANSWERS", "no,ok,yes", 1);
  unsetenv("HALVRIN_MSGBOX_LOG");
  EXPECT_EXIT(RunGame(kCloseTwice), testing::ExitedWithCode(0),
              "終了しますか.*still running.*終了しますか.*finalized 1 time after 6");
}

}  // namespace
