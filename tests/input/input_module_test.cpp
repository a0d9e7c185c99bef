/*
 * Tests the Input script module, registered in a fresh mruby state for each test. Scripts read
 * values from gPads and gMouse, and setpad and setmouse go through the fake backend. The fixture
 * swaps its own state into gMrb, which the module uses, and puts the previous state back in
 * TearDown. Run evaluates one script and returns its inspect text or the exception's class and
 * message. Saving and restoring the GC arena keeps the objects each script makes from piling up.
 */
#include "input/input_module.h"

#include <gtest/gtest.h>
#include <mruby.h>
#include <mruby/compile.h>
#include <mruby/string.h>

#include <string>

#include "fake_input_backend.h"
#include "script/engine.h"

namespace {

class InputModuleTest : public FakeInputTest {
 protected:
  void SetUp() override {
    FakeInputTest::SetUp();
    saved_ = gMrb;
    gMrb = mrb_open();
    RegisterInputModule(gMrb);
  }
  void TearDown() override {
    mrb_close(gMrb);
    gMrb = saved_;
    FakeInputTest::TearDown();
  }

  // The inspect text of the result, or "ErrorClass: message".
  std::string Run(const std::string& script) {
    const int arena = mrb_gc_arena_save(gMrb);
    mrb_value result = mrb_load_nstring(gMrb, script.data(), script.size());
    mrb_value shown;
    std::string prefix;
    // The pending exception is cleared so the next Run starts without it.
    if (gMrb->exc) {
      mrb_value exc = mrb_obj_value(gMrb->exc);
      gMrb->exc = nullptr;
      prefix = std::string(mrb_obj_classname(gMrb, exc)) + ": ";
      shown = mrb_funcall(gMrb, exc, "message", 0);
    } else {
      shown = mrb_inspect(gMrb, result);
    }
    std::string text = prefix + std::string(RSTRING_PTR(shown), RSTRING_LEN(shown));
    mrb_gc_arena_restore(gMrb, arena);
    return text;
  }
  void ExpectResults(std::initializer_list<std::pair<const char*, const char*>> cases) {
    for (const auto& [script, expected] : cases) EXPECT_EQ(Run(script), expected) << script;
  }

  mrb_state* saved_ = nullptr;
};

TEST_F(InputModuleTest, Constants) {
  ExpectResults({
      {"[Input::LX, Input::LY, Input::RX, Input::RY, Input::DX, Input::DY, Input::VX, "
       "Input::VY]",
       "[1, 2, 3, 4, 5, 6, 7, 8]"},
      {"[Input::A, Input::B, Input::X, Input::Y, Input::L1, Input::R1, Input::L2, Input::R2, "
       "Input::L3, Input::R3, Input::START, Input::BACK]",
       "[11, 12, 13, 14, 15, 16, 9, 10, 17, 18, 19, 20]"},
      {"[Input::ML, Input::MR, Input::MM, Input::MX, Input::MY, Input::MW]", "[0, 1, 2, 3, 4, 5]"},
  });
}

TEST_F(InputModuleTest, GetpadReadsValuesAndCombinesDirections) {
  // In this setup pad 0's LX, RX and DX each add 1 for VX = 3, and LY = 32767 gives VY = -1. On
  // pad 1, LX = -7001 gives VX = -1 while RX = 7000 adds nothing. Pad 1's LY = -7000 adds nothing,
  // and RY = -32768 and DY = 1 add 1 each for VY = 2. The last script truncates 0.9 and 1.5 to pad
  // 0, type 1 (LX).
  gPads[3].value[kInputA] = kButtonReleased;
  gPads[0].value[kInputLX] = 20000;
  gPads[0].value[kInputRX] = 20000;
  gPads[0].value[kInputDX] = 1;
  gPads[0].value[kInputLY] = 32767;
  gPads[1].value[kInputLX] = -7001;
  gPads[1].value[kInputRX] = 7000;
  gPads[1].value[kInputLY] = -7000;
  gPads[1].value[kInputRY] = -32768;
  gPads[1].value[kInputDY] = 1;
  ExpectResults({
      {"Input.getpad(3, Input::A)", "2"},
      {"Input.getpad(0, Input::VX)", "3"},
      {"Input.getpad(0, Input::VY)", "-1"},
      {"Input.getpad(1, Input::VX)", "-1"},
      {"Input.getpad(1, Input::VY)", "2"},
      {"Input.getpad(0, 0)", "0"},
      {"Input.getpad(3, 20)", "0"},
      {"Input.getpad(0.9, 1.5)", "20000"},
  });
}

// Values that do not fit 32 bits raise RangeError before the range check; pads 0 to 3 and types 0
// to 20 pass it, and the message shows the rejected values.
TEST_F(InputModuleTest, GetpadArgumentErrors) {
  ExpectResults({
      {"Input.getpad(4, 0)", "RuntimeError: 引数が間違っています。pad=4 type=0"},
      {"Input.getpad(0, 21)", "RuntimeError: 引数が間違っています。pad=0 type=21"},
      {"Input.getpad(-1, 0)", "RuntimeError: 引数が間違っています。pad=-1 type=0"},
      {"Input.getpad(0, -2147483648)",
       "RuntimeError: 引数が間違っています。pad=0 type=-2147483648"},
      {"Input.getpad(2**32, 0)", "RangeError: integer out of the 32-bit range"},
      {"Input.getpad(0, -2**31 - 1)", "RangeError: integer out of the 32-bit range"},
      {"Input.getpad(0)", "ArgumentError: wrong number of arguments (given 1, expected 2)"},
      {"Input.getpad(0, 1, 2)", "ArgumentError: wrong number of arguments (given 3, expected 2)"},
      {"Input.getpad('0', 1)", "TypeError: String cannot be converted to Integer"},
  });
}

// The first row sends 65535 and 0x2345 to pad 1. Pad 2 is not attached, but the call is still made
// with -1 and 65536 cut to 0xFFFF and 0, and setpad still returns nil.
TEST_F(InputModuleTest, SetpadSendsTheLow16BitsAndIgnoresAnUnconnectedPad) {
  io.attached[1] = true;
  ExpectResults({
      {"Input.setpad(1, 65535, 0x12345)", "nil"},
      {"Input.setpad(2, -1, 65536)", "nil"},
      {"Input.setpad(4, 0, 0)", "RuntimeError: 引数が間違っています。pad=4"},
      {"Input.setpad(-1, 0, 0)", "RuntimeError: 引数が間違っています。pad=-1"},
      {"Input.setpad(0, 2**32, 0)", "RangeError: integer out of the 32-bit range"},
      {"Input.setpad(0, 0)", "ArgumentError: wrong number of arguments (given 2, expected 3)"},
  });
  ASSERT_EQ(io.vibrations.size(), 2u);
  EXPECT_EQ(io.vibrations[0].pad, 1u);
  EXPECT_EQ(io.vibrations[0].left, 0xFFFF);
  EXPECT_EQ(io.vibrations[0].right, 0x2345);
  EXPECT_EQ(io.vibrations[1].pad, 2u);
  EXPECT_EQ(io.vibrations[1].left, 0xFFFF);
  EXPECT_EQ(io.vibrations[1].right, 0);
}

TEST_F(InputModuleTest, GetmouseButtonsOnlyWhileInFront) {
  // Out of the foreground only codes 3 and 4 (MX, MY) keep their values, while the buttons and the
  // wheel read 0.
  for (int code = 0; code < kMouseValueCount; ++code) gMouse.value[code] = 10 + code;
  ExpectResults({{"(0..5).map { |c| Input.getmouse(c) }", "[10, 11, 12, 13, 14, 15]"}});
  io.foreground = false;
  ExpectResults({{"(0..5).map { |c| Input.getmouse(c) }", "[0, 0, 0, 13, 14, 0]"}});
}

TEST_F(InputModuleTest, GetmouseRefusesCodesOutsideTheRecord) {
  ExpectResults({
      {"Input.getmouse(6)", "RuntimeError: 引数が間違っています。type=6"},
      {"Input.getmouse(-1)", "RuntimeError: 引数が間違っています。type=-1"},
      {"Input.getmouse(2**40)", "RangeError: integer out of the 32-bit range"},
  });
}

// The 640 x 480 game fills a 1440-pixel-wide picture centred on 1920, so x maps to 240 + x * 2.25:
// x = 1 gives 242 and x = 639 gives 1677, while y = 479 gives 1077; in a window the point passes
// unchanged.
TEST_F(InputModuleTest, SetmouseMovesTheCursorThroughTheLetterbox) {
  io.picture = PictureGeometry{true, 640, 480, 1920, 1080, 1440, 1080};
  ExpectResults({{"Input.setmouse(1, 0)", "nil"}, {"Input.setmouse(639, 479)", "nil"}});
  io.picture.fullscreen = false;
  ExpectResults({{"Input.setmouse(-3, 7)", "nil"}});
  ASSERT_EQ(io.moves.size(), 3u);
  EXPECT_EQ(io.moves[0].x, 242);
  EXPECT_EQ(io.moves[0].y, 0);
  EXPECT_EQ(io.moves[1].x, 1677);
  EXPECT_EQ(io.moves[1].y, 1077);
  EXPECT_EQ(io.moves[2].x, -3);
  EXPECT_EQ(io.moves[2].y, 7);
}

// With another window in front, setmouse returns nil without checking its arguments or moving the
// cursor.
TEST_F(InputModuleTest, SetmouseDoesNothingAtAllWhileAnotherWindowIsInFront) {
  io.foreground = false;
  ExpectResults({{"Input.setmouse('not even', :parsed)", "nil"}});
  EXPECT_TRUE(io.moves.empty());
}

}  // namespace
