#include "platform/xinput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A pad made in SDL's virtual joystick driver with the game-controller layout: SDL's buttons
// and axes in their own order, so the test can set any of them by SDL's names.
class VirtualPad {
 public:
  explicit VirtualPad(Uint16 product = 1) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = 0x1234;
    desc.product_id = product;
    desc.name = "test pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
      return 0;
    };
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(device_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(device_);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  }
  ~VirtualPad() { Detach(); }

  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void Detach() {
    if (!joystick_) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

  struct Speeds {
    Uint16 low, high;
  };
  std::vector<Speeds> rumbles;

 private:
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class XInputTest : public ::testing::Test {
 protected:
  void SetUp() override { InitXInput(); }
  void TearDown() override { ShutdownXInput(); }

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
  EXPECT_EQ(XInputGetState(4, &state), ERROR_BAD_ARGUMENTS);
  EXPECT_EQ(XInputGetState(0, nullptr), ERROR_BAD_ARGUMENTS);
  EXPECT_EQ(XInputSetState(4, &vibration), ERROR_BAD_ARGUMENTS);
}

TEST_F(XInputTest, PadsAreReadWhileTheWindowIsInTheBackground) {
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, SDL_FALSE));
}

TEST_F(XInputTest, ThumbsKeepTheirRangeAndPointUp) {
  VirtualPad pad;
  struct Row {
    Sint16 sdl;
    SHORT x, y;
  };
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
  EXPECT_EQ(first.dwPacketNumber, same.dwPacketNumber);
  EXPECT_NE(first.dwPacketNumber, changed.dwPacketNumber);
}

TEST_F(XInputTest, SlotsFollowSdlOrderAndAReturningPadTakesItsSlotBack) {
  VirtualPad first(1), second(2);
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
