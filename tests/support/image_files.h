// PNG and JPEG files made by the tests themselves with libpng and libjpeg.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PngImage {
  int width = 0;
  int height = 0;
  int colorType = 6;  // libpng's PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::vector<uint8_t>> rows;  // packed samples as the file stores them
  std::vector<uint8_t> palette;            // R, G, B per entry
  std::vector<uint8_t> paletteAlpha;       // tRNS of a palette image
  int transparentGray = -1;                // tRNS key of a grey image; -1 for none
  std::vector<uint16_t> transparentRgb;    // tRNS key of an RGB image; empty for none
};

std::string EncodePng(const PngImage& image);

// One chunk as a PNG stores it: the big-endian length, the type, the data and the CRC of type
// and data. The length is `announced` when given, else the data's size.
std::string PngChunk(const std::string& type, const std::string& data,
                     std::optional<uint32_t> announced = std::nullopt);

// The PNG with `chunks` inserted right after its header chunk.
std::string InsertPngChunks(const std::string& png, const std::string& chunks);

// 105 bytes: a 1 x 1 PNG whose sPLT chunk announces 0x73737373 bytes of palette.
std::string PngWithHugeSplt();

// An 8-bit RGBA PNG of B, G, R, A pixels, as the program stores them.
std::string EncodeBgraPng(const std::vector<uint32_t>& pixels, int width, int height);

// components 3 (R, G, B samples) or 1 (grey); subsampled: 4:2:0 chroma, else 4:4:4;
// progressive: libjpeg's usual sequence of scans, else one baseline scan.
std::string EncodeJpeg(const std::vector<uint8_t>& samples, int width, int height, int components,
                       int quality, bool subsampled, bool progressive = false);

// A 16 x 16 progressive JPEG that claims `side` x `side` and whose first scan carries AC
// coefficients, which the standard forbids: a real file's first AC scan, with the Huffman table
// written before it, moved in front of every other scan. libjpeg writes no such file.
std::string JpegBeginningWithAc(uint16_t side);

// libjpeg's own decoding of a file to R, G, B samples with default settings.
std::vector<uint8_t> DecodeJpegToRgb(const std::string& bytes, int* width, int* height);

// Reads a PNG back as B, G, R, A pixels (0xAARRGGBB); empty when it is no 8-bit RGBA PNG.
std::vector<uint32_t> DecodeRgbaPng(const std::string& bytes, int* width, int* height);
