// Streaming Ogg files through a voice, buffer by buffer, with and without loop points.
#include <gtest/gtest.h>

#include "audio/ogg_streaming.h"
#include "audio_fixture.h"
#include "support/ogg_writer.h"

namespace {

// The case for one channel further down expects chunkBytes 22000, which is 11000 frames of two
// bytes each.
constexpr int kRate = 11025;  // mono buffers hold 11000 frames

// A Segment is one run of the expected output. It is either decoded frames copied from `start` or
// silence, and it is repeated `times` times.
struct Segment {
  int start;   // first frame of the decoded stream; -1 for silence
  int length;  // frames
  int times = 1;
};

std::vector<int16_t> Expected(const std::vector<int16_t>& decoded,
                              const std::vector<Segment>& segments) {
  std::vector<int16_t> out;
  for (const Segment& s : segments) {
    for (int n = 0; n < s.times; ++n) {
      // decoded.at throws when a segment runs past the decoded stream, so a wrong case fails the
      // test instead of reading out of bounds.
      for (int i = 0; i < s.length; ++i) out.push_back(s.start < 0 ? 0 : decoded.at(s.start + i));
    }
  }
  return out;
}

class OggStreamingTest : public ManualAudio {
 protected:
  void SetUp() override { StartEngine(2, kRate); }

  // A mono stream of `frames` frames; `decoded_` holds what vorbisfile makes of it.
  std::string MakeStream(int frames, const std::vector<std::string>& comments = {}) {
    std::string path = WriteOgg("s.ogg", TestSignal(frames, 1), 1, kRate, comments);
    // Expected output is built from vorbisfile's decoding of the file, not from the test signal.
    // The encoding is lossy, so only the decoded samples can be compared sample for sample.
    decoded_ = DecodeWhole(path);
    return path;
  }

  void Open(OggStreaming& stream, const std::string& path) {
    // The window starts at byte 0 and spans the whole written file.
    stream.Open(path.c_str(), 0, static_cast<uint32_t>(folder_.Read("s.ogg").size()));
  }

  std::vector<int16_t> decoded_;
};

TEST_F(OggStreamingTest, PlaysAsTheLoopPointsSay) {
  const int L = 30000;
  // In "1 s to 3 s, looped" the first 33075 frames run up to the loop end (11025 + 22050). After
  // that the section from 11025 is heard twice more, and then 1000 frames of a third pass, so
  // 78175 frames are rendered. The last segment only sets how much is rendered and checked.
  struct Case {
    const char* what;
    int frames;
    std::vector<std::string> comments;
    bool loop;
    std::vector<Segment> segments;  // before the stream's actual length is known: -2 = L
  } cases[] = {
      {"no comments, once", L, {}, false, {{0, -2}, {-1, 15000}}},
      {"no comments, looped", L, {}, true, {{0, -2}, {0, -2}, {0, 5000}}},
      {"1 s to 3 s, looped",
       44100,
       {"LOOPSTART=11025", "LOOPLENGTH=22050"},
       true,
       {{0, 33075}, {11025, 22050}, {11025, 22050}, {11025, 1000}}},
      {"1 s to 3 s, once",
       44100,
       {"LOOPSTART=11025", "LOOPLENGTH=22050"},
       false,
       {{0, 33075}, {-1, 20000}}},
      {"loop end on a buffer boundary",
       L,
       {"LOOPSTART=5000", "LOOPLENGTH=17000"},
       true,
       {{0, 22000}, {5000, 17000}, {5000, 17000}}},
      {"section shorter than the rest of a buffer",
       L,
       {"LOOPSTART=1000", "LOOPLENGTH=500"},
       true,
       {{0, 1500}, {1000, 500, 70}}},
      {"section of one frame",
       L,
       {"LOOPSTART=1000", "LOOPLENGTH=1"},
       true,
       {{0, 1001}, {1000, 1, 30000}}},
      {"section of 3001 frames, across buffers",
       L,
       {"LOOPSTART=20000", "LOOPLENGTH=3001"},
       true,
       {{0, 23001}, {20000, 3001, 8}}},
      {"loop end beyond the int32 range",
       L,
       {"LOOPSTART=1000", "LOOPLENGTH=2147483647"},
       true,
       {{0, -2}, {1000, -1000, 2}}},
      {"loop length beyond 32 bits", L, {"LOOPLENGTH=4294967297"}, true, {{0, -2, 2}}},
      {"loop start only",
       L,
       {"LOOPSTART=20000"},
       true,
       {{0, -2}, {20000, -20000}, {20000, -20000}}},
      {"loop length only", L, {"LOOPLENGTH=7000"}, true, {{0, 7000}, {0, 7000}, {0, 7000}}},
      {"loop end in the first buffer, once",
       L,
       {"LOOPLENGTH=7000"},
       false,
       {{0, 7000}, {-1, 16000}}},
      {"loop start beyond the end", L, {"LOOPSTART=100000"}, true, {{0, -2}, {-1, 30000}}},
      {"negative loop start", L, {"LOOPSTART=-5", "LOOPLENGTH=100"}, true, {{0, 95}, {-1, 30000}}},
      {"lower-case key", L, {"loopstart=1000"}, true, {{0, -2}, {0, -2}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = MakeStream(c.frames, c.comments);
    const int length = static_cast<int>(decoded_.size());
    for (Segment& s : c.segments) {
      // A length of -2 stands for the whole decoded stream.
      if (s.length == -2) s.length = length;
      // Any other negative length counts back from the stream's length. For example {20000,
      // -20000} becomes length - 20000 frames, which runs from frame 20000 to the end.
      if (s.length < 0 && s.length != -2) s.length += length;
    }
    OggStreaming stream;
    Open(stream, path);
    stream.StartPlayback(1.0f, c.loop);
    std::vector<int16_t> expected = Expected(decoded_, c.segments);
    // Render plays exactly as many frames as the expected output holds, so output past the last
    // segment is not checked.
    std::vector<int16_t> played = Render(static_cast<int>(expected.size()));
    ASSERT_EQ(played.size(), expected.size());
    int firstDifference = -1;
    // Only the first differing index is kept, so a failure reports one number instead of two long
    // sample vectors.
    for (size_t i = 0; i < played.size() && firstDifference < 0; ++i) {
      if (played[i] != expected[i]) firstDifference = static_cast<int>(i);
    }
    EXPECT_EQ(firstDifference, -1);
    // The voice should still be playing only for a looped case whose last segment is sound. Looped
    // cases that end in silence, such as a negative loop start or a loop start past the end, must
    // have stopped.
    EXPECT_EQ(stream.playing.load(), c.loop && c.segments.back().start >= 0);
  }
}

TEST_F(OggStreamingTest, StopsExactlyWhenTheSilentBufferAfterTheLastSamplesStarts) {
  struct Case {
    int frames;
    int playedFrames;  // up to the start of the silent buffer
  } cases[] = {
      {25000, 33000},  // three buffers of sound
      {4000, 11000},   // sound in the first buffer only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    OggStreaming stream;
    Open(stream, MakeStream(c.frames));
    stream.StartPlayback(1.0f, false);
    // Up to that frame the stream has already reached its end but still counts as playing.
    Render(c.playedFrames);
    EXPECT_TRUE(stream.playing);
    EXPECT_TRUE(stream.ended);
    // One more frame starts the silent buffer, and playback stops then. Exactly one tail buffer is
    // left queued on the voice and in `buffers`.
    Render(1);
    EXPECT_FALSE(stream.playing);
    EXPECT_EQ(stream.tailCount, 1);
    XAUDIO2_VOICE_STATE state{};
    stream.voice->GetState(&state);
    EXPECT_EQ(state.BuffersQueued, 1u);
    EXPECT_EQ(stream.buffers.size(), 1u);
  }
}

TEST_F(OggStreamingTest, PlayingAgainStartsFromTheBeginning) {
  OggStreaming stream;
  Open(stream, MakeStream(12000));
  stream.StartPlayback(1.0f, false);
  Render(30000);
  EXPECT_FALSE(stream.playing);
  stream.StartPlayback(1.0f, false);
  EXPECT_TRUE(stream.playing);
  std::vector<int16_t> again = Render(12000);
  EXPECT_EQ(again, std::vector<int16_t>(decoded_.begin(), decoded_.begin() + 12000));
}

TEST_F(OggStreamingTest, ALoopingStreamPlayedAgainLoopsWithoutAGap) {
  OggStreaming stream;
  Open(stream, MakeStream(2400));
  stream.StartPlayback(1.0f, true);
  // 3000 frames take the 2400-frame stream once through and partway into its second pass before
  // playback is started again.
  Render(3000);
  stream.StartPlayback(1.0f, true);
  std::vector<int16_t> again = Render(3 * 2400);
  // Restarting goes back to frame 0, and each loop follows the last with no silence between, so
  // three whole copies are heard.
  EXPECT_EQ(again, Expected(decoded_, {{0, 2400, 3}}));
}

TEST_F(OggStreamingTest, BuffersHoldWholeFramesOfEveryChannelCount) {
  struct Case {
    int channels;
    int chunkBytes;
  } cases[] = {{1, 22000}, {2, 22000}, {3, 21996}, {6, 21996}, {8, 22000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    std::string path = WriteOgg("c.ogg", TestSignal(3000, c.channels), c.channels, kRate);
    OggStreaming stream;
    stream.Open(path.c_str(), 0, static_cast<uint32_t>(folder_.Read("c.ogg").size()));
    EXPECT_EQ(stream.format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(stream.format.nChannels, c.channels);
    EXPECT_EQ(stream.format.nSamplesPerSec, static_cast<DWORD>(kRate));
    EXPECT_EQ(stream.format.nBlockAlign, c.channels * 2);
    EXPECT_EQ(stream.format.nAvgBytesPerSec, static_cast<DWORD>(c.channels * 2 * kRate));
    EXPECT_EQ(stream.format.wBitsPerSample, 16);
    EXPECT_EQ(stream.format.cbSize, 18);
    EXPECT_EQ(stream.chunkBytes, c.chunkBytes);
    ASSERT_EQ(stream.buffers.size(), 1u);
    EXPECT_EQ(stream.buffers.front().size(), static_cast<size_t>(c.chunkBytes));
    ASSERT_NE(stream.voice, nullptr);
    XAUDIO2_VOICE_STATE state{};
    stream.voice->GetState(&state);
    EXPECT_EQ(state.BuffersQueued, 0u);  // the first buffer waits for the owner's start
  }
}

TEST_F(OggStreamingTest, AStreamInsideALargerFileIsReadWithinItsWindow) {
  std::string ogg = EncodeOgg(TestSignal(15000, 1), 1, kRate);
  folder_.Write("s.ogg", ogg);
  decoded_ = DecodeWhole(folder_.Path() + "/s.ogg");
  // 777 filler bytes come before the stream and other bytes follow it. The window given to Open
  // has to skip the first and stop short of the second.
  std::string before(777, 'x'), after = "OggS trailing bytes that are no stream";
  folder_.Write("pack.rvk", before + ogg + after);
  OggStreaming stream;
  std::string path = folder_.Path() + "/pack.rvk";
  stream.Open(path.c_str(), 777, static_cast<uint32_t>(ogg.size()));
  stream.StartPlayback(1.0f, false);
  std::vector<int16_t> played = Render(static_cast<int>(decoded_.size()) + 100);
  EXPECT_EQ(std::vector<int16_t>(played.begin(), played.begin() + decoded_.size()), decoded_);
  // The 100 frames rendered past the stream's end must be silence, so nothing after the window is
  // played.
  EXPECT_EQ(std::vector<int16_t>(played.end() - 100, played.end()), std::vector<int16_t>(100, 0));
}

TEST_F(OggStreamingTest, ReleasingTheVoiceClearsFlagsAndLoopPointsAndKeepsTheBuffers) {
  OggStreaming stream;
  Open(stream, MakeStream(20000, {"LOOPSTART=10", "LOOPLENGTH=20"}));
  EXPECT_EQ(stream.loopStart, 10);
  EXPECT_EQ(stream.loopLength, 20);
  stream.StartPlayback(0.5f, true);
  // The loop points are read from the LOOPSTART and LOOPLENGTH comments, and releasing the voice
  // resets them to 0 along with the flags.
  Render(100);
  stream.ReleaseVoice();
  EXPECT_EQ(stream.voice, nullptr);
  EXPECT_FALSE(stream.playing);
  EXPECT_FALSE(stream.loop);
  EXPECT_EQ(stream.loopStart, 0);
  EXPECT_EQ(stream.loopLength, 0);
  EXPECT_FALSE(stream.buffers.empty());
  stream.StartPlayback(1.0f, false);  // no voice: nothing happens
  EXPECT_FALSE(stream.playing);
}

}  // namespace
