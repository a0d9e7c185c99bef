// The decoder thread and its hand-over slot, read through plain memory instead of a texture.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "graphics/fatal_child.h"
#include "movie/kvf_movie.h"
#include "platform/win32/timer.h"
#include "support/image_files.h"
#include "support/kvf_files.h"
#include "support/temp_dir.h"

namespace {

// Polls (bounded) until the condition holds.
template <typename Condition>
bool WaitFor(Condition condition) {
  for (int i = 0; i < 5000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

struct Movie {
  TempDir folder;
  std::string path;
  explicit Movie(const std::string& bytes) : path(folder.Path() + "/m.kvf") {
    folder.Write("m.kvf", bytes);
  }
};

// Pixels of the movie's size, each 0xAARRGGBB, filled with a mark nothing decoded has.
struct Target {
  int width, height;
  std::vector<uint32_t> pixels;
  Target(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0x01020304) {}
  uint8_t* Bits() { return reinterpret_cast<uint8_t*>(pixels.data()); }
  int32_t Pitch() const { return width * 4; }
};

TEST(KvfMovieTest, OpenAcceptsPlayableHeadersOnly) {
  KvfBytes good = GreyKvf(8, 4, 30.0, {1});
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t offset;
    bool opens;
    int32_t width;
  };
  auto with = [&](auto change) {
    KvfBytes movie = good;
    change(movie);
    return EncodeKvf(movie);
  };
  std::vector<Case> cases = {
      {"plain", EncodeKvf(good), 0, true, 8},
      {"member", "archive bytes" + EncodeKvf(good), 13, true, 8},
      {"not kvf", "\x89PNG\r\n\x1A\n and more bytes than a header", 0, false, 0},
      {"zero width", with([](KvfBytes& m) { m.width = 0; }), 0, false, 0},
      {"negative height", with([](KvfBytes& m) { m.height = -4; }), 0, false, 0},
      {"too wide", with([](KvfBytes& m) { m.width = 65501; }), 0, false, 0},
      {"zero fps", with([](KvfBytes& m) { m.fps = 0; }), 0, false, 0},
      {"nan fps", with([](KvfBytes& m) { m.fps = std::nan(""); }), 0, false, 0},
      {"negative count", with([](KvfBytes& m) { m.frameCount = -1; }), 0, false, 0},
  };
  for (const Case& c : cases) {
    Movie file(c.bytes);
    KvfMovie movie;
    EXPECT_EQ(movie.Open(file.path.c_str(), c.offset), c.opens) << c.name;
    EXPECT_EQ(movie.width, c.width) << c.name;
    EXPECT_EQ(movie.decoder != nullptr, c.opens) << c.name;
  }
  KvfMovie missing;
  EXPECT_FALSE(missing.Open("/nonexistent/m.kvf", 0));
}

TEST(KvfMovieTest, FramesArriveInOrderAndTheLastOneEndsThePlayback) {
  Movie file(EncodeKvf(GreyKvf(16, 8, 5.0, {0x20, 0x60, 0xA0, 0xE0})));
  KvfMovie movie;
  ASSERT_TRUE(movie.Open(file.path.c_str(), 0));
  EXPECT_FALSE(movie.IsPlaying());
  movie.Start(false, false);
  Target target(16, 8);
  std::vector<int> seen;
  ASSERT_TRUE(WaitFor([&] {
    if (movie.IsFrameReady()) {
      movie.CopyFrameOpaque(target.Bits(), target.Pitch());
      int grey = target.pixels[0] & 0xFF;
      if (seen.empty() || std::abs(seen.back() - grey) > 8) seen.push_back(grey);
    }
    return !movie.IsPlaying();
  }));
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_NEAR(seen.back(), 0xE0, 3);

  // Played again from the first frame.
  movie.Start(false, false);
  EXPECT_TRUE(movie.IsPlaying());
  ASSERT_TRUE(WaitFor([&] { return movie.IsFrameReady() || !movie.IsPlaying(); }));
  movie.Stop();
  EXPECT_FALSE(movie.IsPlaying());
  EXPECT_EQ(movie.decoder, nullptr);
  EXPECT_EQ(movie.width, 16);
  movie.Stop();
}

TEST(KvfMovieTest, TheLastFrameOfAnEndedRunCanStillBeTaken) {
  Movie file(EncodeKvf(GreyKvf(8, 4, 30.0, {0x90})));
  KvfMovie movie;
  ASSERT_TRUE(movie.Open(file.path.c_str(), 0));
  movie.Start(false, false);
  ASSERT_TRUE(WaitFor([&] { return !movie.IsPlaying(); }));
  ASSERT_TRUE(movie.IsFrameReady());
  Target target(8, 4);
  movie.CopyFrameOpaque(target.Bits(), target.Pitch());
  EXPECT_NEAR(static_cast<int>(target.pixels[0] & 0xFF), 0x90, 3);
  EXPECT_FALSE(movie.IsFrameReady());
  movie.Stop();
}

TEST(KvfMovieTest, OpaqueAndAlphaCopiesPlaceTheBytes) {
  // An alpha frame: colour (0x12, 0x34, 0x56) on the left, grey 0x80 on the right.
  const int w = 16, h = 8;
  std::vector<uint8_t> samples;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < 2 * w; ++x) {
      if (x < w) {
        samples.insert(samples.end(), {0x12, 0x34, 0x56});
      } else {
        samples.insert(samples.end(), {0x80, 0x80, 0x80});
      }
    }
  }
  KvfBytes bytes;
  bytes.width = 2 * w;
  bytes.height = h;
  bytes.fps = 2.0;
  // One frame: the second of a movie follows the first at once, so a copy taken as the first
  // one shows could be followed by another frame where the test wants the slot found empty.
  // The only frame stays available once the playback has ended.
  bytes.frameCount = 1;
  bytes.frames = {EncodeJpeg(samples, 2 * w, h, 3, 100, false)};
  Movie file(EncodeKvf(bytes));
  for (bool alpha : {false, true}) {
    KvfMovie movie;
    ASSERT_TRUE(movie.Open(file.path.c_str(), 0));
    movie.Start(false, alpha);
    ASSERT_TRUE(WaitFor([&] { return movie.IsFrameReady(); }));
    Target target(2 * w, h);
    if (alpha) {
      movie.CopyFrameWithAlpha(target.Bits(), target.Pitch());
    } else {
      movie.CopyFrameOpaque(target.Bits(), target.Pitch());
    }
    uint32_t pixel = target.pixels[4 * 2 * w + 3];
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 0x56, 2);
    EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), 0x34, 2);
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 0x12, 2);
    if (alpha) {
      EXPECT_NEAR(static_cast<int>(pixel >> 24), 0x80, 2);
      // The right half of the destination is never written.
      EXPECT_EQ(target.pixels[4 * 2 * w + w + 1], 0x01020304u);
    } else {
      EXPECT_EQ(pixel >> 24, 0xFFu);
      EXPECT_NEAR(static_cast<int>(target.pixels[4 * 2 * w + w + 1] & 0xFF), 0x80, 2);
    }
    // The frame was taken: the slot is empty until the next one.
    EXPECT_FALSE(movie.IsFrameReady());
  }
}

TEST(KvfMovieTest, LoopingGoesOnUntilStoppedAndPlayOnlyChangesFlags) {
  Movie file(EncodeKvf(GreyKvf(8, 8, 200.0, {10, 200})));
  KvfMovie movie;
  ASSERT_TRUE(movie.Open(file.path.c_str(), 0));
  movie.Start(false, false);
  movie.Start(true, false);  // the running playback now loops
  int frames = 0;
  ASSERT_TRUE(WaitFor([&] {
    if (movie.IsFrameReady()) {
      Target target(8, 8);
      movie.CopyFrameOpaque(target.Bits(), target.Pitch());
      ++frames;
    }
    return frames >= 6 || !movie.IsPlaying();
  }));
  EXPECT_TRUE(movie.IsPlaying());
  movie.Stop();
  EXPECT_FALSE(movie.IsPlaying());
}

TEST(KvfMovieTest, DamagedFilesEndThePlaybackWithoutWritingOutsideTheFrame) {
  KvfBytes cut = GreyKvf(8, 8, 500.0, {50, 100});
  cut.frameCount = 5;  // the file ends after two of them
  std::string lying = EncodeKvf(GreyKvf(8, 8, 500.0, {50, 100}));
  lying.replace(28, 3, "\xFF\xFF\xFF");  // the first length now runs far past the end
  KvfBytes empty = GreyKvf(8, 8, 30.0, {});
  // Looping would go on for ever over a sound file: these end by themselves.
  for (const std::string& bytes :
       {EncodeKvf(cut), lying, EncodeKvf(empty), EncodeKvf(cut).substr(0, 30)}) {
    Movie file(bytes);
    KvfMovie movie;
    ASSERT_TRUE(movie.Open(file.path.c_str(), 0));
    movie.Start(true, false);
    Target target(8, 8);
    EXPECT_TRUE(WaitFor([&] {
      movie.CopyFrameOpaque(target.Bits(), target.Pitch());
      return !movie.IsPlaying();
    }));
  }
}

TEST(KvfMovieTest, FramesOfAnotherSizeShowTheirOverlap) {
  KvfBytes sizes = GreyKvf(8, 8, 5.0, {});
  sizes.frames = {SolidJpeg(40, 3, 100, 100, 100), SolidJpeg(2, 20, 200, 200, 200)};
  sizes.frameCount = 2;
  Movie file(EncodeKvf(sizes));
  KvfMovie movie;
  ASSERT_TRUE(movie.Open(file.path.c_str(), 0));
  movie.Start(false, false);
  Target target(8, 8);
  std::vector<uint32_t> last;
  ASSERT_TRUE(WaitFor([&] {
    if (movie.IsFrameReady()) {
      movie.CopyFrameOpaque(target.Bits(), target.Pitch());
      last = target.pixels;
    }
    return !movie.IsPlaying();
  }));
  ASSERT_FALSE(last.empty());
  // The last frame covers columns 0 and 1 of every row; the first one's rows 0 to 2 remain.
  EXPECT_NEAR(static_cast<int>(last[8 * 7 + 1] & 0xFF), 200, 3);
  EXPECT_NEAR(static_cast<int>(last[8 * 1 + 5] & 0xFF), 100, 3);
}

TEST(KvfMovieTest, AStopEndsTheLongPauseOfASlowMovie) {
  Movie file(EncodeKvf(GreyKvf(8, 8, 0.001, {1, 2, 3})));
  KvfMovie movie;
  ASSERT_TRUE(movie.Open(file.path.c_str(), 0));
  movie.Start(false, false);
  ASSERT_TRUE(WaitFor([&] { return movie.IsFrameReady(); }));
  movie.Stop();
  EXPECT_EQ(movie.thread, nullptr);
}

TEST(KvfMovieDeathTest, PlayingWithoutADecoderOrAnUndecodableFrameEndsTheProgram) {
  EXPECT_EXIT(
      {
        BecomeFatalErrorChild();
        KvfMovie movie;
        movie.Start(false, false);
      },
      testing::ExitedWithCode(255), "デコーダが初期化されずに再生されました。");
  KvfBytes bad = GreyKvf(8, 8, 30.0, {1});
  bad.frames[0] = "not a jpeg at all";
  Movie file(EncodeKvf(bad));
  EXPECT_EXIT(
      {
        BecomeFatalErrorChild();
        KvfMovie movie;
        movie.Open(file.path.c_str(), 0);
        movie.Start(false, false);
        // The decoder thread hands its error to this thread, which takes it while it sleeps.
        Sleep(5000);
      },
      testing::ExitedWithCode(255), "画像ファイルを読み込めませんでした.*m.kvf");
}

}  // namespace
