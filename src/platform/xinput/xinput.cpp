// XInput over SDL's game controllers. Slots follow SDL's controller order; values are turned
// into XInput's layout, and vibration is kept alive for as long as the caller leaves it set.
#include "platform/xinput.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstring>
#include <mutex>

#include "platform/xinput/pad_slots.h"

namespace {

// SDL limits one rumble request to about a minute; XInput's lasts until it is changed, so a
// running vibration is sent again well before SDL lets it lapse.
constexpr Uint32 kRumbleRequestMs = 60000;
constexpr Uint64 kRumbleRenewMs = 30000;

struct Rumble {
  XINPUT_VIBRATION speeds{};
  SDL_JoystickID sentTo = -1;
  Uint64 sentAt = 0;
};

struct PadService {
  std::mutex lock;
  bool started = false;
  PadSlots slots;
  std::array<Rumble, PadSlots::kCount> rumble;
  std::array<XINPUT_STATE, PadSlots::kCount> last{};
};

PadService& Service() {
  static PadService service;
  return service;
}

void StartLocked(PadService& service) {
  if (service.started) return;
  // Pads keep being read while the window is in the background.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  // Controllers are polled here, never through the event queue that the window drains.
  SDL_GameControllerEventState(SDL_IGNORE);
  SDL_JoystickEventState(SDL_IGNORE);
  service.started = true;
}

// The slot's controller after bringing SDL's view of the devices up to date, or null.
SDL_GameController* RefreshedController(PadService& service, DWORD userIndex) {
  StartLocked(service);
  if (!service.started) return nullptr;
  SDL_GameControllerUpdate();
  service.slots.Refresh();
  return service.slots.Controller(static_cast<int>(userIndex));
}

void SendRumble(Rumble& rumble, SDL_GameController* controller) {
  SDL_GameControllerRumble(controller, rumble.speeds.wLeftMotorSpeed,
                           rumble.speeds.wRightMotorSpeed, kRumbleRequestMs);
  rumble.sentTo = InstanceId(controller);
  rumble.sentAt = SDL_GetTicks64();
}

// Sends every running vibration again when its request is getting old or its slot has a
// different controller (one that came back after a disconnection).
void RenewRumble(PadService& service) {
  const Uint64 now = SDL_GetTicks64();
  for (int slot = 0; slot < PadSlots::kCount; ++slot) {
    Rumble& rumble = service.rumble[slot];
    SDL_GameController* controller = service.slots.Controller(slot);
    const bool running = rumble.speeds.wLeftMotorSpeed || rumble.speeds.wRightMotorSpeed;
    if (!controller || !running) continue;
    if (rumble.sentTo != InstanceId(controller) || now - rumble.sentAt >= kRumbleRenewMs) {
      SendRumble(rumble, controller);
    }
  }
}

SHORT Axis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
  return SDL_GameControllerGetAxis(controller, axis);
}

// SDL's vertical axes grow downwards, XInput's upwards. Mirroring the range (-1 - y) keeps
// both ends: full down -32768 and full up 32767, where negation would overflow.
SHORT UpAxis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
  return static_cast<SHORT>(~Axis(controller, axis));
}

// SDL's triggers run 0..32767.
BYTE Trigger(SDL_GameController* controller, SDL_GameControllerAxis axis) {
  const int value = Axis(controller, axis);
  return static_cast<BYTE>(value <= 0 ? 0 : value >> 7);
}

WORD Buttons(SDL_GameController* controller) {
  struct Bit {
    SDL_GameControllerButton button;
    WORD mask;
  };
  static constexpr Bit kBits[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
      {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
      {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
      {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
      {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
      {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
  };
  WORD buttons = 0;
  for (const Bit& bit : kBits) {
    if (SDL_GameControllerGetButton(controller, bit.button)) buttons |= bit.mask;
  }
  return buttons;
}

XINPUT_GAMEPAD ReadGamepad(SDL_GameController* controller) {
  XINPUT_GAMEPAD pad{};
  pad.wButtons = Buttons(controller);
  pad.bLeftTrigger = Trigger(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  pad.bRightTrigger = Trigger(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  pad.sThumbLX = Axis(controller, SDL_CONTROLLER_AXIS_LEFTX);
  pad.sThumbLY = UpAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
  pad.sThumbRX = Axis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
  pad.sThumbRY = UpAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY);
  return pad;
}

bool SamePad(const XINPUT_GAMEPAD& a, const XINPUT_GAMEPAD& b) {
  return a.wButtons == b.wButtons && a.bLeftTrigger == b.bLeftTrigger &&
         a.bRightTrigger == b.bRightTrigger && a.sThumbLX == b.sThumbLX &&
         a.sThumbLY == b.sThumbLY && a.sThumbRX == b.sThumbRX && a.sThumbRY == b.sThumbRY;
}

}  // namespace

void InitXInput() {
  PadService& service = Service();
  std::lock_guard guard(service.lock);
  StartLocked(service);
}

void ShutdownXInput() {
  PadService& service = Service();
  std::lock_guard guard(service.lock);
  if (!service.started) return;
  service.slots.CloseAll();
  service.rumble = {};
  service.last = {};
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  service.started = false;
}

DWORD XInputGetState(DWORD userIndex, XINPUT_STATE* state) {
  if (userIndex >= XUSER_MAX_COUNT || !state) return ERROR_BAD_ARGUMENTS;
  PadService& service = Service();
  std::lock_guard guard(service.lock);
  SDL_GameController* controller = RefreshedController(service, userIndex);
  if (!controller) return ERROR_DEVICE_NOT_CONNECTED;
  RenewRumble(service);
  XINPUT_STATE& last = service.last[userIndex];
  const XINPUT_GAMEPAD pad = ReadGamepad(controller);
  if (!SamePad(pad, last.Gamepad)) {
    last.Gamepad = pad;
    ++last.dwPacketNumber;
  }
  *state = last;
  return ERROR_SUCCESS;
}

DWORD XInputSetState(DWORD userIndex, XINPUT_VIBRATION* vibration) {
  if (userIndex >= XUSER_MAX_COUNT || !vibration) return ERROR_BAD_ARGUMENTS;
  PadService& service = Service();
  std::lock_guard guard(service.lock);
  SDL_GameController* controller = RefreshedController(service, userIndex);
  if (!controller) return ERROR_DEVICE_NOT_CONNECTED;
  Rumble& rumble = service.rumble[userIndex];
  rumble.speeds = *vibration;
  SendRumble(rumble, controller);
  RenewRumble(service);
  return ERROR_SUCCESS;
}
