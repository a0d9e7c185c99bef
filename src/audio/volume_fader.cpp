#include "audio/volume_fader.h"

#include "audio/sound_object.h"
#include "platform/win32/thread.h"
#include "platform/win32/timer.h"

namespace {
constexpr DWORD kStepMilliseconds = 16;
constexpr size_t kFaderStackBytes = 4096;
}  // namespace

void VolumeFader::Start(uint32_t start, uint32_t end, bool fadeOutIt, SoundObject* ownerSound) {
  Join();
  fadeOut = fadeOutIt;
  startTime = start;
  endTime = end;
  owner = ownerSound;
  targetVolume = ownerSound->volume;
  thread = CreateThread(nullptr, kFaderStackBytes, VolumeFaderThread, this, 0, nullptr);
}

void VolumeFader::Join() {
  if (thread == nullptr) return;
  abort = true;
  WaitForSingleObject(thread, INFINITE);
  abort = false;
  CloseHandle(thread);
  thread = nullptr;
}

void VolumeFader::Run() {
  if (abort) return;
  if (endTime != startTime) {
    for (;;) {
      uint32_t now = timeGetTime();
      // The fade never spans a wrap of the timer, so a reading below its start is past its end.
      if (now > endTime || now < startTime) break;
      float span = static_cast<float>(endTime - startTime);
      float v = fadeOut ? static_cast<float>(endTime - now) * targetVolume / span
                        : static_cast<float>(now - startTime) * targetVolume / span;
      owner->SetVoiceVolume(v);
      Sleep(kStepMilliseconds);
      if (abort) return;
    }
  }
  if (fadeOut) {
    owner->ReleaseVoiceFromFade();
  } else {
    owner->SetVoiceVolume(targetVolume);
  }
}

DWORD VolumeFaderThread(void* fader) {
  static_cast<VolumeFader*>(fader)->Run();
  return 0;
}
