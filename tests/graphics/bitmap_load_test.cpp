/*
 * Checks that Bitmap::Load turns PNGs of every colour type and depth, and JPEGs, into 32-bit
 * pixels laid out as B, G, R, A bytes, which the helpers read back as 0xAARRGGBB. Each test writes
 * encoded bytes to a TempDir and calls Load with the file path, a name whose extension picks the
 * decoder, and an offset and size. Results are compared to hand-worked pixels, to a libjpeg
 * reference decode, or to the same image loaded another way. A failed Load returns false and
 * leaves the earlier image, its dc and pixels untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint32_t> Pixels(const Bitmap& bitmap) {
  // Copies width * height four-byte pixels out of the bitmap. On a little-endian host the B, G, R,
  // A bytes read as 0xAARRGGBB.
  std::vector<uint32_t> pixels(static_cast<size_t>(bitmap.width) * bitmap.height);
  std::memcpy(pixels.data(), bitmap.pixels, pixels.size() * 4);
  return pixels;
}

struct PngCase {
  const char* what;
  PngImage image;
  std::vector<uint32_t> expected;  // 0xAARRGGBB
};

PngImage OneRowImage(int width, int colorType, int bitDepth, std::vector<uint8_t> row) {
  PngImage image;
  image.width = width;
  image.height = 1;
  image.colorType = colorType;
  image.bitDepth = bitDepth;
  image.rows = {std::move(row)};
  return image;
}

// The palette is RGB triples. Alpha entries follow palette order, and indices past the alpha list
// stay opaque, as the "with tRNS" cases expect.
PngImage WithPalette(PngImage image, std::vector<uint8_t> palette,
                     std::vector<uint8_t> alpha = {}) {
  image.palette = std::move(palette);
  image.paletteAlpha = std::move(alpha);
  return image;
}

PngImage WithGrayKey(PngImage image, int key) {
  image.transparentGray = key;
  return image;
}

PngImage WithRgbKey(PngImage image, std::vector<uint16_t> key) {
  image.transparentRgb = std::move(key);
  return image;
}

// Colour types: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB with alpha.
std::vector<PngCase> PngCases() {
  // Four palette entries: red, green, blue and (9, 8, 7).
  const std::vector<uint8_t> rgb4 = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
  // Worked cases: in "palette 4-bit", 0x31 gives index 3 (high nibble first) with alpha 7, so
  // 0x07090807, then index 1 with alpha 0, so 0x0000FF00. Grey 2-bit scales each value by 0x55 and
  // grey 4-bit by 0x11. The grey key compares raw sample values, so key 1 at 2 bits makes 0x55
  // transparent. An RGB key is not applied.
  return {
      {"palette 8-bit with tRNS",
       WithPalette(OneRowImage(3, 3, 8, {0, 1, 2}), rgb4, {0, 128}),
       {0x00FF0000, 0x8000FF00, 0xFF0000FF}},
      {"palette 8-bit without tRNS",
       WithPalette(OneRowImage(3, 3, 8, {2, 1, 0}), rgb4),
       {0xFF0000FF, 0xFF00FF00, 0xFFFF0000}},
      {"palette 1-bit",
       WithPalette(OneRowImage(3, 3, 1, {0b10100000}), {255, 0, 0, 0, 255, 0}),
       {0xFF00FF00, 0xFFFF0000, 0xFF00FF00}},
      {"palette 2-bit",
       WithPalette(OneRowImage(4, 3, 2, {0b00011011}), rgb4),
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF090807}},
      {"palette 4-bit with tRNS",
       WithPalette(OneRowImage(2, 3, 4, {0x31}), rgb4, {255, 0, 255, 7}),
       {0x07090807, 0x0000FF00}},
      {"grey 1-bit", OneRowImage(3, 0, 1, {0b10100000}), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"grey 2-bit",
       OneRowImage(4, 0, 2, {0b00011011}),
       {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
      {"grey 4-bit", OneRowImage(3, 0, 4, {0x0F, 0x70}), {0xFF000000, 0xFFFFFFFF, 0xFF777777}},
      {"grey 8-bit", OneRowImage(2, 0, 8, {0x00, 0x9A}), {0xFF000000, 0xFF9A9A9A}},
      {"grey 8-bit with tRNS",
       WithGrayKey(OneRowImage(3, 0, 8, {0x40, 0x41, 0x40}), 0x40),
       {0x00404040, 0xFF414141, 0x00404040}},
      {"grey 2-bit with tRNS",
       WithGrayKey(OneRowImage(2, 0, 2, {0b01100000}), 1),
       {0x00555555, 0xFFAAAAAA}},
      {"grey with alpha", OneRowImage(2, 4, 8, {0x10, 0x80, 0xFE, 0x00}), {0x80101010, 0x00FEFEFE}},
      {"RGB", OneRowImage(2, 2, 8, {0x12, 0x34, 0x56, 1, 2, 3}), {0xFF123456, 0xFF010203}},
      {"RGB with a tRNS key stays opaque",
       WithRgbKey(OneRowImage(1, 2, 8, {1, 2, 3}), {1, 2, 3}),
       {0xFF010203}},
      {"RGB with alpha",
       OneRowImage(2, 6, 8, {0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0}),
       {0x78123456, 0x00000000}},
  };
}

TEST(BitmapLoadTest, PngOfEveryColourTypeAndDepthComesOutAsBgra) {
  TempDir folder;
  for (const PngCase& c : PngCases()) {
    std::string path = folder.Path() + "/image.png";
    // The same file name is overwritten for every case.
    folder.Write("image.png", EncodePng(c.image));
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.Load(path.c_str(), path.c_str(), 0, 0)) << c.what;
    EXPECT_EQ(bitmap.width, c.image.width) << c.what;
    EXPECT_EQ(bitmap.height, 1) << c.what;
    std::vector<uint32_t> pixels = Pixels(bitmap);
    ASSERT_EQ(pixels.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < pixels.size(); ++i) {
      EXPECT_EQ(pixels[i], c.expected[i]) << c.what << " pixel " << i << std::hex << " got 0x"
                                          << pixels[i] << " want 0x" << c.expected[i];
    }
  }
}

// The contents sit in .bin and .dat files, and the decoder comes from the separate name's
// extension, in any letter case: PNG, Jpeg, JPG.
TEST(BitmapLoadTest, TheKindComesFromTheNameInAnyLetterCase) {
  TempDir folder;
  std::string png = folder.Path() + "/stored.bin";
  folder.Write("stored.bin", EncodeBgraPng({0x80FF0000}, 1, 1));
  std::string jpeg = folder.Path() + "/stored.dat";
  folder.Write("stored.dat", EncodeJpeg(std::vector<uint8_t>(8 * 8 * 3, 0x80), 8, 8, 3, 90, false));

  Bitmap bitmap;
  EXPECT_TRUE(bitmap.Load(png.c_str(), "PICTURE.PNG", 0, 0));
  EXPECT_EQ(Pixels(bitmap), std::vector<uint32_t>{0x80FF0000});
  EXPECT_TRUE(bitmap.Load(jpeg.c_str(), "photo.Jpeg", 0, 0));
  EXPECT_EQ(bitmap.width, 8);
  EXPECT_TRUE(bitmap.Load(jpeg.c_str(), "photo.JPG", 0, 0));
}

TEST(BitmapLoadTest, NoImageKindOrNoFileLeavesTheOldImage) {
  TempDir folder;
  std::string png = folder.Path() + "/a.png";
  folder.Write("a.png", EncodeBgraPng({0x11223344, 0x55667788}, 2, 1));
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Load(png.c_str(), png.c_str(), 0, 0));
  HDC dc = bitmap.dc;

  // A name with another extension, with none, or that is nothing but ".png" is refused without the
  // file being read.
  for (const char* name : {"a.bmp", "noextension", ".png"}) {
    EXPECT_FALSE(bitmap.Load(png.c_str(), name, 0, 0)) << name;
  }
  std::string missing = folder.Path() + "/missing.png";
  EXPECT_FALSE(bitmap.Load(missing.c_str(), missing.c_str(), 0, 0));
  EXPECT_EQ(bitmap.dc, dc);
  EXPECT_EQ(Pixels(bitmap), (std::vector<uint32_t>{0x11223344, 0x55667788}));
}

// As an archive member is read: the image starts at an offset inside a larger file.
TEST(BitmapLoadTest, AnImageAtAnOffsetLoadsLikeTheSameImageAlone) {
  TempDir folder;
  std::vector<uint32_t> source;
  // Pixel i has alpha i * 10 and colour i * 0x010203. For example, i = 5 gives 0x32050A0F, so
  // every pixel and channel differs.
  for (uint32_t i = 0; i < 24; ++i) source.push_back(0x01000000u * (i * 10) + i * 0x010203);
  std::string image = EncodeBgraPng(source, 6, 4);
  std::vector<uint8_t> rgb(16 * 16 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  std::string photo = EncodeJpeg(rgb, 16, 16, 3, 80, true);

  std::string alone = folder.Path() + "/alone";
  std::string packed = folder.Path() + "/packed";
  for (const auto& [bytes, name] : {std::pair{image, "x.png"}, std::pair{photo, "x.jpg"}}) {
    folder.Write("alone", bytes);
    // The image sits after 1000 filler bytes and before 50 more, so both the offset and the member
    // size must be honoured.
    folder.Write("packed", std::string(1000, 'z') + bytes + std::string(50, 'y'));
    Bitmap plain, member;
    ASSERT_TRUE(plain.Load(alone.c_str(), name, 0, 0)) << name;
    ASSERT_TRUE(member.Load(packed.c_str(), name, 1000, static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(Pixels(plain), Pixels(member)) << name;
  }
}

std::vector<uint8_t> Noise(int width, int height) {
  std::vector<uint8_t> samples(static_cast<size_t>(width) * height * 3);
  uint32_t state = 99;
  for (auto& sample : samples) {
    // A fixed-seed linear congruential generator. The top byte of each state, its most random
    // bits, becomes a sample.
    state = state * 1664525u + 1013904223u;
    sample = static_cast<uint8_t>(state >> 24);
  }
  return samples;
}

// Without chroma subsampling at quality 95, the loader must match the libjpeg reference exactly,
// with R and B swapped into BGRA order and alpha always FF.
TEST(BitmapLoadTest, Jpeg444IsLibjpegsDecodingToThePixel) {
  TempDir folder;
  std::string bytes = EncodeJpeg(Noise(19, 13), 19, 13, 3, 95, false);
  std::string path = folder.Path() + "/p.jpg";
  folder.Write("p.jpg", bytes);
  int width = 0, height = 0;
  std::vector<uint8_t> reference = DecodeJpegToRgb(bytes, &width, &height);

  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Load(path.c_str(), path.c_str(), 0, 0));
  ASSERT_EQ(bitmap.width, width);
  ASSERT_EQ(bitmap.height, height);
  for (int i = 0; i < width * height; ++i) {
    const uint8_t* rgb = &reference[static_cast<size_t>(i) * 3];
    const uint8_t* bgra = bitmap.pixels + static_cast<size_t>(i) * 4;
    ASSERT_EQ(bgra[0], rgb[2]) << i;
    ASSERT_EQ(bgra[1], rgb[1]) << i;
    ASSERT_EQ(bgra[2], rgb[0]) << i;
    ASSERT_EQ(bgra[3], 0xFF) << i;
  }
}

// Subsampled chroma at quality 100 on smooth gradients: R from 60 to 122, G from 90 to 113 and B
// from 120 to 174. Upsampling may shift each channel by at most 2 from the source.
TEST(BitmapLoadTest, Jpeg420OfASmoothPictureIsWithinTwoOfTheSource) {
  constexpr int kWidth = 32, kHeight = 24;
  std::vector<uint8_t> source;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      source.insert(source.end(), {static_cast<uint8_t>(60 + x * 2), static_cast<uint8_t>(90 + y),
                                   static_cast<uint8_t>(120 + x + y)});
    }
  }
  TempDir folder;
  std::string path = folder.Path() + "/smooth.jpg";
  folder.Write("smooth.jpg", EncodeJpeg(source, kWidth, kHeight, 3, 100, true));
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Load(path.c_str(), path.c_str(), 0, 0));
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const uint8_t* bgra = bitmap.pixels + static_cast<size_t>(i) * 4;
    for (int c = 0; c < 3; ++c) {
      ASSERT_NEAR(bgra[2 - c], source[static_cast<size_t>(i) * 3 + c], 2) << i << " channel " << c;
    }
    ASSERT_EQ(bgra[3], 0xFF);
  }
}

}  // namespace
