/*
 * Reads and writes the KVF header and frame records byte by byte, least significant byte first, so
 * the layout does not depend on the host's byte order or on struct padding. The player checks a
 * header with ReadKvfHeader and KvfHeaderPlayable. The decoder thread then walks the records with
 * ReadKvfFrame, seeking to the offset each call hands back. The writer builds the header with
 * EncodeKvfHeader and the length fields with WriteKvfUint32.
 */
#include "movie/kvf_format.h"

#include <cmath>
#include <cstring>

#include "platform/win32/files.h"

namespace {

// The largest side a JPEG stream can describe.
constexpr int32_t kMaxJpegSide = 65500;

// The least significant byte goes first: 0x0000001C is stored as 1C 00 00 00.
void PutUint32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetUint32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

}  // namespace

void EncodeKvfHeader(const KvfHeader& header, uint8_t bytes[kKvfHeaderSize]) {
  std::memcpy(bytes, kKvfMagic, 4);
  PutUint32(bytes + 4, header.headerSize);
  PutUint32(bytes + 8, static_cast<uint32_t>(header.width));
  PutUint32(bytes + 12, static_cast<uint32_t>(header.height));
  uint64_t fpsBits;
  // The double's eight bytes are copied as one integer and stored as two words, the low word at
  // offset 16 and the high word at 20, so ReadKvfHeader rebuilds exactly the same value.
  std::memcpy(&fpsBits, &header.fps, 8);
  PutUint32(bytes + 16, static_cast<uint32_t>(fpsBits));
  PutUint32(bytes + 20, static_cast<uint32_t>(fpsBits >> 32));
  PutUint32(bytes + 24, static_cast<uint32_t>(header.frameCount));
}

bool ReadKvfHeader(FILE* stream, uint32_t memberOffset, KvfHeader* header) {
  uint8_t bytes[kKvfHeaderSize];
  // An offset of 0 skips the seek, since a freshly opened stream is already at byte 0. The chain
  // stops at the first step that fails, and the close below still runs.
  bool read = (memberOffset == 0 || FileSeek(stream, memberOffset)) &&
              std::fread(bytes, 1, sizeof bytes, stream) == sizeof bytes &&
              std::memcmp(bytes, kKvfMagic, 4) == 0;
  std::fclose(stream);
  if (!read) return false;
  header->headerSize = GetUint32(bytes + 4);
  header->width = static_cast<int32_t>(GetUint32(bytes + 8));
  header->height = static_cast<int32_t>(GetUint32(bytes + 12));
  uint64_t fpsBits = GetUint32(bytes + 16) | static_cast<uint64_t>(GetUint32(bytes + 20)) << 32;
  std::memcpy(&header->fps, &fpsBits, 8);
  header->frameCount = static_cast<int32_t>(GetUint32(bytes + 24));
  return true;
}

bool KvfHeaderPlayable(const KvfHeader& header) {
  return header.width >= 1 && header.width <= kMaxJpegSide && header.height >= 1 &&
         header.height <= kMaxJpegSide && std::isfinite(header.fps) && header.fps > 0 &&
         header.frameCount >= 0;
}

std::optional<DecodeResult> ReadKvfFrame(FILE* stream, uint64_t* record, PixelSink& sink) {
  uint32_t length = 0;
  if (!FileSeek(stream, *record) || !ReadKvfUint32(stream, &length)) return std::nullopt;
  // The next record is found from the stored length, not from where the JPEG decoder stopped
  // reading: record 28 with length 5000 moves to 5032, whatever the decode result was.
  DecodeResult result = DecodeJpeg(stream, sink);
  *record += 4 + uint64_t{length};
  return result;
}

bool ReadKvfUint32(FILE* stream, uint32_t* value) {
  uint8_t bytes[4];
  if (std::fread(bytes, 1, 4, stream) != 4) return false;
  *value = GetUint32(bytes);
  return true;
}

bool WriteKvfUint32(FILE* stream, uint32_t value) {
  uint8_t bytes[4];
  PutUint32(bytes, value);
  return std::fwrite(bytes, 1, 4, stream) == 4;
}
