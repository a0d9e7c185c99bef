// The KVF movie layout: a 28-byte header, then frame records of a uint32 length followed by
// one complete JPEG stream. Numbers are little-endian; offsets count from the movie's first
// byte, which is the start of the file or of an archive member.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "graphics/bitmap_decoder.h"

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

// Sides from 1 to what a JPEG stream can describe, a positive finite frame rate and a frame
// count of 0 or more: a picture that can be played.
bool KvfHeaderPlayable(const KvfHeader& header);

// Decodes the frame record at offset `record` of the stream into `sink` and moves `record` to
// the next one. Nothing when the stream ends before the record's length.
std::optional<DecodeResult> ReadKvfFrame(FILE* stream, uint64_t* record, PixelSink& sink);

// A little-endian uint32 at the stream's position; false at the end of the stream.
bool ReadKvfUint32(FILE* stream, uint32_t* value);
// Writes a little-endian uint32; false when the stream refuses it.
bool WriteKvfUint32(FILE* stream, uint32_t value);
