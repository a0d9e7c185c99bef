/*
 * Tests the XInput functions served over SDL game controllers, using VirtualPad to attach pads,
 * move axes, press buttons and record rumble. SetUp and TearDown bracket every test with
 * InitXInput and ShutdownXInput. Read expects a connected slot, and Connected only reports
 * success. Cases cover argument checks, background reading, axis and trigger conversion, button
 * bits, packet numbers, slot assignment across reconnects, and vibration kept across
 * disconnection.
 */
#include "platform/xinput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "support/virtual_pad.h"

namespace {

class XInputTest : public ::testing::Test {
 protected:
  void SetUp() override { InitXInput(); }
  void TearDown() override { ShutdownXInput(); }

  // Fails the test when the slot is not connected, yet still returns the zeroed gamepad.
  static XINPUT_GAMEPAD Read(DWORD slot) {
    XINPUT_STATE state{};
    EXPECT_EQ(XInputGetState(slot, &state), ERROR_SUCCESS);
    return state.Gamepad;
  }
  static bool Connected(DWORD slot) {
    XINPUT_STATE state{};
    return XInputGetState(slot, &state) == ERROR_SUCCESS;
  }
};

TEST_F(XInputTest, EmptySlotsAndBadArgumentsFail) {
  XINPUT_STATE state{};
  XINPUT_VIBRATION vibration{1, 2};
  for (DWORD slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(XInputGetState(slot, &state), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(XInputSetState(slot, &vibration), ERROR_DEVICE_NOT_CONNECTED);
  }
  // Only slots 0 to 3 are valid. A null state is rejected even on empty slot 0, so the argument
  // check comes before the connection check.
  EXPECT_EQ(XInputGetState(4, &state), ERROR_BAD_ARGUMENTS);
  EXPECT_EQ(XInputGetState(0, nullptr), ERROR_BAD_ARGUMENTS);
  EXPECT_EQ(XInputSetState(4, &vibration), ERROR_BAD_ARGUMENTS);
}

TEST_F(XInputTest, PadsAreReadWhileTheWindowIsInTheBackground) {
  // With the default false, this passes only if the hint was set to true.
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, SDL_FALSE));
}

TEST_F(XInputTest, ThumbsKeepTheirRangeAndPointUp) {
  VirtualPad pad;
  struct Row {
    Sint16 sdl;
    SHORT x, y;
  };
  // X passes unchanged. Y becomes -1 - v, so a down-positive axis turns up-positive without
  // overflow: -32768 gives 32767, 32767 gives -32768, 7850 gives -7851, and 0 gives -1.
  const Row rows[] = {
      {-32768, -32768, 32767}, {32767, 32767, -32768}, {7850, 7850, -7851}, {0, 0, -1}};
  for (const Row& row : rows) {
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, row.sdl);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, row.sdl);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, row.sdl);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, row.sdl);
    XINPUT_GAMEPAD read = Read(0);
    EXPECT_EQ(read.sThumbLX, row.x) << row.sdl;
    EXPECT_EQ(read.sThumbLY, row.y) << row.sdl;
    EXPECT_EQ(read.sThumbRX, row.x) << row.sdl;
    EXPECT_EQ(read.sThumbRY, row.y) << row.sdl;
  }
}

TEST_F(XInputTest, TriggersRunFromZeroTo255) {
  VirtualPad pad;
  EXPECT_EQ(Read(0).bLeftTrigger, 0);
  EXPECT_EQ(Read(0).bRightTrigger, 0);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  XINPUT_GAMEPAD read = Read(0);
  EXPECT_EQ(read.bLeftTrigger, 255);
  // 32767 gives 255 and 0 lands near the middle, so the whole signed axis range maps onto 0 to
  // 255; the bounds leave room for rounding.
  EXPECT_GT(read.bRightTrigger, 100);
  EXPECT_LT(read.bRightTrigger, 155);
}

TEST_F(XInputTest, ButtonsUseXInputBits) {
  VirtualPad pad;
  struct Row {
    SDL_GameControllerButton button;
    WORD mask;
  };
  const Row rows[] = {
      {SDL_CONTROLLER_BUTTON_A, 0x1000},
      {SDL_CONTROLLER_BUTTON_B, 0x2000},
      {SDL_CONTROLLER_BUTTON_X, 0x4000},
      {SDL_CONTROLLER_BUTTON_Y, 0x8000},
      {SDL_CONTROLLER_BUTTON_START, 0x0010},
      {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
  };
  EXPECT_EQ(Read(0).wButtons, 0);
  for (const Row& row : rows) {
    pad.Button(row.button, true);
    EXPECT_EQ(Read(0).wButtons, row.mask) << row.button;
    // Letting go after each row makes every read show one bit alone.
    pad.Button(row.button, false);
  }
}

TEST_F(XInputTest, PacketNumberChangesWithTheValues) {
  VirtualPad pad;
  XINPUT_STATE first{}, same{}, changed{};
  XInputGetState(0, &first);
  XInputGetState(0, &same);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  XInputGetState(0, &changed);
  // Two reads with no change keep the packet number; the button press changes it.
  EXPECT_EQ(first.dwPacketNumber, same.dwPacketNumber);
  EXPECT_NE(first.dwPacketNumber, changed.dwPacketNumber);
}

TEST_F(XInputTest, SlotsFollowSdlOrderAndAReturningPadTakesItsSlotBack) {
  VirtualPad first(1), second(2);
  // The first and second pads take slots 0 and 1 in the order they attached.
  EXPECT_TRUE(Connected(0));
  EXPECT_TRUE(Connected(1));
  EXPECT_FALSE(Connected(2));
  second.Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(Read(1).wButtons, XINPUT_GAMEPAD_B);

  first.Detach();
  EXPECT_FALSE(Connected(0));
  EXPECT_TRUE(Connected(1));

  VirtualPad third(3);  // a newcomer takes a fresh slot, not the one the first pad left
  EXPECT_FALSE(Connected(0));
  EXPECT_TRUE(Connected(2));

  // A pad with the first one's number gets slot 0 back, which stayed free after the detach.
  VirtualPad firstAgain(1);
  firstAgain.Button(SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_EQ(Read(0).wButtons, XINPUT_GAMEPAD_Y);
}

TEST_F(XInputTest, VibrationGoesToSdlRumbleAndOutlivesDisconnection) {
  VirtualPad pad;
  XINPUT_VIBRATION vibration{0x1234, 0xFFFF};
  ASSERT_EQ(XInputSetState(0, &vibration), ERROR_SUCCESS);
  ASSERT_FALSE(pad.rumbles.empty());
  EXPECT_EQ(pad.rumbles.back().low, 0x1234);
  EXPECT_EQ(pad.rumbles.back().high, 0xFFFF);

  // The rumble set before the detach is applied again to the pad that reconnects in slot 0.
  pad.Detach();
  EXPECT_FALSE(Connected(0));
  VirtualPad back;
  EXPECT_TRUE(Connected(0));
  ASSERT_FALSE(back.rumbles.empty());
  EXPECT_EQ(back.rumbles.back().low, 0x1234);

  XINPUT_VIBRATION stop{0, 0};
  ASSERT_EQ(XInputSetState(0, &stop), ERROR_SUCCESS);
  EXPECT_EQ(back.rumbles.back().low, 0);
  EXPECT_EQ(back.rumbles.back().high, 0);
}

}  // namespace
