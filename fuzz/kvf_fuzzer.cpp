// Arbitrary bytes as a KVF movie: its header read and judged as the player does, then its
// frame records read in turn with every frame handed to the JPEG reader, as the decoder does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "fuzz_input.h"
#include "movie/kvf_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int32_t kMostFrames = 16;  // a looping movie would go on for ever
  KvfHeader header{};
  FILE* stream = OpenBytes(data, size);
  if (stream == nullptr || !ReadKvfHeader(stream, 0, &header) || !KvfHeaderPlayable(header)) {
    return 0;
  }
  stream = OpenBytes(data, size);
  VectorSink frame;
  uint64_t record = header.headerSize;
  for (int32_t i = 0; i < header.frameCount && i < kMostFrames; ++i) {
    std::optional<DecodeResult> result = ReadKvfFrame(stream, &record, frame);
    if (!result || *result != DecodeResult::Decoded) break;
  }
  std::fclose(stream);
  return 0;
}
