/*
 * Drives UpdateInput through the fake backend of FakeInputTest and reads the results from the
 * shared gPads and gMouse tables. Each test sets io members (attached pads, held keys, presses,
 * wheel, cursor, window activity, picture geometry) and globals such as gKeyMap, gKeyboardPad and
 * gPadConnected, then runs one or more updates. Button values step through NextButtonState, so a
 * released button needs one more update to read as up. The groups cover pads, keyboard mapping,
 * presses let go between updates, and mouse buttons, wheel and cursor.
 */
#include "input/update_input.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fake_input_backend.h"

namespace {

class UpdateInputTest : public FakeInputTest {
 protected:
  // Value UpdateInput stored for one input code of a pad, pad 0 unless given.
  int32_t Pad(int32_t code, int pad = 0) { return gPads[pad].value[code]; }
  int32_t Mouse(int32_t code) { return gMouse.value[code]; }
  // Both flags are needed: io.attached makes the backend answer for the pad, and gPadConnected
  // marks it as found at start; without the latter the pad is never read.
  void Connect(int pad) {
    io.attached[pad] = true;
    gPadConnected[pad] = true;
  }
  // The button's value after each update, pressed as given.
  std::vector<int32_t> Sequence(std::vector<bool> presses) {
    std::vector<int32_t> seen;
    for (bool down : presses) {
      // Only the A bit is set or cleared, so each update sees exactly the press given for it.
      io.pads[0].wButtons = down ? XINPUT_GAMEPAD_A : 0;
      UpdateInput();
      seen.push_back(Pad(kInputA));
    }
    return seen;
  }
};

// With states 0, 1 and 2, a press from 0 or 2 gives 1, a release from 1 gives 2, and a release
// from 2 gives 0. States outside that range, such as 3 and -1, go to 0 whether pressed or not.
TEST(ButtonState, Machine) {
  struct Row {
    int32_t state;
    bool down;
    int32_t next;
  };
  const Row rows[] = {{0, false, 0}, {0, true, 1},  {1, true, 1}, {1, false, 2},
                      {2, true, 1},  {2, false, 0}, {3, true, 0}, {-1, false, 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(NextButtonState(row.state, row.down), row.next) << row.state << " " << row.down;
  }
}

TEST_F(UpdateInputTest, HeldThreeTimesThenReleasedReads1112Then0) {
  Connect(0);
  EXPECT_EQ(Sequence({true, true, true, false, false}), (std::vector<int32_t>{1, 1, 1, 2, 0}));
}

TEST_F(UpdateInputTest, PadThatStopsAnsweringReleasesItsButtonsAndClearsItsAxes) {
  Connect(0);
  io.pads[0] = XINPUT_GAMEPAD{XINPUT_GAMEPAD_B, 10, 20, 30000, 30000, 30000, 30000};
  UpdateInput();
  // The pad stops answering while still marked connected. Its held B goes to released on this
  // update and to up on the next, and every axis and trigger is zeroed rather than kept.
  io.attached[0] = false;
  UpdateInput();
  EXPECT_EQ(Pad(kInputB), kButtonReleased);
  for (int32_t code : {kInputLX, kInputLY, kInputRX, kInputRY, kInputL2, kInputR2}) {
    EXPECT_EQ(Pad(code), 0) << code;
  }
  UpdateInput();
  EXPECT_EQ(Pad(kInputB), kButtonUp);
}

TEST_F(UpdateInputTest, PadNotFoundAtStartIsNeverRead) {
  // gPadConnected[1] stays false, so a pad reported only by the backend is left unread.
  io.attached[1] = true;  // plugged in later
  io.pads[1].wButtons = XINPUT_GAMEPAD_A;
  io.pads[1].sThumbLX = 32767;
  UpdateInput();
  EXPECT_EQ(Pad(kInputA, 1), 0);
  EXPECT_EQ(Pad(kInputLX, 1), 0);
}

TEST_F(UpdateInputTest, DeadZonesAndConversions) {
  Connect(0);
  struct Row {
    SHORT raw;
    int32_t left, right;
  };
  // On the left stick, magnitudes up to 7849 read 0 and from 7850 the raw value passes unchanged.
  // The right stick's first passing magnitude is 8690. The extremes pass as they are.
  const Row rows[] = {
      {0, 0, 0},
      {7849, 0, 0},
      {7850, 7850, 0},
      {-7849, 0, 0},
      {-7850, -7850, 0},
      {8689, 8689, 0},
      {8690, 8690, 8690},
      {-8689, -8689, 0},
      {-8690, -8690, -8690},
      {32767, 32767, 32767},
      {-32768, -32768, -32768},
  };
  for (const Row& row : rows) {
    // XINPUT_GAMEPAD fields are buttons, left trigger, right trigger, LX, LY, RX and RY, so all
    // four axes get the same raw value and the triggers read 0 and 255.
    io.pads[0] = XINPUT_GAMEPAD{0, 0, 255, row.raw, row.raw, row.raw, row.raw};
    UpdateInput();
    EXPECT_EQ(Pad(kInputLX), row.left) << row.raw;
    EXPECT_EQ(Pad(kInputLY), row.left) << row.raw;
    EXPECT_EQ(Pad(kInputRX), row.right) << row.raw;
    EXPECT_EQ(Pad(kInputRY), row.right) << row.raw;
    EXPECT_EQ(Pad(kInputL2), 0);
    EXPECT_EQ(Pad(kInputR2), 255);
  }
}

TEST_F(UpdateInputTest, PadButtonsAndDpad) {
  Connect(2);
  struct Row {
    WORD buttons;
    int32_t code;
  };
  const Row rows[] = {
      {XINPUT_GAMEPAD_A, kInputA},
      {XINPUT_GAMEPAD_B, kInputB},
      {XINPUT_GAMEPAD_X, kInputX},
      {XINPUT_GAMEPAD_Y, kInputY},
      {XINPUT_GAMEPAD_LEFT_SHOULDER, kInputL1},
      {XINPUT_GAMEPAD_RIGHT_SHOULDER, kInputR1},
      {XINPUT_GAMEPAD_LEFT_THUMB, kInputL3},
      {XINPUT_GAMEPAD_RIGHT_THUMB, kInputR3},
      {XINPUT_GAMEPAD_START, kInputStart},
      {XINPUT_GAMEPAD_BACK, kInputBack},
  };
  for (const Row& row : rows) {
    io.pads[2].wButtons = row.buttons;
    UpdateInput();
    // Every other button code must not read held, so a bit feeding two codes would fail.
    for (int32_t code = kFirstButton; code <= kLastButton; ++code) {
      EXPECT_EQ(Pad(code, 2) == kButtonHeld, code == row.code) << row.buttons << " " << code;
    }
    // Two empty updates take the button from held through released to up before the next row.
    io.pads[2].wButtons = 0;
    UpdateInput();
    UpdateInput();
  }
  io.pads[2].wButtons = XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_DPAD_DOWN;
  UpdateInput();
  // D-pad axes read -1 for left or up and 1 for right or down.
  EXPECT_EQ(Pad(kInputDX, 2), -1);
  EXPECT_EQ(Pad(kInputDY, 2), 1);
  io.pads[2].wButtons = XINPUT_GAMEPAD_DPAD_RIGHT | XINPUT_GAMEPAD_DPAD_UP;
  UpdateInput();
  EXPECT_EQ(Pad(kInputDX, 2), 1);
  EXPECT_EQ(Pad(kInputDY, 2), -1);
}

// Replaces the whole set of held keys, not adding to it, and runs one update.
class KeyboardTest : public UpdateInputTest {
 protected:
  void Hold(std::initializer_list<int> keys) {
    io.keys = keys;
    UpdateInput();
  }
};

TEST_F(KeyboardTest, GroupsDriveSticksAndDpadFirstActiveGroupWins) {
  // The value stored in a group slot chooses what the group drives: kInputLX makes W/A/S/D the
  // left stick, and kInputDX makes the arrows the d-pad.
  gKeyMap[kSlotWasd] = kInputLX;
  gKeyMap[kSlotCursor] = kInputDX;
  // Upward is positive on a stick (W gives LY 32767, S gives -32768) but negative on the d-pad
  // (the up arrow gives DY -1).
  Hold({'W'});
  EXPECT_EQ(Pad(kInputLY), 32767);
  EXPECT_EQ(Pad(kInputLX), 0);
  Hold({'S'});
  EXPECT_EQ(Pad(kInputLY), -32768);
  // Opposite keys together give -1 on a stick axis (W with S, A with D) but 0 on the d-pad (right
  // with left).
  Hold({'W', 'S'});
  EXPECT_EQ(Pad(kInputLY), -1);
  Hold({'A', 'D'});
  EXPECT_EQ(Pad(kInputLX), -1);
  Hold({0x26});  // up arrow
  EXPECT_EQ(Pad(kInputDY), -1);
  Hold({0x27, 0x25});  // right and left arrows
  EXPECT_EQ(Pad(kInputDX), 0);
  Hold({0x28});  // down arrow
  EXPECT_EQ(Pad(kInputDY), 1);
  Hold({'W', 0x26});  // the arrows are not read: the d-pad keeps its last values
  EXPECT_EQ(Pad(kInputLY), 32767);
  EXPECT_EQ(Pad(kInputDY), 1);
  Hold({});  // no group active and no pad: everything cleared
  EXPECT_EQ(Pad(kInputLY), 0);
  EXPECT_EQ(Pad(kInputDY), 0);
}

TEST_F(KeyboardTest, RightStickGroupAndCodesGroupsIgnore) {
  gKeyMap[kSlotHjkl] = kInputRX;
  gKeyMap[kSlotUhjk] = kInputLY;  // maps nothing
  Hold({'K', 'L'});
  EXPECT_EQ(Pad(kInputRX), 32767);
  EXPECT_EQ(Pad(kInputRY), 32767);
  // With hjkl cleared, U alone leaves LY at 0, since kSlotUhjk set to kInputLY maps nothing.
  gKeyMap[kSlotHjkl] = 0;
  Hold({'U'});
  EXPECT_EQ(Pad(kInputLY), 0);
}

TEST_F(KeyboardTest, KeypadDiagonalsCountForBothDirections) {
  gKeyMap[kSlotTenKey] = kInputDX;
  struct Row {
    int key;
    int32_t dx, dy;
  };
  // These are the numeric-keypad virtual keys 1 to 9. Each steps x and y by its place in the 3x3
  // grid, and 5 gives no step.
  const Row rows[] = {{0x67, -1, -1}, {0x68, 0, -1}, {0x69, 1, -1}, {0x64, -1, 0}, {0x65, 0, 0},
                      {0x66, 1, 0},   {0x61, -1, 1}, {0x62, 0, 1},  {0x63, 1, 1}};
  for (const Row& row : rows) {
    Hold({row.key});
    EXPECT_EQ(Pad(kInputDX), row.dx) << row.key;
    EXPECT_EQ(Pad(kInputDY), row.dy) << row.key;
  }
  // Keypad 7 and 3 together cover all four directions, so each axis reads 0.
  Hold({0x67, 0x63});  // all four directions
  EXPECT_EQ(Pad(kInputDX), 0);
  EXPECT_EQ(Pad(kInputDY), 0);
}

TEST_F(KeyboardTest, ActiveGroupKeepsThePadUnreadAndItsButtonsUnpressed) {
  Connect(0);
  gKeyMap[kSlotWasd] = kInputLX;
  // The pad holds A, with left trigger 200 and RX 20000.
  io.pads[0] = XINPUT_GAMEPAD{XINPUT_GAMEPAD_A, 200, 0, 0, 0, 20000, 0};
  Hold({});
  EXPECT_EQ(Pad(kInputA), kButtonHeld);
  EXPECT_EQ(Pad(kInputRX), 20000);
  // An active keyboard group leaves the pad unread for this update. A drops to released as if let
  // go, while RX and L2 keep their values from the last read.
  Hold({'D'});
  EXPECT_EQ(Pad(kInputA), kButtonReleased);
  EXPECT_EQ(Pad(kInputLX), 32767);
  EXPECT_EQ(Pad(kInputRX), 20000);  // unwritten values stay
  EXPECT_EQ(Pad(kInputL2), 200);
}

TEST_F(KeyboardTest, SingleKeysPressButtonsAndTriggers) {
  // A single key mapped to a trigger gives 255 while held and 0 after. Mapped to a button, it
  // walks the button states. Mapped to a stick axis, it does nothing.
  gKeyMap[6] = kInputL2;   // Z
  gKeyMap[7] = kInputA;    // X
  gKeyMap[24] = kInputB;   // 0
  gKeyMap[25] = kInputLX;  // F1: nothing
  Hold({'Z', 'X', '0', 0x70});
  EXPECT_EQ(Pad(kInputL2), 255);
  EXPECT_EQ(Pad(kInputA), kButtonHeld);
  EXPECT_EQ(Pad(kInputB), kButtonHeld);
  EXPECT_EQ(Pad(kInputLX), 0);
  Hold({});
  EXPECT_EQ(Pad(kInputL2), 0);
  EXPECT_EQ(Pad(kInputA), kButtonReleased);
}

TEST_F(KeyboardTest, KeysAddToThePadsOwnButtons) {
  Connect(0);
  // Pad and keyboard are combined, so A held on the pad and then X on the keyboard keep A held
  // with no release between.
  gKeyMap[7] = kInputA;
  io.pads[0].wButtons = XINPUT_GAMEPAD_A;
  Hold({});
  EXPECT_EQ(Pad(kInputA), kButtonHeld);
  io.pads[0].wButtons = 0;
  Hold({'X'});
  EXPECT_EQ(Pad(kInputA), kButtonHeld);
}

TEST_F(KeyboardTest, EnterIsNotAButtonWhileAltIsDown) {
  gKeyMap[kSlotEnter] = kInputA;
  // Enter with Alt (0x12) down does not press the mapped button; Enter alone does.
  Hold({0x0D, 0x12});
  EXPECT_EQ(Pad(kInputA), kButtonUp);
  Hold({0x0D});
  EXPECT_EQ(Pad(kInputA), kButtonHeld);
  // Two empty updates bring A from held back to up before the Alt+Enter tap.
  Hold({});
  Hold({});
  // Alt+Enter typed and let go between two updates is still the window's.
  for (int key : {0x12, 0x0D}) io.Press(key);
  for (int key : {0x0D, 0x12}) io.Release(key);
  UpdateInput();
  EXPECT_EQ(Pad(kInputA), kButtonUp);
}

// A press of Enter that began with Alt is never the game's, however the keys are let go between
// and across updates; a plain press after it is.
TEST_F(KeyboardTest, EnterPressedWithAltIsNeverAButton) {
  constexpr int kEnter = 0x0D, kAlt = 0x12;
  struct Step {
    std::vector<std::pair<int, bool>> events;  // key, and down (true) or up, before the update
    int32_t state;                             // of the button Enter drives, after it
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"Alt let go first",
       {{{{kAlt, true}, {kEnter, true}}, kButtonUp},
        {{{kAlt, false}}, kButtonUp},
        {{}, kButtonUp},
        {{{kEnter, false}}, kButtonUp}}},
      {"Alt held before, both let go between two updates",
       {{{{kAlt, true}}, kButtonUp},
        {{{kEnter, true}, {kAlt, false}, {kEnter, false}}, kButtonUp}}},
      {"Alt let go first between two updates, Enter still held",
       {{{{kAlt, true}, {kEnter, true}, {kAlt, false}}, kButtonUp}, {{}, kButtonUp}}},
      {"a plain press once Alt+Enter is let go",
       {{{{kAlt, true}, {kEnter, true}}, kButtonUp},
        {{{kAlt, false}, {kEnter, false}}, kButtonUp},
        {{{kEnter, true}}, kButtonHeld}}},
  };
  gKeyMap[kSlotEnter] = kInputA;
  for (const Case& c : cases) {
    // Each case starts with no keys and two updates, so A is up whatever the previous case left.
    io.keys.clear();
    UpdateInput();
    UpdateInput();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      for (const auto& [key, down] : c.steps[i].events) {
        if (!down) {
          io.Release(key);
        } else if (key == kEnter && io.keys.count(kAlt)) {
          io.PressWithAlt(key);
        } else {
          io.Press(key);
        }
      }
      UpdateInput();
      EXPECT_EQ(Pad(kInputA), c.steps[i].state) << c.name << ", update " << i + 1;
    }
  }
}

TEST_F(KeyboardTest, OnlyTheKeyboardPadWhileActive) {
  gKeyMap[6] = kInputA;
  gKeyMap[kSlotWasd] = kInputLX;
  // gKeyboardPad picks the pad the keys drive. With 4 or -1, which are outside pads 0 to 3, no pad
  // gets them.
  const int32_t choices[] = {1, 3, 4, -1};
  for (int32_t keyboardPad : choices) {
    gKeyboardPad = keyboardPad;
    Hold({'Z', 'W'});
    for (int pad = 0; pad < 4; ++pad) {
      EXPECT_EQ(Pad(kInputA, pad) == kButtonHeld, pad == keyboardPad) << keyboardPad;
      EXPECT_EQ(Pad(kInputLY, pad) == 32767, pad == keyboardPad) << keyboardPad;
    }
    Hold({});
  }
  gKeyboardPad = 0;
  // With the window inactive, keys are ignored even for pad 0.
  io.active = false;
  Hold({'Z', 'W'});
  EXPECT_EQ(Pad(kInputA), kButtonUp);
  EXPECT_EQ(Pad(kInputLY), 0);
}

// What happens to one key or button between two updates: 'P' it goes down, 'R' it comes up;
// and whether the game window is active at the update that follows.
struct Between {
  const char* events;
  bool active;
};

class QuickPressTest : public UpdateInputTest {
 protected:
  // value refers to a live table entry that is read after every update. Each Between's events run
  // in order before its update, so "PR" is a press and a release both falling between two updates.
  std::vector<int32_t> Run(int virtualKey, const int32_t& value, std::vector<Between> updates) {
    std::vector<int32_t> seen;
    for (const Between& between : updates) {
      for (const char* event = between.events; *event; ++event) {
        if (*event == 'P') io.Press(virtualKey);
        if (*event == 'R') io.Release(virtualKey);
      }
      io.active = between.active;
      UpdateInput();
      seen.push_back(value);
    }
    return seen;
  }
};

TEST_F(QuickPressTest, APressLetGoBetweenTwoUpdatesShowsForOneUpdate) {
  struct Row {
    const char* name;
    std::vector<Between> updates;
    std::vector<int32_t> seen;
  };
  // A press let go between two updates still reads held once, then released, then up. Several taps
  // between the same two updates count as one press. A tap while the window is inactive is
  // dropped.
  const Row rows[] = {
      {"tap", {{"PR", true}, {"", true}, {"", true}}, {1, 2, 0}},
      {"held over updates", {{"P", true}, {"", true}, {"R", true}, {"", true}}, {1, 1, 2, 0}},
      {"tap, then held", {{"PRP", true}, {"", true}, {"R", true}}, {1, 1, 2}},
      {"two taps are one press", {{"PRPR", true}, {"", true}, {"", true}}, {1, 2, 0}},
      {"let go and pressed again while held", {{"P", true}, {"RP", true}, {"R", true}}, {1, 1, 2}},
      {"taps of updates in a row", {{"PR", true}, {"PR", true}, {"", true}}, {1, 1, 2}},
      {"tap while not active is forgotten", {{"PR", false}, {"", true}}, {0, 0}},
  };
  const struct {
    int virtualKey;
    const int32_t& value;
  } targets[] = {{'Z', gPads[0].value[kInputA]}, {0x01, gMouse.value[kMouseL]}};
  for (const auto& target : targets) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      // Clearing the input tables and io's key sets keeps one row's leftover state out of the
      // next.
      ClearInputState();
      io.keys.clear();
      io.pressed.clear();
      gKeyMap[6] = kInputA;  // Z
      EXPECT_EQ(Run(target.virtualKey, target.value, row.updates), row.seen) << target.virtualKey;
    }
  }
}

class MouseTest : public UpdateInputTest {};

TEST_F(MouseTest, ButtonsFollowTheSystemSwapSetting) {
  struct Row {
    bool swapped;
    int key;
    int32_t held;
  };
  // When the system swaps the buttons, 0x01 reads as the right mouse button and 0x02 as the left;
  // the middle button 0x04 is unaffected.
  const Row rows[] = {{false, 0x01, kMouseL}, {false, 0x02, kMouseR}, {false, 0x04, kMouseM},
                      {true, 0x01, kMouseR},  {true, 0x02, kMouseL},  {true, 0x04, kMouseM}};
  for (const Row& row : rows) {
    // Zeroing gMouse starts every row with all buttons up.
    std::memset(&gMouse, 0, sizeof gMouse);
    io.swapped = row.swapped;
    io.keys = {row.key};
    UpdateInput();
    for (MouseCode button : {kMouseL, kMouseR, kMouseM}) {
      EXPECT_EQ(Mouse(button) == kButtonHeld, button == row.held) << row.swapped << row.key;
    }
  }
}

TEST_F(MouseTest, ReleaseAndWheelShowOnceEvenWhenInputStopsBeingRead) {
  io.keys = {0x01};
  io.wheel = -1;
  UpdateInput();
  EXPECT_EQ(Mouse(kMouseW), -1);
  // The notch is consumed: io.wheel is reset to 0 once read.
  EXPECT_EQ(io.wheel, 0);
  io.keys = {};
  io.wheel = 1;
  UpdateInput();
  EXPECT_EQ(Mouse(kMouseL), kButtonReleased);
  EXPECT_EQ(Mouse(kMouseW), 1);
  io.cursor = {-5, 10};  // outside the picture
  UpdateInput();
  // Outside the picture, the release still advances to up and the wheel falls back to 0, while X
  // and Y take the raw position.
  EXPECT_EQ(Mouse(kMouseL), kButtonUp);
  EXPECT_EQ(Mouse(kMouseW), 0);
  EXPECT_EQ(Mouse(kMouseX), -5);
  EXPECT_EQ(Mouse(kMouseY), 10);
}

TEST_F(MouseTest, UnreadButtonsStayHeldAndAPendingNotchWaits) {
  io.keys = {0x01};
  UpdateInput();
  io.active = false;
  io.keys = {};
  io.wheel = 1;
  // While inactive, L stays held instead of seeing the release, and the notch waits in io.wheel
  // until the window is active again.
  UpdateInput();
  EXPECT_EQ(Mouse(kMouseL), kButtonHeld);
  EXPECT_EQ(Mouse(kMouseW), 0);
  EXPECT_EQ(io.wheel, 1);
  io.active = true;
  UpdateInput();
  EXPECT_EQ(Mouse(kMouseL), kButtonReleased);
  EXPECT_EQ(Mouse(kMouseW), 1);
}

TEST_F(MouseTest, FullScreenCursorThroughTheLetterbox) {
  // The rows fit a 640x480 picture scaled to 1440 wide and centred on a 1920x1080 screen, with
  // 240-pixel bars. Picture x is (screen x - 240) * 640 / 1440, truncated toward zero: 237 gives
  // -1, 238 gives 0, 1679 gives 639, and 1680 gives 640, which is outside. Y 540 gives 240.
  io.picture = PictureGeometry{true, 640, 480, 1920, 1080, 1440, 1080};
  io.keys = {0x01};
  struct Row {
    LONG x;
    int32_t mx;
    bool inside;
  };
  const Row rows[] = {{237, -1, false}, {238, 0, true},    {239, 0, true},
                      {240, 0, true},   {1679, 639, true}, {1680, 640, false}};
  for (const Row& row : rows) {
    // Each row starts with L up, so held shows only a press read on this row.
    gMouse.value[kMouseL] = kButtonUp;
    io.cursor = {row.x, 540};
    UpdateInput();
    EXPECT_EQ(Mouse(kMouseX), row.mx) << row.x;
    EXPECT_EQ(Mouse(kMouseY), 240) << row.x;
    EXPECT_EQ(Mouse(kMouseL) == kButtonHeld, row.inside) << row.x;
  }
}

}  // namespace
