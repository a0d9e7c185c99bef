// Writes a few small valid files per fuzzer into OUT_DIR/<fuzzer>/, made by the same code the
// tests make their fixtures with, so that no binary seed is kept in the repository.
// Usage: make_seeds OUT_DIR
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/database_file.h"
#include "support/image_files.h"
#include "support/kvf_files.h"
#include "support/ogg_writer.h"

namespace {

// Root folder from argv[1]; each seed goes into a subfolder named after its fuzzer.
std::filesystem::path gOut;

// Writes one seed file, creating its fuzzer's folder first; a failure to open, write or close the
// file prints its name with the system error and exits with status 1.
void Seed(const char* fuzzer, const char* name, const std::string& bytes) {
  std::filesystem::create_directories(gOut / fuzzer);
  FILE* file = std::fopen((gOut / fuzzer / name).c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    std::perror(name);
    std::exit(1);
  }
}

// Little-endian bytes of a 32-bit value: Le32(40) is the bytes 40, 0, 0, 0.
std::string Le32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

// width*height*components sample bytes, each the low byte of i*37, so neighbouring samples differ:
// i=1 gives 37, i=7 gives 259 mod 256 = 3.
std::string Gradient(int width, int height, int components) {
  std::string samples;
  for (int i = 0; i < width * height * components; ++i) samples += static_cast<char>(i * 37);
  return samples;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void ImageSeeds() {
  PngImage rgba{.width = 3, .height = 2};
  rgba.rows = {Bytes(Gradient(3, 1, 4)), Bytes(Gradient(3, 1, 4))};
  Seed("png_fuzzer", "rgba.png", EncodePng(rgba));
  PngImage palette{.width = 4, .height = 2, .colorType = 3, .bitDepth = 2};
  // Two bits per pixel, four pixels per byte: 0x1B is 00 01 10 11, indices 0 to 3, and 0xE4 is the
  // same indices reversed.
  palette.rows = {{0x1B}, {0xE4}};
  // Four RGB palette entries, twelve bytes; only the first three get alpha values, so by PNG's
  // rule the fourth stays opaque.
  palette.palette = Bytes(Gradient(4, 1, 3));
  palette.paletteAlpha = {0, 128, 255};
  Seed("png_fuzzer", "palette.png", EncodePng(palette));
  PngImage grey{.width = 2, .height = 2, .colorType = 0};
  grey.rows = {{10, 200}, {90, 30}};
  grey.transparentGray = 90;
  Seed("png_fuzzer", "grey.png", EncodePng(grey));
  // Its sPLT chunk once made the decoder allocate the 1.9 GB it announces.
  Seed("png_fuzzer", "huge-splt.png", PngWithHugeSplt());

  Seed("jpeg_fuzzer", "rgb.jpg", EncodeJpeg(Bytes(Gradient(9, 7, 3)), 9, 7, 3, 90, false));
  Seed("jpeg_fuzzer", "subsampled.jpg",
       EncodeJpeg(Bytes(Gradient(17, 16, 3)), 17, 16, 3, 50, true));
}

void MovieSeeds() {
  Seed("kvf_fuzzer", "three.kvf", EncodeKvf(GreyKvf(16, 8, 30.0, {0, 128, 255})));
  KvfBytes padded = GreyKvf(8, 8, 12.5, {64});
  padded.headerSize = 40;
  Seed("kvf_fuzzer", "padded.kvf", EncodeKvf(padded));
}

void SoundSeeds() {
  Seed("ogg_loop_fuzzer", "loop.ogg",
       EncodeOgg(TestSignal(3000, 1, 7), 1, 8000, {"LOOPSTART=1000", "LOOPLENGTH=1500"}));
  Seed("ogg_loop_fuzzer", "stereo.ogg", EncodeOgg(TestSignal(500, 2, 3), 2, 11025));
}

void IndexSeeds() {
  Seed("archive_index_fuzzer", "two.idx",
       Le32(40) + "\"Data\\a.png\"" + Le32(12) + "\"b.rb\"" + Le32(3) + "e");
  Seed("archive_index_fuzzer", "empty.idx", Le32(5) + "e");

  // WriteDatabaseFile is given a path and opens the file itself, so the folder Seed would make is
  // made here.
  std::filesystem::create_directories(gOut / "database_fuzzer");
  WriteDatabaseFile((gOut / "database_fuzzer" / "two.database").c_str(),
                    {{"best", "1200"}, {"name", "\xE3\x81\x82"}});
  WriteDatabaseFile((gOut / "database_fuzzer" / "empty-value.database").c_str(), {{"k", ""}});
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 for a wrong argument count, 1 for a seed that cannot be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds OUT_DIR\n");
    return 2;
  }
  gOut = argv[1];
  ImageSeeds();
  MovieSeeds();
  SoundSeeds();
  IndexSeeds();
  return 0;
}
