// Arbitrary bytes as an Ogg Vorbis sound: opened as the program opens a sound (loop points
// from its comments), then decoded a few buffers on, looping back to the loop start.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "audio/ogg_streaming.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kBuffers = 6;
  FILE* stream = OpenBytes(data, size);
  if (stream == nullptr) return 0;
  OggStreaming sound;  // no engine: no voice, the decoding alone
  if (!sound.OpenStream(stream, 0, static_cast<uint32_t>(size))) return 0;
  sound.loop = true;
  for (int i = 0; i < kBuffers && !sound.ended; ++i) sound.DecodeNextBuffer();
  return 0;
}
