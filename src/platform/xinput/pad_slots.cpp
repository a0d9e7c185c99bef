/*
 * Keeps game controllers in fixed slots. Refresh first closes controllers that have been detached.
 * It then opens each new controller into the empty slot last used by the same GUID, or else into a
 * slot never used. When SlotFor finds neither, the controller is not opened. So a reconnected pad
 * regains its slot number. Once every slot has been used, a pad with a new GUID gets none until
 * CloseAll clears everything, including everUsed.
 */
#include "platform/xinput/pad_slots.h"

#include <cstring>

namespace {

bool SameGuid(const SDL_JoystickGUID& a, const SDL_JoystickGUID& b) {
  return std::memcmp(a.data, b.data, sizeof a.data) == 0;
}

}  // namespace

void PadSlots::Refresh() {
  for (Slot& slot : slots_) {
    if (slot.controller && !SDL_GameControllerGetAttached(slot.controller)) {
      // The slot's guid and everUsed stay set, so the same pad can reclaim this slot later.
      SDL_GameControllerClose(slot.controller);
      slot.controller = nullptr;
    }
  }
  const int devices = SDL_NumJoysticks();
  for (int device = 0; device < devices; ++device) {
    // Skips devices that are not game controllers and instances already open in some slot.
    if (!SDL_IsGameController(device) || IsOpen(SDL_JoystickGetDeviceInstanceID(device))) {
      continue;
    }
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(device);
    const int index = SlotFor(guid);
    // With no free slot, the device stays unopened and is tried again on the next Refresh.
    if (index < 0) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(device);
    if (!controller) continue;
    slots_[index] = Slot{controller, guid, true};
  }
}

void PadSlots::CloseAll() {
  for (Slot& slot : slots_) {
    if (slot.controller) SDL_GameControllerClose(slot.controller);
    slot = Slot{};
  }
}

bool PadSlots::IsOpen(SDL_JoystickID id) const {
  for (const Slot& slot : slots_) {
    if (slot.controller && InstanceId(slot.controller) == id) return true;
  }
  return false;
}

int PadSlots::SlotFor(SDL_JoystickGUID guid) const {
  for (int i = 0; i < kCount; ++i) {
    // First choice is an empty slot that a pad with the same GUID has used before.
    if (!slots_[i].controller && slots_[i].everUsed && SameGuid(slots_[i].guid, guid)) return i;
  }
  for (int i = 0; i < kCount; ++i) {
    // Otherwise the first slot that has never been used.
    if (!slots_[i].everUsed) return i;
  }
  return -1;
}
