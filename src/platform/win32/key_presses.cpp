/*
 * Turns each pumped press into per-key flags: any press, a press without Alt, and whether the
 * latest press had Alt. The main thread sets them, and readers on any thread clear them.
 */
#include "platform/win32/key_presses.h"

#include <array>
#include <atomic>

#include "platform/win32/key_state.h"

namespace {

using KeyFlags = std::array<std::atomic<bool>, kVirtualKeyCount>;

// Events are pumped on the main thread, but a key may be read from any.
KeyFlags gPressed{};
KeyFlags gPressedWithoutAlt{};
KeyFlags gLatestPressWithAlt{};

// Keys out of range read as not pressed. Exchange reads and clears in one step, so only one reader
// takes a given press.
bool Take(KeyFlags& flags, int virtualKey) {
  if (virtualKey < 0 || virtualKey >= kVirtualKeyCount) return false;
  return flags[virtualKey].exchange(false);
}

}  // namespace

void NoteKeyPresses(const SDL_Event& event) {
  const std::bitset<kVirtualKeyCount> pressed = VirtualKeysPressedBy(event, SDL_GetScancodeFromKey);
  if (pressed.none()) return;
  const bool alt = KeyPressBeganWithAlt(event);
  for (int vk = 0; vk < kVirtualKeyCount; ++vk) {
    if (!pressed[vk]) continue;
    gPressed[vk].store(true);
    gLatestPressWithAlt[vk].store(alt);
    if (!alt) gPressedWithoutAlt[vk].store(true);
  }
}

bool TakeKeyPress(int virtualKey) { return Take(gPressed, virtualKey); }

bool LatestKeyPressWithAlt(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= kVirtualKeyCount) return false;
  return gLatestPressWithAlt[virtualKey].load();
}

bool TakeKeyPressWithoutAlt(int virtualKey) { return Take(gPressedWithoutAlt, virtualKey); }
