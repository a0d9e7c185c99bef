// What the real program sends to the audio device, captured through SDL's disk driver and
// compared sample by sample with what vorbisfile decodes from the same file. The driver
// writes at real-time pace, so every case is kept to a second or two of sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/ogg_writer.h"

namespace {

constexpr int kDeviceRate = 48000;  // the device's rate: files at it play unresampled
constexpr size_t kDeviceBufferFrames = 1024;
constexpr float kCentre = 0.70710678f;
// Well under one step of a 16-bit sample, so only rounding in the mix is forgiven.
constexpr float kTolerance = 1e-6f;

struct Segment {
  int start;   // first frame of the decoded stream
  int length;  // frames; 0 or less counts back from the stream's end
  int times = 1;
};

enum class Check {
  kExact,    // from its first sound on, the output is the segments, in order
  kReplay,   // the same, except that it starts again from the beginning once
  kEndTime,  // the marker sound follows the sound one buffer after its start
};

struct CaptureCase {
  const char* name;
  int channels;
  int rate;
  int frames;
  std::vector<std::string> comments;
  // How each channel of the file reaches the left and the right side.
  std::vector<float> left;
  std::vector<float> right;
  // Plays 'a.ogg' (and 'marker.ogg'); the wait and the exit follow.
  std::string script;
  std::vector<Segment> segments;
  Check check = Check::kExact;
};

void PrintTo(const CaptureCase& c, std::ostream* out) { *out << c.name; }

const std::vector<float> kMonoSides = {1};
const std::vector<float> kLeftOfTwo = {1, 0};
const std::vector<float> kRightOfTwo = {0, 1};

// Stereo frames, interleaved, as the device receives them.
using Frames = std::vector<float>;

Frames ReadCapture(const std::string& bytes) {
  Frames samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// The segments of the decoded stream, each frame mixed down to the two sides.
Frames Expected(const CaptureCase& c, const std::vector<int16_t>& decoded) {
  const int length = static_cast<int>(decoded.size()) / c.channels;
  Frames out;
  for (const Segment& s : c.segments) {
    int frames = s.length > 0 ? s.length : length - s.start + s.length;
    for (int n = 0; n < s.times; ++n) {
      for (int f = s.start; f < s.start + frames; ++f) {
        float l = 0, r = 0;
        for (int ch = 0; ch < c.channels; ++ch) {
          float x = decoded.at(static_cast<size_t>(f) * c.channels + ch) * (1.0f / 32768.0f);
          l += x * c.left[ch];
          r += x * c.right[ch];
        }
        // The device takes full scale at most: a louder sum clips there.
        out.push_back(std::clamp(l, -1.0f, 1.0f));
        out.push_back(std::clamp(r, -1.0f, 1.0f));
      }
    }
  }
  return out;
}

size_t FirstSoundFrom(const Frames& frames, size_t from) {
  for (size_t f = from; 2 * f + 1 < frames.size(); ++f) {
    if (frames[2 * f] != 0.0f || frames[2 * f + 1] != 0.0f) return f;
  }
  return std::string::npos;
}

bool Silent(const Frames& frames, size_t f) {
  return frames[2 * f] == 0.0f && frames[2 * f + 1] == 0.0f;
}

// A device starved by a busy machine plays silence to the end of its current buffer, and the
// mix goes on unchanged after it: such a gap is none of the program's output. Returns the
// frame after the gap at `at`, or `at` when there is none.
size_t AfterStarvation(const Frames& capture, size_t at) {
  size_t end = at;
  while (2 * end + 1 < capture.size() && Silent(capture, end)) ++end;
  return end > at && end % kDeviceBufferFrames == 0 ? end : at;
}

// Frames from `at` of the capture against those from `from` of `expected`: the index (from
// `from`) of the first that differs, or npos when all of them agree; `end` receives where the
// capture stood at that point.
size_t FirstDifference(const Frames& capture, size_t at, const Frames& expected, size_t from,
                       size_t* end = nullptr) {
  size_t c = at;
  for (size_t i = from; 2 * i + 1 < expected.size(); ++i, ++c) {
    if (2 * c + 1 >= capture.size()) return i;
    auto differs = [&] {
      return std::fabs(capture[2 * c] - expected[2 * i]) > kTolerance ||
             std::fabs(capture[2 * c + 1] - expected[2 * i + 1]) > kTolerance;
    };
    if (differs()) c = AfterStarvation(capture, c);
    if (2 * c + 1 >= capture.size() || differs()) {
      if (end != nullptr) *end = c;
      return i;
    }
  }
  return std::string::npos;
}

std::string Script(const CaptureCase& c, size_t expectedFrames) {
  // Long enough for the device to have taken every frame compared, whatever it lags behind.
  size_t waitMs = expectedFrames * 1000 / kDeviceRate + 600;
  return "s = Sound.new\ns.load('a.ogg')\n" + c.script + "Game.sleep(" + std::to_string(waitMs) +
         ")\nexit(0)\n";
}

class SoundCapture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(SoundCapture, OutputMatchesTheDecodedSource) {
  const CaptureCase& c = GetParam();
  GameFolder game;
  game.Write("data/a.ogg",
             EncodeOgg(TestSignal(c.frames, c.channels), c.channels, c.rate, c.comments));
  game.Write("data/marker.ogg", EncodeOgg(TestSignal(4800, 2, 7), 2, kDeviceRate));
  std::vector<int16_t> decoded = DecodeWhole(game.PathOf("data/a.ogg"));
  ASSERT_FALSE(decoded.empty());
  Frames expected = Expected(c, decoded);
  game.Write("data/root.rb", Script(c, expected.size() / 2));

  RunOptions options;
  options.env = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + game.PathOf("capture.raw")};
  GameRun run = game.Run(options);
  ASSERT_EQ(run.status, 0);
  for (const auto& box : run.boxes) ADD_FAILURE() << box.dump();
  Frames capture = ReadCapture(game.Read("capture.raw"));

  size_t start = FirstSoundFrom(capture, 0);
  ASSERT_NE(start, std::string::npos) << "nothing was heard";
  if (c.check == Check::kEndTime) {
    // The sound lasts half a second; its first buffer, 11000 frames at 8 kHz, lasts 1.375 s.
    const size_t buffer = size_t{11000} * kDeviceRate / c.rate;
    size_t marker = FirstSoundFrom(capture, start + kDeviceRate * 6 / 10);
    ASSERT_NE(marker, std::string::npos) << "the marker was never heard";
    EXPECT_GE(marker - start, buffer - kDeviceRate / 100);
    EXPECT_LT(marker - start, buffer + kDeviceRate / 2);
    return;
  }
  size_t first = FirstSoundFrom(expected, 0);
  size_t again = 0;
  size_t difference = FirstDifference(capture, start, expected, first, &again);
  if (c.check == Check::kReplay) {
    ASSERT_NE(difference, std::string::npos) << "the second play never started again";
    EXPECT_EQ(FirstDifference(capture, again, expected, 0), std::string::npos)
        << "after the second play, from frame " << again << " of the capture";
  } else {
    EXPECT_EQ(difference, std::string::npos)
        << "frame " << difference << " of " << expected.size() / 2 << " differs";
  }
}

// Stereo, at the device's rate.
CaptureCase Stereo(const char* name, int frames, std::vector<std::string> comments,
                   std::string script, std::vector<Segment> segments, Check check = Check::kExact) {
  return {name,        2,      kDeviceRate,         frames, std::move(comments), kLeftOfTwo,
          kRightOfTwo, script, std::move(segments), check};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundCapture,
    ::testing::Values(
        Stereo("LongLoop", 30000, {"LOOPSTART=8000", "LOOPLENGTH=14000"}, "s.play(true)\n",
               {{0, 22000}, {8000, 14000, 3}}),
        Stereo("LoopOf500Frames", 4000, {"LOOPSTART=1000", "LOOPLENGTH=500"}, "s.play(true)\n",
               {{0, 1500}, {1000, 500, 60}}),
        Stereo("LoopOf1Frame", 4000, {"LOOPSTART=1000", "LOOPLENGTH=1"}, "s.play(true)\n",
               {{0, 1001}, {1000, 1, 20000}}),
        // Mix passes are 480 frames: a loop of 2450 frames makes a restart on a loop boundary,
        // which could not be told from going on, unlikely.
        Stereo("ReplayOfALoopingSound", 2450, {}, "s.play(true)\nGame.sleep(130)\ns.play(true)\n",
               {{0, 2450, 14}}, Check::kReplay),
        CaptureCase{"HalfASecondAt8kHzEndsWithItsFirstBuffer",
                    1,
                    8000,
                    4000,
                    {},
                    kMonoSides,
                    kMonoSides,
                    "m = Sound.new\nm.load('marker.ogg')\ns.play(false)\nt = Game.gettimer\n"
                    "until !s.isplaying\n"
                    "  raise 'never ended' if Game.gettimer - t > 10000\n"
                    "  Game.sleep(2)\n"
                    "end\n"
                    "m.play(false)\n",
                    {{0, 0}},
                    Check::kEndTime},
        CaptureCase{"SixChannelsMixedDown",
                    6,
                    kDeviceRate,
                    6000,
                    {},
                    {1, kCentre, 0, 1, 0, 0},  // FL, C, FR, RL, RR, LFE
                    {0, kCentre, 1, 0, 1, 0},
                    "s.play(false)\n",
                    {{0, 0}}},
        Stereo("NegativeFadeInStartsAtFullVolume", 12000, {}, "s.play(false, true, -5)\n",
               {{0, 0}}),
        Stereo("LoopEndBeyondTheStream", 8000, {"LOOPSTART=1000", "LOOPLENGTH=2147483647"},
               "s.play(true)\n", {{0, 0}, {1000, 0, 3}})),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

}  // namespace
