// What the fuzzers of file formats share: the input as a stream, a private folder for the
// parsers that read by name, and a sink that keeps decoded pictures in plain memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/bitmap_decoder.h"

// A read-only stream over the bytes (which must outlive it); null for no bytes at all.
FILE* OpenBytes(const uint8_t* data, size_t size);

// `name` inside a folder of this process's own, made on first use and removed at exit.
std::string PrivatePath(const char* name);

// Writes the bytes as the file `path`; traps when it cannot.
void WriteBytes(const std::string& path, const uint8_t* data, size_t size);

// Decodes the bytes as an image of that kind through the program's loader, into a VectorSink.
void DecodeImageBytes(ImageKind kind, const uint8_t* data, size_t size);

// Rows of 4-byte pixels, allocated as the program's own sinks do.
class VectorSink final : public PixelSink {
 public:
  bool Prepare(int32_t width, int32_t height) override;
  uint8_t* Row(int32_t y) override;

 private:
  std::vector<uint8_t> pixels_;
  int32_t width_ = 0;
};
