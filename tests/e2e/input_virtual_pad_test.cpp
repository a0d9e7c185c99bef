// A pad driven through SDL's virtual joystick driver, read by a script of the real interpreter
// with the whole script API. The pad lives in this process, so the program runs in it too.
#include <gtest/gtest.h>
#include <mruby.h>
#include <mruby/variable.h>

#include <cstdio>
#include <string>

#include "host/app_paths.h"
#include "input/update_input.h"
#include "platform/xinput.h"
#include "script/engine.h"
#include "support/temp_dir.h"
#include "support/virtual_pad.h"

namespace {

int32_t Global(const char* name) {
  return static_cast<int32_t>(mrb_integer(mrb_gv_get(gMrb, mrb_intern_cstr(gMrb, name))));
}

TEST(InputVirtualPad, ScriptReadsAPadPluggedInBeforeStartUp) {
  TempDir folder;  // no pad.ini: the keyboard drives nothing
  const std::string savedExeDir = gExeDir;
  std::snprintf(gExeDir, sizeof gExeDir, "%s/", folder.Path().c_str());
  InitXInput();
  {
    VirtualPad pad;
    RegisterRubyApi();  // probes the pads
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    UpdateInput();
    RunScript(
        "$a = Input.getpad(0, Input::A); $lx = Input.getpad(0, Input::LX)\n"
        "$ly = Input.getpad(0, Input::LY); $r2 = Input.getpad(0, Input::R2)\n"
        "$vy = Input.getpad(0, Input::VY); $other = Input.getpad(1, Input::A)\n",
        "pad.rb");
    EXPECT_EQ(Global("$a"), 1);
    EXPECT_EQ(Global("$lx"), 20000);
    EXPECT_EQ(Global("$ly"), 32767);
    EXPECT_EQ(Global("$r2"), 255);
    EXPECT_EQ(Global("$vy"), -1);
    EXPECT_EQ(Global("$other"), 0);

    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    UpdateInput();
    RunScript("$a = Input.getpad(0, Input::A)", "release.rb");
    EXPECT_EQ(Global("$a"), 2);
    RunScript("Input.setpad(0, 0x10000 + 300, 7)", "rumble.rb");
    ASSERT_FALSE(pad.rumbles.empty());
    EXPECT_EQ(pad.rumbles.back().low, 300);
    EXPECT_EQ(pad.rumbles.back().high, 7);
  }
  mrb_close(gMrb);
  gMrb = nullptr;
  ShutdownXInput();
  std::snprintf(gExeDir, sizeof gExeDir, "%s", savedExeDir.c_str());
}

}  // namespace
