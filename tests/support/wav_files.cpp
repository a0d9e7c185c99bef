/*
 * Builds a silent WAV file in memory, and checks two library folders for GStreamer's playback and
 * WAV-parsing plugins.
 */
#include "support/wav_files.h"

#include <cstdint>
#include <filesystem>

std::string SilentWav(int sampleRate, int frames) {
  auto le = [](uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
  };
  uint32_t data = static_cast<uint32_t>(frames) * 2;
  // Mono 16-bit PCM takes 2 bytes a frame: for example, 100 frames give 200 data bytes and a RIFF
  // size of 236, and the byte rate is twice the sample rate.
  return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
         le(sampleRate, 4) + le(sampleRate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) +
         std::string(data, '\0');
}

bool SystemPlaysWav() {
  for (const char* folder :
       {"/usr/lib/x86_64-linux-gnu/gstreamer-1.0/", "/usr/lib/gstreamer-1.0/"}) {
    if (std::filesystem::exists(std::string(folder) + "libgstplayback.so") &&
        std::filesystem::exists(std::string(folder) + "libgstwavparse.so")) {
      return true;
    }
  }
  return false;
}
