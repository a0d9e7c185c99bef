// KVF movies made and taken apart byte by byte by the tests, independently of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KvfBytes {
  std::string magic = "kvf0";
  uint32_t headerSize = 28;
  int32_t width = 0;
  int32_t height = 0;
  double fps = 30.0;
  int32_t frameCount = 0;
  std::vector<std::string> frames;  // each record's JPEG bytes
};

// The file's bytes; the header padded with zeros to headerSize.
std::string EncodeKvf(const KvfBytes& movie);
// Splits a file as the format says; false when a record runs past the end or bytes are left.
bool ParseKvf(const std::string& bytes, KvfBytes* movie);

// A JPEG of one colour (R, G, B) at quality 95 without chroma subsampling.
std::string SolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b);

// A movie whose frames are each of one grey level, one frame per entry of `greys`.
KvfBytes GreyKvf(int width, int height, double fps, const std::vector<uint8_t>& greys);
