#include "platform/win32/key_presses.h"

#include <array>
#include <atomic>

#include "platform/win32/key_state.h"

namespace {

// Events are pumped on the main thread, but a key may be read from any.
std::array<std::atomic<bool>, kVirtualKeyCount> gPressed{};

}  // namespace

void NoteKeyPresses(const SDL_Event& event) {
  const std::bitset<kVirtualKeyCount> pressed = VirtualKeysPressedBy(event, SDL_GetScancodeFromKey);
  if (pressed.none()) return;
  for (int vk = 0; vk < kVirtualKeyCount; ++vk) {
    if (pressed[vk]) gPressed[vk].store(true);
  }
}

bool TakeKeyPress(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= kVirtualKeyCount) return false;
  return gPressed[virtualKey].exchange(false);
}
