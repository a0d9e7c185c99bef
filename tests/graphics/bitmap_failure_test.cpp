// Images that cannot be decoded end the program with a message naming the data file, never
// with a write past the image or the libraries' own handlers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/fatal_child.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

std::string Rgba(int width, int height) {
  // A uniform opaque PNG; cutting its bytes in half makes a truncated file.
  return EncodeBgraPng(std::vector<uint32_t>(static_cast<size_t>(width) * height, 0xFF336699),
                       width, height);
}

std::string Rgb(int width, int height, bool subsampled) {
  // A uniform three-sample JPEG, subsampled or not as asked.
  return EncodeJpeg(std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, 0x55), width,
                    height, 3, 90, subsampled);
}

// 2 x 1 RGB at 16 bits: 2 pixels x 3 channels x 2 bytes = 12 bytes, a depth the loader refuses.
PngImage SixteenBit() {
  PngImage image;
  image.width = 2;
  image.height = 1;
  image.colorType = 2;
  image.bitDepth = 16;
  image.rows = {std::vector<uint8_t>(12, 0x7F)};
  return image;
}

PngImage Interlaced() {
  PngImage image;
  image.width = 3;
  image.height = 3;
  image.colorType = 0;
  image.interlaced = true;
  image.rows = std::vector<std::vector<uint8_t>>(3, std::vector<uint8_t>(3, 0x20));
  return image;
}

// 1-bit grey packs 8 pixels a byte, so (width + 7) / 8 bytes a row. For 16385 that is 2049 bytes,
// cheap to build but one pixel over the 16384 limit.
PngImage WideGrey(int width) {
  PngImage image;
  image.width = width;
  image.height = 1;
  image.colorType = 0;
  image.bitDepth = 1;
  image.rows = {std::vector<uint8_t>((width + 7) / 8, 0)};
  return image;
}

struct FailureCase {
  const char* name;  // the data-file name, also the file's name
  std::string bytes;
  // A regular expression: ".*" skips the rest of the message before the file name.
  const char* message;
};

std::vector<FailureCase> FailureCases() {
  std::string png = Rgba(40, 40);
  std::string jpeg = Rgb(64, 64, true);
  // "png.jpg" holds PNG bytes under a JPEG name, so the name picks the decoder and decoding fails.
  // A one-sample grey JPEG is refused like a damaged one.
  return {
      {"deep.png", EncodePng(SixteenBit()), "対応していないpng形式ファイルです。:deep.png"},
      {"laced.png", EncodePng(Interlaced()), "対応していないpng形式ファイルです。:laced.png"},
      {"cut.png", png.substr(0, png.size() / 2), "画像ファイルを読み込めませんでした.*cut.png"},
      {"text.png", "not an image at all", "画像ファイルを読み込めませんでした.*text.png"},
      {"empty.png", "", "画像ファイルを読み込めませんでした.*empty.png"},
      {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), "画像ファイルを読み込めませんでした.*cut.jpg"},
      {"header.jpg", jpeg.substr(0, 200), "画像ファイルを読み込めませんでした.*header.jpg"},
      {"text.jpeg", "not an image at all", "画像ファイルを読み込めませんでした.*text.jpeg"},
      {"png.jpg", png, "画像ファイルを読み込めませんでした.*png.jpg"},
      {"grey.jpg", EncodeJpeg(std::vector<uint8_t>(64, 9), 8, 8, 1, 90, false),
       "画像ファイルを読み込めませんでした.*grey.jpg"},
      {"wide.png", EncodePng(WideGrey(16385)), "画像が大きすぎます.*wide.png"},
      {"wide.jpg", Rgb(16385, 1, false), "画像が大きすぎます.*wide.jpg"},
  };
}

// EXPECT_EXIT runs the block in a child process, which must exit with 255 and print a message that
// matches the case's pattern. Load gets the file's path and, separately, the name the message must
// show.
TEST(BitmapDeathTest, UndecodableImagesEndTheProgramNamingTheFile) {
  TempDir folder;
  for (const FailureCase& c : FailureCases()) {
    std::string path = folder.Path() + "/" + c.name;
    folder.Write(c.name, c.bytes);
    EXPECT_EXIT(
        {
          BecomeFatalErrorChild();
          Bitmap bitmap;
          bitmap.Load(path.c_str(), c.name, 0, 0);
        },
        testing::ExitedWithCode(255), c.message)
        << c.name;
  }
}

// 16384 is the largest width accepted; one more ends the program, as the wide.png case shows.
TEST(BitmapLoadTest, TheLargestSideAcceptedLoads) {
  TempDir folder;
  std::string path = folder.Path() + "/edge.png";
  folder.Write("edge.png", EncodePng(WideGrey(16384)));
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Load(path.c_str(), path.c_str(), 0, 0));
  EXPECT_EQ(bitmap.width, 16384);
}

}  // namespace
