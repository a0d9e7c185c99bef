// A sound's volume fade, run on a thread of its own: linear steps about 16 ms apart from the
// sound's volume to silence (then the voice is released), or from silence to the volume.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/fade_clock.h"
#include "platform/win32/types.h"

// What a fade acts on: the voice of its sound. Called on the fade thread.
class FadeTarget {
 public:
  virtual void SetFadeVolume(float volume) = 0;
  // The end of a fade-out: the voice is released.
  virtual void EndFadeOut() = 0;

 protected:
  ~FadeTarget() = default;
};

class VolumeFader {
 public:
  // Ends a running fade, then starts a fade thread over `ms` milliseconds (more than 0) from
  // the timer's reading `start`, towards silence or from it to `target`.
  void Start(uint32_t start, int32_t ms, bool fadeOutIt, float target, FadeTarget* ownerVoice);
  // Asks a running fade thread to stop and waits for it.
  void Join();
  // The fade loop, on the fade thread.
  void Run();

  HANDLE thread = nullptr;
  std::atomic<bool> abort{false};
  int64_t startTime = 0;  // on `clock`
  int64_t endTime = 0;
  FadeClock clock{0};
  float targetVolume = 0.0f;
  FadeTarget* owner = nullptr;
  bool fadeOut = false;
};

DWORD VolumeFaderThread(void* fader);
