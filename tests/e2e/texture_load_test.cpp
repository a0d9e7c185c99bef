// Texture.new with data files: the data folder, archives, and files it cannot take.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "e2e/texture_game.h"
#include "support/peak_at_box.h"

namespace {

// A fixed-seed linear congruential generator, with wrap-around mod 2^32 from the unsigned type.
// state ^ (state >> 13) mixes high bits into the low ones. Seed 7 gives the same pixels on every
// run, with every byte varied, alpha included, so a lost or reordered channel shows.
std::vector<uint32_t> NoisePixels(int count) {
  std::vector<uint32_t> pixels;
  uint32_t state = 7;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    pixels.push_back(state ^ (state >> 13));
  }
  return pixels;
}

std::vector<uint8_t> NoiseSamples(int count) {
  std::vector<uint8_t> samples;
  // Bits 5 to 12 of each noise pixel become one sample; the JPEG encoder takes three samples per
  // pixel.
  for (uint32_t pixel : NoisePixels(count)) samples.push_back(static_cast<uint8_t>(pixel >> 5));
  return samples;
}

// The same PNG and JPEG are loaded from data/ and from archive 00.rvk. The member is stored as
// "pics\\b.png" but asked for as "pics/B.PNG", so the lookup accepts forward slashes and ignores
// letter case. An empty findings string means no check ran and no box appeared.
TEST(TextureLoad, TheDataFolderAndAnArchiveGiveTheSamePixels) {
  GameFolder game;
  std::vector<uint32_t> source = NoisePixels(7 * 5);
  std::string png = EncodeBgraPng(source, 7, 5);
  std::string jpeg = EncodeJpeg(NoiseSamples(9 * 6 * 3), 9, 6, 3, 90, false);
  game.Write("data/a.png", png);
  game.Write("data/p.jpg", jpeg);
  game.Write("00.rvk", Archive({{"pics\\b.png", png}, {"q.jpg", jpeg}}));
  EXPECT_EQ(Findings(game,
                     "  Texture.new('a.png').save('a.out.png')\n"
                     "  Texture.new('pics/B.PNG').save('b.out.png')\n"
                     "  Texture.new('p.jpg').save('p.out.png')\n"
                     "  Texture.new('q.jpg').save('q.out.png')\n"),
            "");

  SavedPicture plain = Saved(game, "a.out.png"), member = Saved(game, "b.out.png");
  EXPECT_EQ(plain.width, 7);
  EXPECT_EQ(plain.height, 5);
  EXPECT_EQ(plain.pixels, source) << "every byte, alpha included";
  EXPECT_EQ(member.pixels, source);

  // JPEG is lossy, so the expected pixels come from decoding the same bytes with the reference
  // decoder and packing each RGB triple as opaque. For example, (0x12, 0x34, 0x56) becomes
  // 0xFF123456.
  int width = 0, height = 0;
  std::vector<uint8_t> rgb = DecodeJpegToRgb(jpeg, &width, &height);
  std::vector<uint32_t> expected;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    expected.push_back(0xFF000000u | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
  EXPECT_EQ(Saved(game, "p.out.png").pixels, expected);
  EXPECT_EQ(Saved(game, "q.out.png").pixels, expected);
}

TEST(TextureLoad, SavedPicturesLoadBackByteForByte) {
  GameFolder game;
  std::vector<uint32_t> source = NoisePixels(16 * 16);
  game.Write("data/noise.png", EncodeBgraPng(source, 16, 16));
  // The second load names the file the script itself saved, with a leading '|'. It must keep the
  // 16 x 16 size and every pixel through a second save.
  EXPECT_EQ(Findings(game,
                     "  Texture.new('noise.png').save('first.png')\n"
                     "  again = Texture.new('|first.png')\n"
                     "  check 'size', [again.getwidth, again.getheight]\n"
                     "  again.save('second.png')\n"),
            "size=[16, 16]\n");
  EXPECT_EQ(Saved(game, "first.png").pixels, source);
  EXPECT_EQ(Saved(game, "second.png").pixels, source);
}

// Each case ends the program with one error box: exit status 255.
struct FatalCase {
  // Also becomes the test's name, letters and digits only.
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  std::string script;  // the entry script
  std::string text;    // the box's text
};

// 2 x 2 RGBA at 16 bits a channel: 2 pixels x 4 channels x 2 bytes = 16 bytes a row. Only the
// depth makes it unsupported.
std::string Png16Bit() {
  PngImage image;
  image.width = image.height = 2;
  image.colorType = 6;
  image.bitDepth = 16;
  image.rows = std::vector<std::vector<uint8_t>>(2, std::vector<uint8_t>(16, 0x40));
  return EncodePng(image);
}

// 4 x 4 RGB (colour type 2): 3 bytes x 4 pixels = 12 bytes a row, stored interlaced.
std::string PngInterlaced() {
  PngImage image;
  image.width = image.height = 4;
  image.colorType = 2;
  image.interlaced = true;
  image.rows = std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(12, 0x40));
  return EncodePng(image);
}

std::string CutJpeg() {
  // A subsampled 32 x 32 JPEG cut to its first two thirds, so decoding runs out of data partway
  // through the picture.
  std::string jpeg = EncodeJpeg(NoiseSamples(32 * 32 * 3), 32, 32, 3, 90, true);
  return jpeg.substr(0, jpeg.size() * 2 / 3);
}

// The cases append the data-file name right after the colon.
const char* const kUndecodable =
    "画像ファイルを読み込めませんでした。壊れているか、形式が違います。:";

std::vector<FatalCase> FatalCases() {
  // "a texture before the window" runs Texture.new at the top level rather than in GameScript, so
  // no window exists yet. After delete, render gives the same message as a wrong size, save
  // reports an empty bitmap, and dup reports the graphics error.
  return {
      {"an unsupported extension, with no such file",
       {},
       GameScript("Texture.new('x.bmp')"),
       "\"x.bmp\"はサポートしていない拡張子です。"},
      {"a missing PNG",
       {},
       GameScript("Texture.new('missing.png')"),
       "ファイル \"missing.png\" がありません。"},
      {"a missing PNG with a Japanese name, quoted as it is",
       {},
       GameScript("Texture.new('画像.png')"),
       "ファイル \"画像.png\" がありません。"},
      {"a missing JPEG",
       {},
       GameScript("Texture.new('missing.jpeg')"),
       "ファイル \"missing.jpeg\" がありません。"},
      {"a corrupt PNG",
       {{"data/bad.png", "\x89PNG\r\n\x1A\nnot really"}},
       GameScript("Texture.new('bad.png')"),
       std::string(kUndecodable) + "bad.png"},
      {"a truncated JPEG",
       {{"data/cut.jpg", CutJpeg()}},
       GameScript("Texture.new('cut.jpg')"),
       std::string(kUndecodable) + "cut.jpg"},
      {"a 16-bit PNG",
       {{"data/deep.png", Png16Bit()}},
       GameScript("Texture.new('deep.png')"),
       "対応していないpng形式ファイルです。:deep.png"},
      {"an interlaced PNG",
       {{"data/laced.png", PngInterlaced()}},
       GameScript("Texture.new('laced.png')"),
       "対応していないpng形式ファイルです。:laced.png"},
      {"a texture before the window",
       {},
       "Texture.new(64, 32)\n",
       "ウィンドウがまだ作成されていません！"},
      {"render of a texture not of the screen's size",
       {},
       GameScript("Texture.new(63, 48).render"),
       "Texture.renderは画面と同じサイズのテクスチャにしか使えません。"},
      {"render after delete",
       {},
       GameScript("t = Texture.new(64, 48); t.delete; t.render"),
       "Texture.renderは画面と同じサイズのテクスチャにしか使えません。"},
      {"save after delete",
       {},
       GameScript("t = Texture.new(4, 4); t.delete; t.save('x.png')"),
       "空のビットマップをセーブしようとしました。"},
      {"dup after delete",
       {},
       GameScript("t = Texture.new(4, 4); t.delete; t.dup"),
       "テクスチャ作成エラー:D3DERR_INVALIDCALL"},
  };
}

// A file of 105 bytes justifies no memory beyond the program's own: decoding it ends with the
// box for a damaged file, having reserved no more address space than a 10-byte damaged PNG.
TEST(TextureLoad, AChunkAnnouncingGigabytesReservesNothingForIt) {
  // 256 * 1024 kB is 256 MiB of slack between the two peaks.
  constexpr long kNoiseKb = 256 * 1024;  // the timing of threads varies a little from run to run
  std::string png = PngWithHugeSplt();
  ASSERT_EQ(png.size(), 105u);
  long peakKb[2] = {};
  // The baseline is 10 bytes: the PNG signature followed by "no", a damaged file that allocates
  // nothing large.
  const std::string files[2] = {"\x89PNG\r\n\x1A\nno", png};
  for (int i = 0; i < 2; ++i) {
    GameFolder game;
    game.Write("data/p.png", files[i]);
    game.Write("data/root.rb", GameScript("Texture.new('p.png')"));
    // The peak is measured while the process waits at its box, so both runs are compared at the
    // same point, after the failed decode.
    PeakRun peak = RunToFirstBox(game, {});
    EXPECT_EQ(peak.run.status, 255);
    ASSERT_EQ(peak.run.boxes.size(), 1u);
    EXPECT_EQ(peak.run.boxes[0]["text"], std::string(kUndecodable) + "p.png");
    ASSERT_GT(peak.peakKb, 0) << "the process waited at its box";
    peakKb[i] = peak.peakKb;
  }
  // The 105-byte file's peak must stay within the slack of the baseline's peak.
  EXPECT_LT(peakKb[1], peakKb[0] + kNoiseKb) << "damaged file: " << peakKb[0] << " kB";
}

class TextureFatal : public testing::TestWithParam<FatalCase> {};

// One parameterised test per FatalCase: it writes the case's files and script, then expects status
// 255 and exactly one box with the case's text.
TEST_P(TextureFatal, EndsWithOneErrorBox) {
  const FatalCase& c = GetParam();
  GameFolder game;
  for (const auto& [name, bytes] : c.files) game.Write(name, bytes);
  game.Write("data/root.rb", c.script);
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 255);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0]["caption"], "エラー");
  EXPECT_EQ(run.boxes[0]["text"], c.text);
  // No case may leave x.png behind, including the save after delete.
  EXPECT_FALSE(game.Exists("x.png"));
}

// gtest names may hold only letters, digits and underscores, so only ASCII letters and digits of
// `what` are kept. For example, "a 16-bit PNG" becomes "a16bitPNG". The cast keeps bytes above 127
// out of isalnum's undefined range.
INSTANTIATE_TEST_SUITE_P(Texture, TextureFatal, testing::ValuesIn(FatalCases()),
                         [](const testing::TestParamInfo<FatalCase>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace
