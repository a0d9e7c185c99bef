// Which SDL game controller sits in each of the four XInput slots.
#pragma once

#include <SDL2/SDL.h>

#include <array>

// SDL's lasting name for an open controller; unlike the pointer, it is never given out again.
inline SDL_JoystickID InstanceId(SDL_GameController* controller) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

class PadSlots {
 public:
  static constexpr int kCount = 4;

  // Follows SDL's controller list: a slot whose controller went away is emptied but remembers
  // the controller's identity, so that the same controller takes its slot back when it returns;
  // any other controller takes the first slot that never held one.
  void Refresh();
  // Null while the slot is empty.
  SDL_GameController* Controller(int slot) const { return slots_[slot].controller; }
  void CloseAll();

 private:
  struct Slot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickGUID guid{};
    bool everUsed = false;
  };

  bool IsOpen(SDL_JoystickID id) const;
  int SlotFor(SDL_JoystickGUID guid) const;

  std::array<Slot, kCount> slots_;
};
