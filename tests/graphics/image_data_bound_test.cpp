// A header announcing a large picture makes the decoders allocate for it only when the file
// still holds enough bytes to describe it; the most compressible real pictures still decode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/bitmap_decoder.h"
#include "support/image_files.h"
#include "support/peak_at_box.h"
#include "support/temp_dir.h"

namespace {

class CountingSink final : public PixelSink {
 public:
  bool Prepare(int32_t width, int32_t height) override {
    ++prepared;
    width_ = width;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
  }
  uint8_t* Row(int32_t y) override { return pixels_.data() + static_cast<size_t>(y) * width_ * 4; }

  int prepared = 0;
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  std::vector<uint8_t> pixels_;
  int32_t width_ = 0;
};

void PutBig16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value >> 8);
  bytes[at + 1] = static_cast<char>(value);
}

void PutBig32(std::string& bytes, size_t at, uint32_t value) {
  PutBig16(bytes, at, static_cast<uint16_t>(value >> 16));
  PutBig16(bytes, at + 2, static_cast<uint16_t>(value));
}

// A 1 x 1 PNG whose header claims `side` x `side`, with its header's checksum made right.
std::string PngClaiming(uint32_t side) {
  std::string png = EncodeBgraPng({0xFF102030}, 1, 1);
  constexpr size_t kIhdrData = 16, kIhdrEnd = 33;
  std::string header = png.substr(kIhdrData, 13);
  PutBig32(header, 0, side);
  PutBig32(header, 4, side);
  return png.substr(0, 8) + PngChunk("IHDR", header) + png.substr(kIhdrEnd);
}

// A 16 x 16 baseline JPEG whose frame header claims `side` x `side`.
std::string JpegClaiming(uint16_t side) {
  std::string jpeg = EncodeJpeg(std::vector<uint8_t>(16 * 16 * 3, 0x80), 16, 16, 3, 90, false);
  size_t frame = jpeg.find("\xFF\xC0");
  PutBig16(jpeg, frame + 5, side);
  PutBig16(jpeg, frame + 7, side);
  return jpeg;
}

struct Decoded {
  DecodeResult result;
  int prepared;
  std::vector<uint8_t> pixels;
};

Decoded Decode(ImageKind kind, const std::string& bytes) {
  TempDir folder;
  folder.Write("image", bytes);
  FILE* stream = std::fopen((folder.Path() + "/image").c_str(), "rb");
  CountingSink sink;
  DecodeResult result = DecodeImage(kind, stream, sink);
  std::fclose(stream);
  return {result, sink.prepared, sink.pixels()};
}

TEST(ImageDataBoundTest, AHeaderAloneAllocatesNothing) {
  struct Case {
    const char* what;
    ImageKind kind;
    std::string bytes;
  };
  const Case cases[] = {
      {"png 16384 x 16384", ImageKind::Png, PngClaiming(16384)},
      {"png 4096 x 4096", ImageKind::Png, PngClaiming(4096)},
      {"jpeg 16384 x 16384", ImageKind::Jpeg, JpegClaiming(16384)},
      {"jpeg 4096 x 4096", ImageKind::Jpeg, JpegClaiming(4096)},
  };
  for (const Case& c : cases) {
    Decoded decoded = Decode(c.kind, c.bytes);
    EXPECT_EQ(decoded.result, DecodeResult::Undecodable) << c.what;
    EXPECT_EQ(decoded.prepared, 0) << c.what;
  }
}

// Decodes in a process of its own, whose peak address space is its own: the picture must be
// found undecodable without the process reserving more than a little.
void ExpectUndecodableInLittleMemory(ImageKind kind, const std::string& bytes,
                                     const std::string& what) {
  constexpr long kNoiseKb = 64 * 1024;
  auto decode = [&] {
    long before = VmPeakKb(getpid());
    bool undecodable = Decode(kind, bytes).result == DecodeResult::Undecodable;
    bool bounded = VmPeakKb(getpid()) < before + kNoiseKb;
    std::fprintf(stderr, "%s%s", undecodable ? "" : "decoded ", bounded ? "" : "unbounded");
    std::_Exit(undecodable && bounded ? 0 : 1);
  };
  EXPECT_EXIT(decode(), testing::ExitedWithCode(0), "^$") << what;
}

// libpng would store each of these chunks, at the length it announces, before the first row.
TEST(ImageDataBoundTest, AnAncillaryChunkAllocatesNothingForWhatItAnnounces) {
  const std::string picture = EncodeBgraPng({0xFF102030, 0x80405060}, 2, 1);
  for (const char* type :
       {"sPLT", "tEXt", "zTXt", "iTXt", "iCCP", "eXIf", "pCAL", "sCAL", "prVt"}) {
    std::string data = std::string("key", 4) + std::string(16, 's');
    ExpectUndecodableInLittleMemory(
        ImageKind::Png, InsertPngChunks(picture, PngChunk(type, data, 0x73737373)), type);
  }
}

// Of the scans a progressive picture begins with, only DC scans have a least size per block;
// the standard has every component's DC coefficients come first, libjpeg only warns when they
// do not, after it has reserved the coefficients of the whole picture.
TEST(ImageDataBoundTest, AProgressiveJpegBeginningWithAnAcScanIsRefused) {
  ExpectUndecodableInLittleMemory(ImageKind::Jpeg, JpegBeginningWithAc(16384),
                                  "progressive, 16384 x 16384");
}

// The chunks skipped unstored are those that cannot change the pixels asked for.
TEST(ImageDataBoundTest, AncillaryChunksLeaveThePixelsAsTheyWere) {
  PngImage palette;
  palette.width = 4;
  palette.height = 1;
  palette.colorType = 3;
  palette.rows = {{0, 1, 2, 3}};
  palette.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  palette.paletteAlpha = {0, 128};
  std::string plain = EncodePng(palette);
  std::string gamma = {0, 0, 0x3A, static_cast<char>(0x98)};
  std::string chunks = PngChunk("gAMA", gamma) + PngChunk("tEXt", std::string("Title\0x", 7)) +
                       PngChunk("sPLT", std::string("p\0\x08\1\2\3\4\0\5", 10)) +
                       PngChunk("prVt", "private");
  Decoded without = Decode(ImageKind::Png, plain);
  Decoded with = Decode(ImageKind::Png, InsertPngChunks(plain, chunks));
  EXPECT_EQ(without.result, DecodeResult::Decoded);
  EXPECT_EQ(with.result, DecodeResult::Decoded);
  EXPECT_EQ(with.pixels, without.pixels);
  ASSERT_EQ(with.pixels.size(), 16u);
  EXPECT_EQ(with.pixels[3], 0) << "the transparency is still read";
  EXPECT_EQ(with.pixels[7], 128);
}

TEST(ImageDataBoundTest, TheMostCompressiblePicturesStillDecode) {
  constexpr int kSide = 2048;
  std::string png = EncodeBgraPng(std::vector<uint32_t>(kSide * kSide, 0), kSide, kSide);
  const std::vector<uint8_t> grey(kSide * kSide * 3, 0x80);
  std::string jpeg = EncodeJpeg(grey, kSide, kSide, 3, 10, true);
  std::string progressive = EncodeJpeg(grey, kSide, kSide, 3, 10, true, true);
  for (const auto& [kind, bytes] :
       {std::pair{ImageKind::Png, png}, std::pair{ImageKind::Jpeg, jpeg},
        std::pair{ImageKind::Jpeg, progressive}}) {
    Decoded decoded = Decode(kind, bytes);
    EXPECT_EQ(decoded.result, DecodeResult::Decoded) << bytes.size() << " bytes";
    EXPECT_EQ(decoded.prepared, 1);
  }
}

}  // namespace
