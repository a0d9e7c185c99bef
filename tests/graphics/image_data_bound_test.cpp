// A header announcing a large picture makes the decoders allocate for it only when the file
// still holds enough bytes to describe it; the most compressible real pictures still decode.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/bitmap_decoder.h"
#include "support/image_files.h"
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
  constexpr size_t kIhdrType = 12, kIhdrData = 16, kIhdrCrc = 29;
  PutBig32(png, kIhdrData, side);
  PutBig32(png, kIhdrData + 4, side);
  const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + kIhdrType);
  PutBig32(png, kIhdrCrc, static_cast<uint32_t>(crc32(0, typeAndData, kIhdrCrc - kIhdrType)));
  return png;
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
};

Decoded Decode(ImageKind kind, const std::string& bytes) {
  TempDir folder;
  folder.Write("image", bytes);
  FILE* stream = std::fopen((folder.Path() + "/image").c_str(), "rb");
  CountingSink sink;
  DecodeResult result = DecodeImage(kind, stream, sink);
  std::fclose(stream);
  return {result, sink.prepared};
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

TEST(ImageDataBoundTest, TheMostCompressiblePicturesStillDecode) {
  constexpr int kSide = 2048;
  std::string png = EncodeBgraPng(std::vector<uint32_t>(kSide * kSide, 0), kSide, kSide);
  std::string jpeg =
      EncodeJpeg(std::vector<uint8_t>(kSide * kSide * 3, 0x80), kSide, kSide, 3, 10, true);
  for (const auto& [kind, bytes] :
       {std::pair{ImageKind::Png, png}, std::pair{ImageKind::Jpeg, jpeg}}) {
    Decoded decoded = Decode(kind, bytes);
    EXPECT_EQ(decoded.result, DecodeResult::Decoded) << bytes.size() << " bytes";
    EXPECT_EQ(decoded.prepared, 1);
  }
}

}  // namespace
