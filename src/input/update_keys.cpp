/*
 * Reads every virtual key through the backend once, and that snapshot serves the whole update.
 */
#include "input/update_keys.h"

UpdateKeys::UpdateKeys(InputBackend& io) {
  for (int vk = 0; vk < kVirtualKeyCount; ++vk) {
    const KeyReading key = io.ReadKey(vk);
    pressed_[vk] = key.down || key.pressedSinceLastRead;
    pressedWithoutAlt_[vk] = pressed_[vk] && !key.onlyPressedWithAlt;
  }
}
