// The movie writer's files, read back byte by byte and through the header reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/fatal_child.h"
#include "movie/kvf_format.h"
#include "movie/kvf_writer.h"
#include "support/image_files.h"
#include "support/kvf_files.h"
#include "support/temp_dir.h"

namespace {

// Sets every pixel to one packed 32-bit value, treating the buffer as width x height contiguous
// pixels. ASSERT_TRUE in a void helper only returns from Fill, so a failed Create does not stop
// the calling test.
void Fill(Bitmap& bitmap, int width, int height, uint32_t colour) {
  ASSERT_TRUE(bitmap.Create(width, height));
  auto* pixels = reinterpret_cast<uint32_t*>(bitmap.pixels);
  for (int i = 0; i < width * height; ++i) pixels[i] = colour;
}

// One frame source: a bitmap of a colour, or a JPEG file of a size.
struct FrameSource {
  // When true, the frame is a JPEG file made by SolidJpeg at width x height and passed to
  // WriteKvfFrameFromJpegFile. When false, it is a filled Bitmap passed to
  // WriteKvfFrameFromBitmap.
  bool fromFile;
  int width;
  int height;
  uint32_t colour;  // 0xAARRGGBB
};

// Values handed to BeginKvfWrite, plus the frames written after it. frames.size() is announced as
// the frame count, so the two always agree here.
struct WriteCase {
  int width;
  int height;
  double fps;
  int quality;
  std::vector<FrameSource> frames;
};

// Each case writes a whole movie, then reads it back twice: byte by byte with ParseKvf and through
// ReadKvfHeader.
TEST(KvfWriterTest, MoviesReadBackAsWritten) {
  std::vector<WriteCase> cases = {
      {320, 240, 30.0, 90, {{false, 320, 240, 0xFF123456}, {false, 320, 240, 0x00ABCDEF}}},
      {16, 8, 59.94, 100, {{true, 16, 8, 0xFF102030}, {false, 16, 8, 0xFF405060}}},
      // Frames from files are never compared with the header's size.
      {8, 8, 12.5, 0, {{true, 24, 16, 0xFF00FF00}, {true, 8, 8, 0xFF0000FF}}},
      {1, 1, 1.0, 50, {{false, 1, 1, 0xFFFFFFFF}}},
      {4, 4, 30.0, 75, {}},
  };
  // One folder and one movie path serve every case, so each case overwrites the m.kvf and
  // frame.jpg left by the one before.
  TempDir folder;
  std::string moviePath = folder.Path() + "/m.kvf";
  for (size_t n = 0; n < cases.size(); ++n) {
    const WriteCase& c = cases[n];
    // Per frame index, holds the exact JPEG bytes of a file frame or an empty placeholder for a
    // bitmap frame, so indices line up with movie.frames.
    std::vector<std::string> fileFrames;
    // The announced count must match the frames written afterwards; the death test shows that too
    // many frames, or finishing early, ends the program.
    BeginKvfWrite(moviePath.c_str(), c.width, c.height, c.fps, static_cast<int>(c.frames.size()),
                  c.quality);
    for (const FrameSource& f : c.frames) {
      if (f.fromFile) {
        std::string jpeg = SolidJpeg(f.width, f.height, f.colour >> 16, f.colour >> 8, f.colour);
        std::string path = folder.Path() + "/frame.jpg";
        // Each file frame overwrites frame.jpg before it is handed to the writer. The byte
        // comparison below proves the writer took the content present at the time of the call.
        folder.Write("frame.jpg", jpeg);
        WriteKvfFrameFromJpegFile(path.c_str());
        fileFrames.push_back(jpeg);
      } else {
        Bitmap bitmap;
        Fill(bitmap, f.width, f.height, f.colour);
        WriteKvfFrameFromBitmap(bitmap);
        fileFrames.emplace_back();
      }
    }
    // Finishing resets the writer's global stream to null. That lets the next case begin a new
    // movie, since a second BeginKvfWrite while one is open is fatal.
    FinishKvfWrite();
    EXPECT_EQ(gKvfWriter.file, nullptr);

    KvfBytes movie;
    ASSERT_TRUE(ParseKvf(folder.Read("m.kvf"), &movie)) << n;
    EXPECT_EQ(movie.magic, "kvf0");
    EXPECT_EQ(movie.headerSize, 28u);
    EXPECT_EQ(movie.width, c.width);
    EXPECT_EQ(movie.height, c.height);
    // An exact double comparison, so the writer must store the fps bits unchanged; 59.94 and 12.5
    // both have to survive.
    EXPECT_EQ(movie.fps, c.fps);
    EXPECT_EQ(movie.frameCount, static_cast<int>(c.frames.size()));
    ASSERT_EQ(movie.frames.size(), c.frames.size()) << n;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const FrameSource& f = c.frames[i];
      // File frames are stored verbatim. This includes the third case, whose 24 x 16 JPEG is kept
      // even though the header says 8 x 8.
      if (f.fromFile) {
        EXPECT_EQ(movie.frames[i], fileFrames[i]) << n << " " << i;
        continue;
      }
      const std::string& jpeg = movie.frames[i];
      // Four bytes is the minimum that keeps both the start-of-image and end-of-image marker
      // checks in range.
      ASSERT_GE(jpeg.size(), 4u);
      EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
      EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
      int w = 0, h = 0;
      // Only the first pixel's three channels are checked; the frame is one solid colour, so any
      // pixel stands for all of them.
      std::vector<uint8_t> rgb = DecodeJpegToRgb(jpeg, &w, &h);
      ASSERT_EQ(w, f.width);
      ASSERT_EQ(h, f.height);
      // Alpha is dropped; the colour survives within JPEG's rounding.
      EXPECT_NEAR(rgb[0], (f.colour >> 16) & 0xFF, 3) << n;
      EXPECT_NEAR(rgb[1], (f.colour >> 8) & 0xFF, 3) << n;
      EXPECT_NEAR(rgb[2], f.colour & 0xFF, 3) << n;
    }

    KvfHeader header{};
    ASSERT_TRUE(ReadKvfHeader(std::fopen(moviePath.c_str(), "rb"), 0, &header));
    EXPECT_EQ(header.headerSize, 28u);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(header.fps, c.fps);
    EXPECT_EQ(header.frameCount, static_cast<int>(c.frames.size()));
  }
}

// A 320 x 240, 30 fps movie that announces zero frames, so the finished file holds only the
// header.
TEST(KvfWriterTest, TheHeaderBytesAreLittleEndian) {
  TempDir folder;
  std::string path = folder.Path() + "/h.kvf";
  BeginKvfWrite(path.c_str(), 320, 240, 30.0, 0, 90);
  FinishKvfWrite();
  // The explicit length of 28 is needed because the literal contains NUL bytes, and without it the
  // string would end at the first one. Comparing against the whole file also shows that nothing
  // follows the header.
  EXPECT_EQ(folder.Read("h.kvf"), std::string("kvf0\x1C\0\0\0\x40\x01\0\0\xF0\0\0\0"
                                              "\0\0\0\0\0\0\x3E\x40\0\0\0\0",
                                              28));
}

// The byte count returned by WriteJpegFrame must equal how far the stream moved, and the frame
// must start right after the 28-byte header.
TEST(KvfWriterTest, AJpegFrameIsExactlyTheDistanceTheStreamMoved) {
  TempDir folder;
  std::string path = folder.Path() + "/j.kvf";
  BeginKvfWrite(path.c_str(), 33, 17, 30.0, 1, 80);
  Bitmap bitmap;
  Fill(bitmap, 33, 17, 0xFF808080);
  // Taken after BeginKvfWrite, so this is the position just past the header.
  long before = std::ftell(gKvfWriter.file);
  // Calls the bitmap's encoder directly on the writer's stream, bypassing WriteKvfFrameFromBitmap.
  int64_t written = bitmap.WriteJpegFrame(gKvfWriter.file, gKvfWriter.jpegQuality);
  EXPECT_EQ(std::ftell(gKvfWriter.file) - before, written);
  // The frame was not counted: the writer is finished by hand.
  std::fclose(gKvfWriter.file);
  gKvfWriter.file = nullptr;
  std::string bytes = folder.Read("j.kvf").substr(28);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(written));
  int w = 0, h = 0;
  // Odd dimensions of 33 x 17 check that the stored bytes decode to a complete image of the
  // bitmap's size.
  DecodeJpegToRgb(bytes, &w, &h);
  EXPECT_EQ(w, 33);
  EXPECT_EQ(h, 17);
}

// Each step runs in a child that must end with the message; `before` prepares the writer.
struct WriterFailure {
  const char* name;
  // Runs inside the death-test child with the temporary folder's path, and must itself trigger the
  // fatal error.
  void (*steps)(const std::string& folder);
  // A regular expression that the child's error output must match; ".*" in the missing-file case
  // allows for the rest of the path.
  const char* message;
};

// Opens a 4 x 4, 30 fps, quality 90 movie at a.kvf that announces `frames` frames. Reusing one
// name is harmless because each case runs in its own child.
void Begin(const std::string& folder, int frames) {
  BeginKvfWrite((folder + "/a.kvf").c_str(), 4, 4, 30.0, frames, 90);
}

// The result of Create is ignored; the size cases depend on the writer comparing the bitmap's size
// with the header's 4 x 4.
void WriteBitmap(int width, int height) {
  Bitmap bitmap;
  bitmap.Create(width, height);
  WriteKvfFrameFromBitmap(bitmap);
}

TEST(KvfWriterDeathTest, MisuseAndMissingFilesEndTheProgram) {
  TempDir folder;
  // Made once in the parent, before any child runs, so every case that needs f.jpg finds it.
  folder.Write("f.jpg", SolidJpeg(4, 4, 1, 2, 3));
  std::vector<WriterFailure> failures = {
      {"frame while idle", [](const std::string&) { WriteBitmap(4, 4); }, "内部エラー"},
      {"jpeg while idle",
       [](const std::string& f) { WriteKvfFrameFromJpegFile((f + "/f.jpg").c_str()); },
       "内部エラー"},
      {"no frames announced",
       [](const std::string& f) {
         // With zero frames announced, even the first frame is one too many.
         Begin(f, 0);
         WriteBitmap(4, 4);
       },
       "内部エラー"},
      {"one frame too many",
       [](const std::string& f) {
         Begin(f, 1);
         WriteBitmap(4, 4);
         // A JPEG frame counts against the same limit as a bitmap frame.
         WriteKvfFrameFromJpegFile((f + "/f.jpg").c_str());
       },
       "内部エラー"},
      {"finished early",
       [](const std::string& f) {
         Begin(f, 2);
         WriteBitmap(4, 4);
         FinishKvfWrite();
       },
       "内部エラー"},
      {"narrower",
       [](const std::string& f) {
         Begin(f, 1);
         // One pixel narrower than the header's 4 pixels; the wider case below uses 5.
         WriteBitmap(3, 4);
       },
       "KVFに変換しようとしている画像にサイズが違うものが混じっています"},
      {"wider",
       [](const std::string& f) {
         Begin(f, 1);
         WriteBitmap(5, 4);
       },
       "KVFに変換しようとしている画像にサイズが違うものが混じっています"},
      {"empty bitmap",
       [](const std::string& f) {
         Begin(f, 1);
         // Never created, but given the header's size so that the size check passes and the
         // failure comes from writing the frame.
         Bitmap empty;
         empty.width = 4;
         empty.height = 4;
         WriteKvfFrameFromBitmap(empty);
       },
       "KVFファイルの書き込みに失敗しました。"},
      {"missing jpeg",
       [](const std::string& f) {
         Begin(f, 1);
         WriteKvfFrameFromJpegFile((f + "/none.jpg").c_str());
       },
       "none.jpg.*を開けませんでした。"},
      {"folder for a movie",
       [](const std::string& f) { BeginKvfWrite((f + "/no/such.kvf").c_str(), 4, 4, 30, 1, 90); },
       "KVFファイルの書き込み先を開けませんでした。"},
      {"two movies at once",
       [](const std::string& f) {
         Begin(f, 1);
         // Started while a.kvf is still open.
         BeginKvfWrite((f + "/b.kvf").c_str(), 4, 4, 30.0, 1, 90);
       },
       "kvf動画書き込みは複数同時には実行できません。"},
  };
  // EXPECT_EXIT runs each case in a fresh child process and requires exit code 255.
  for (const WriterFailure& failure : failures) {
    EXPECT_EXIT(
        {
          BecomeFatalErrorChild();
          failure.steps(folder.Path());
        },
        testing::ExitedWithCode(255), failure.message)
        << failure.name;
  }
  // The second movie was refused before its file was made.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/b.kvf"));
}

TEST(KvfHeaderTest, ReaderTakesTheFieldsAtTheirOffsets) {
  TempDir folder;
  // magic and headerSize keep KvfBytes's defaults, which the plain case expects to encode as a
  // 28-byte header.
  KvfBytes movie;
  movie.width = 640;
  movie.height = 480;
  movie.fps = 29.97;
  movie.frameCount = 7;
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t offset;
    bool ok;
    uint32_t headerSize;
  };
  KvfBytes longHeader = movie;
  // Accepted and reported as 32, so the reader takes the stored size rather than insisting on 28.
  longHeader.headerSize = 32;
  KvfBytes badMagic = movie;
  // Only the last magic byte differs, which shows that all four bytes are checked.
  badMagic.magic = "kvf1";
  std::string plain = EncodeKvf(movie);
  // The member case puts 1000 filler bytes before the header and reads at offset 1000, so the
  // offset counts from the file's start. The cut case leaves 27 of the 28 header bytes.
  std::vector<Case> cases = {
      {"plain", plain, 0, true, 28},
      {"long header", EncodeKvf(longHeader), 0, true, 32},
      {"member", std::string(1000, 'x') + plain, 1000, true, 28},
      {"last magic byte", EncodeKvf(badMagic), 0, false, 0},
      {"empty", "", 0, false, 0},
      {"three bytes", "kvf", 0, false, 0},
      {"cut inside the header", plain.substr(0, 27), 0, false, 0},
      {"member past the end", plain, 1000, false, 0},
  };
  for (const Case& c : cases) {
    std::string path = folder.Path() + "/h.kvf";
    folder.Write("h.kvf", c.bytes);
    FILE* stream = std::fopen(path.c_str(), "rb");
    KvfHeader header{};
    EXPECT_EQ(ReadKvfHeader(stream, c.offset, &header), c.ok) << c.name;
    // For failing cases only the return value is specified, not what is left in the header.
    if (!c.ok) continue;
    EXPECT_EQ(header.headerSize, c.headerSize) << c.name;
    EXPECT_EQ(header.width, 640);
    EXPECT_EQ(header.height, 480);
    EXPECT_EQ(header.fps, 29.97);
    EXPECT_EQ(header.frameCount, 7);
  }
}

}  // namespace
