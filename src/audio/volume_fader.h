// A sound's volume fade, run on a thread of its own: linear steps about 16 ms apart from the
// sound's volume to silence (then the voice is released), or from silence to the volume.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win32/types.h"

class SoundObject;

class VolumeFader {
 public:
  // Ends a running fade, then starts a fade thread over [start, end] of timeGetTime.
  void Start(uint32_t start, uint32_t end, bool fadeOutIt, SoundObject* ownerSound);
  // Asks a running fade thread to stop and waits for it.
  void Join();
  // The fade loop, on the fade thread.
  void Run();

  HANDLE thread = nullptr;
  std::atomic<bool> abort{false};
  uint32_t startTime = 0;
  uint32_t endTime = 0;
  float targetVolume = 0.0f;
  SoundObject* owner = nullptr;
  bool fadeOut = false;
};

DWORD VolumeFaderThread(void* fader);
