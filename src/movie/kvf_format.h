// The KVF movie layout: a 28-byte header, then frame records of a uint32 length followed by
// one complete JPEG stream. Numbers are little-endian; offsets count from the movie's first
// byte, which is the start of the file or of an archive member.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr char kKvfMagic[4] = {'k', 'v', 'f', '0'};
constexpr uint32_t kKvfHeaderSize = 28;

struct KvfHeader {
  uint32_t headerSize;  // where the first frame record starts
  int32_t width;
  int32_t height;
  double fps;
  int32_t frameCount;
};

// The header as the writer stores it, headerSize included.
void EncodeKvfHeader(const KvfHeader& header, uint8_t bytes[kKvfHeaderSize]);

// Reads the header of the movie at `memberOffset` of the stream. False when the magic differs
// or the stream ends inside the header. The stream is closed in every case.
bool ReadKvfHeader(FILE* stream, uint32_t memberOffset, KvfHeader* header);

// A little-endian uint32 at the stream's position; false at the end of the stream.
bool ReadKvfUint32(FILE* stream, uint32_t* value);
// Writes a little-endian uint32; false when the stream refuses it.
bool WriteKvfUint32(FILE* stream, uint32_t value);
