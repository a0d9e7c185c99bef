/*
 * Builds and splits KVF movie bytes with no help from the program. The layout is the magic string,
 * then little-endian 32-bit words for header size, width, height, the fps double's raw bits (low
 * half first) and frame count, padded with zeros to headerSize, then one record per frame: a
 * 32-bit length and that many JPEG bytes. ParseKvf reads the same layout back, and GreyKvf fills a
 * movie with solid grey JPEGs from SolidJpeg.
 */
#include "support/kvf_files.h"

#include <cstring>

#include "support/image_files.h"

namespace {

// Low byte first: 28 becomes 1C 00 00 00.
void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

uint32_t Get32(const std::string& in, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  return value;
}

}  // namespace

std::string EncodeKvf(const KvfBytes& movie) {
  std::string out = movie.magic;
  Put32(out, movie.headerSize);
  Put32(out, static_cast<uint32_t>(movie.width));
  Put32(out, static_cast<uint32_t>(movie.height));
  uint64_t fps;
  // Copies the double's bit pattern, so 30.0 is written as the words 0x00000000 then 0x403E0000.
  std::memcpy(&fps, &movie.fps, 8);
  Put32(out, static_cast<uint32_t>(fps));
  Put32(out, static_cast<uint32_t>(fps >> 32));
  Put32(out, static_cast<uint32_t>(movie.frameCount));
  // Only pads: a headerSize smaller than the bytes already written cuts nothing.
  if (out.size() < movie.headerSize) out.resize(movie.headerSize, '\0');
  for (const std::string& frame : movie.frames) {
    Put32(out, static_cast<uint32_t>(frame.size()));
    out += frame;
  }
  return out;
}

bool ParseKvf(const std::string& bytes, KvfBytes* movie) {
  // 28 bytes is the fixed header: a 4-byte magic and six 4-byte words.
  if (bytes.size() < 28) return false;
  movie->magic = bytes.substr(0, 4);
  movie->headerSize = Get32(bytes, 4);
  movie->width = static_cast<int32_t>(Get32(bytes, 8));
  movie->height = static_cast<int32_t>(Get32(bytes, 12));
  uint64_t fps = Get32(bytes, 16) | static_cast<uint64_t>(Get32(bytes, 20)) << 32;
  std::memcpy(&movie->fps, &fps, 8);
  movie->frameCount = static_cast<int32_t>(Get32(bytes, 24));
  movie->frames.clear();
  // Records begin at headerSize, not at 28, so padding is skipped; the header fields above stay in
  // `movie` even when parsing later fails.
  size_t at = movie->headerSize;
  while (at < bytes.size()) {
    // Subtracting from the size, rather than adding to `at`, keeps a huge announced length from
    // overflowing.
    if (bytes.size() - at < 4) return false;
    uint32_t length = Get32(bytes, at);
    at += 4;
    if (bytes.size() - at < length) return false;
    movie->frames.push_back(bytes.substr(at, length));
    at += length;
  }
  // Each record keeps `at` within the file, so this is false only when headerSize lies past the
  // end.
  return at == bytes.size();
}

std::string SolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> samples;
  for (int i = 0; i < width * height; ++i) samples.insert(samples.end(), {r, g, b});
  return EncodeJpeg(samples, width, height, 3, 95, false);
}

KvfBytes GreyKvf(int width, int height, double fps, const std::vector<uint8_t>& greys) {
  KvfBytes movie;
  movie.width = width;
  movie.height = height;
  movie.fps = fps;
  // The header's count always matches the frames given.
  movie.frameCount = static_cast<int32_t>(greys.size());
  for (uint8_t g : greys) movie.frames.push_back(SolidJpeg(width, height, g, g, g));
  return movie;
}
