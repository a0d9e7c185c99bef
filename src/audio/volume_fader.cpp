/*
 * Runs one fade at a time on a thread of its own. Start records the span and the owner and creates
 * the thread, Run steps the volume every 16 ms until the end time, and Join raises abort and
 * waits. Start always joins first.
 */
#include "audio/volume_fader.h"

#include "platform/win32/thread.h"
#include "platform/win32/timer.h"

namespace {
constexpr DWORD kStepMilliseconds = 16;
constexpr size_t kFaderStackBytes = 4096;
}  // namespace

void VolumeFader::Start(uint32_t start, int32_t ms, bool fadeOutIt, float target,
                        FadeTarget* ownerVoice) {
  Join();
  fadeOut = fadeOutIt;
  clock = FadeClock(start);
  startTime = start;
  endTime = startTime + ms;
  owner = ownerVoice;
  targetVolume = target;
  thread = CreateThread(nullptr, kFaderStackBytes, VolumeFaderThread, this, 0, nullptr);
}

void VolumeFader::Join() {
  if (thread == nullptr) return;
  abort = true;
  WaitForSingleObject(thread, INFINITE);
  // Reset only after the thread has ended, so the next Start's thread does not see the old
  // request.
  abort = false;
  CloseHandle(thread);
  thread = nullptr;
}

void VolumeFader::Run() {
  if (abort) return;
  // A span of 0 or less skips the steps and goes straight to the final volume or the release.
  if (endTime > startTime) {
    const auto span = static_cast<float>(endTime - startTime);
    // Example: a fade-out with target 1.0 over 1000 ms sets 750 x 1.0 / 1000 = 0.75 at 250 ms in,
    // and a fade-in sets 0.25 there.
    for (int64_t now = clock.Now(timeGetTime()); now <= endTime; now = clock.Now(timeGetTime())) {
      float v = fadeOut ? static_cast<float>(endTime - now) * targetVolume / span
                        : static_cast<float>(now - startTime) * targetVolume / span;
      owner->SetFadeVolume(v);
      Sleep(kStepMilliseconds);
      // An aborted fade returns without its last step, so a joined fade-out leaves the voice to
      // the caller.
      if (abort) return;
    }
  }
  if (fadeOut) {
    owner->EndFadeOut();
  } else {
    owner->SetFadeVolume(targetVolume);
  }
}

DWORD VolumeFaderThread(void* fader) {
  static_cast<VolumeFader*>(fader)->Run();
  return 0;
}
