// The mixer as tables: what a pass renders from queued buffers, and the callbacks it makes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_engine.h"
#include "audio_fixture.h"
#include "platform/xaudio2/channel_matrix.h"
#include "platform/xaudio2/test_hooks.h"

namespace {

using namespace std::chrono_literals;

// In this format a frame is 2 bytes per channel, so stereo at 8000 Hz has 4-byte blocks and 32000
// bytes a second.
WAVEFORMATEX Pcm16(int channels, int rate) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(channels);
  f.nSamplesPerSec = static_cast<DWORD>(rate);
  f.nBlockAlign = static_cast<WORD>(channels * 2);
  f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
  f.wBitsPerSample = 16;
  f.cbSize = 0;
  return f;
}

// The buffer only points at the vector's data, so the vector must outlive the buffer's playback;
// AudioBytes counts 2 bytes per sample.
XAUDIO2_BUFFER BufferOf(const std::vector<int16_t>& samples, void* context = nullptr,
                        UINT32 flags = 0) {
  XAUDIO2_BUFFER b{};
  b.Flags = flags;
  b.AudioBytes = static_cast<UINT32>(samples.size() * 2);
  b.pAudioData = reinterpret_cast<const BYTE*>(samples.data());
  b.pContext = context;
  return b;
}

// Records every callback as a word; can stop its voice when a given buffer starts.
class Recorder : public IXAudio2VoiceCallback {
 public:
  // Each callback appends one word, so a test can compare the whole sequence from one mix call at
  // once.
  void OnVoiceProcessingPassStart(UINT32) override { events.push_back("pass"); }
  void OnVoiceProcessingPassEnd() override { events.push_back("/pass"); }
  void OnStreamEnd() override { events.push_back("stream-end"); }
  void OnBufferStart(void* context) override {
    events.push_back("start " + Name(context));
    // Stopping from inside the callback halts the voice at the start of a chosen buffer; the
    // context is matched by address.
    if (context == stopAt) voice->Stop(0);
  }
  void OnBufferEnd(void* context) override { events.push_back("end " + Name(context)); }
  void OnLoopEnd(void*) override { events.push_back("loop-end"); }
  void OnVoiceError(void*, HRESULT) override { events.push_back("error"); }

  // Contexts are the C strings kA and kB, so a context's name is its own text.
  static std::string Name(void* context) { return static_cast<const char*>(context); }

  std::vector<std::string> events;
  IXAudio2SourceVoice* voice = nullptr;
  void* stopAt = nullptr;
};

// Two one-letter strings serve as buffer contexts: matched by address, named by their text.
char kA[] = "A", kB[] = "B";

class MixerTest : public ManualAudio {
 protected:
  // Every test in this fixture mixes stereo at 8000 Hz, so each mixed frame is two floats.
  void SetUp() override { StartEngine(2, 8000); }

  IXAudio2SourceVoice* Voice(int channels = 1, int rate = 8000,
                             IXAudio2VoiceCallback* callback = nullptr) {
    WAVEFORMATEX format = Pcm16(channels, rate);
    IXAudio2SourceVoice* voice = nullptr;
    EXPECT_EQ(gXAudio2->CreateSourceVoice(&voice, &format, 0, 2.0f, callback), S_OK);
    return voice;
  }

  // Returns the rendered frames interleaved, left then right.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    EXPECT_EQ(XAudio2RenderManually(gXAudio2, out.data(), frames), S_OK);
    return out;
  }
};

// Each case sets a voice volume and a master volume, and the mix must equal sample/32768 times
// both. So 16384 at volumes 0.5 and 1 gives 0.25, and a volume of -1 inverts the sign.
TEST_F(MixerTest, VolumesScaleTheSamples) {
  const std::vector<int16_t> samples = {16384, -8192, 4096, 32767};
  struct Case {
    float voiceVolume, masterVolume;
  } cases[] = {{1.0f, 1.0f}, {0.5f, 1.0f},  {2.0f, 1.0f},
               {0.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.voiceVolume << " " << c.masterVolume);
    // A fresh voice per case keeps each case's four frames independent of the last case.
    IXAudio2SourceVoice* voice = Voice();
    XAUDIO2_BUFFER b = BufferOf(samples);
    ASSERT_EQ(voice->SubmitSourceBuffer(&b), S_OK);
    ASSERT_EQ(voice->SetVolume(c.voiceVolume), S_OK);
    ASSERT_EQ(gMasteringVoice->SetVolume(c.masterVolume), S_OK);
    voice->Start();
    std::vector<float> out = Mix(4);
    for (int f = 0; f < 4; ++f) {
      float expected = samples[f] / 32768.0f * c.voiceVolume * c.masterVolume;
      EXPECT_FLOAT_EQ(out[2 * f], expected);  // mono reaches both channels at full level
      EXPECT_FLOAT_EQ(out[2 * f + 1], expected);
    }
    voice->DestroyVoice();
  }
}

// Huge, NaN and infinite volumes are refused and leave the voice at its starting volume of 1.
TEST_F(MixerTest, VolumesOutsideTheRangeAreRefused) {
  IXAudio2SourceVoice* voice = Voice();
  for (float v : {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(),
                  std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(voice->SetVolume(v), XAUDIO2_E_INVALID_CALL) << v;
  }
  float now = 0;
  voice->GetVolume(&now);
  EXPECT_EQ(now, 1.0f);
  voice->DestroyVoice();
}

TEST_F(MixerTest, TwoVoicesAddUp) {
  std::vector<int16_t> stereo = {1000, 2000, 3000, 4000};  // L, R pairs
  std::vector<int16_t> mono = {100, -200, 300, -400};
  IXAudio2SourceVoice* a = Voice(2);
  IXAudio2SourceVoice* b = Voice(1);
  XAUDIO2_BUFFER ba = BufferOf(stereo), bb = BufferOf(mono);
  a->SubmitSourceBuffer(&ba);
  b->SubmitSourceBuffer(&bb);
  a->Start();
  b->Start();
  std::vector<float> out = Mix(4);
  // Frames 0 and 1 come from both voices; the stereo voice has only two frames.
  const float twoVoices[] = {1000 + 100, 2000 + 100, 3000 - 200, 4000 - 200, 300, 300, -400, -400};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i] * 32768.0f, twoVoices[i]) << i;
  a->DestroyVoice();
  b->DestroyVoice();
}

// Two buffers, the second marked end of stream, must play back to back, with their callbacks in
// order inside each mix call's pass.
TEST_F(MixerTest, BuffersPlayInOrderWithTheirCallbacks) {
  Recorder recorder;
  IXAudio2SourceVoice* voice = Voice(1, 8000, &recorder);
  std::vector<int16_t> first = {1, 2, 3}, second = {4, 5};
  XAUDIO2_BUFFER a = BufferOf(first, kA), b = BufferOf(second, kB, XAUDIO2_END_OF_STREAM);
  voice->SubmitSourceBuffer(&a);
  voice->SubmitSourceBuffer(&b);
  Mix(2);
  EXPECT_TRUE(recorder.events.empty());  // not started: nothing plays, nothing is called
  voice->Start();
  // Four frames take all three of A and the first of B, so A ends and B starts within this pass.
  std::vector<float> out = Mix(4);
  const int16_t expected[] = {1, 2, 3, 4};
  for (int f = 0; f < 4; ++f) EXPECT_FLOAT_EQ(out[2 * f] * 32768.0f, expected[f]);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"pass", "start A", "end A", "start B", "/pass"}));
  recorder.events.clear();
  // B's last sample is followed by silence, and B's end and the stream's end both come in this
  // pass.
  out = Mix(3);
  EXPECT_FLOAT_EQ(out[0] * 32768.0f, 5);
  EXPECT_EQ(out[2], 0.0f);  // the queue ran dry: silence
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"pass", "end B", "stream-end", "/pass"}));
  XAUDIO2_VOICE_STATE state{};
  voice->GetState(&state);
  EXPECT_EQ(state.BuffersQueued, 0u);
  // Five samples were played in all: three from A and two from B.
  EXPECT_EQ(state.SamplesPlayed, 5u);
  voice->DestroyVoice();
}

// A voice stopped from B's OnBufferStart halts before B's first frame, with B still queued as its
// current buffer. A new Start then plays B from its beginning.
TEST_F(MixerTest, AStopFromABufferStartHaltsTheVoiceThereAndAStartGoesOn) {
  Recorder recorder;
  IXAudio2SourceVoice* voice = Voice(1, 8000, &recorder);
  recorder.voice = voice;
  recorder.stopAt = kB;
  std::vector<int16_t> first = {7, 8}, second = {9, 10};
  XAUDIO2_BUFFER a = BufferOf(first, kA), b = BufferOf(second, kB);
  voice->SubmitSourceBuffer(&a);
  voice->SubmitSourceBuffer(&b);
  voice->Start();
  std::vector<float> out = Mix(4);
  // Frames 0 and 1 are A's 7 and 8; frame 2, where B would begin, is silent.
  EXPECT_FLOAT_EQ(out[2] * 32768.0f, 8);
  EXPECT_EQ(out[4], 0.0f);
  XAUDIO2_VOICE_STATE state{};
  voice->GetState(&state);
  EXPECT_EQ(state.BuffersQueued, 1u);
  EXPECT_EQ(state.pCurrentBufferContext, kB);
  // Cleared so that nothing stops the voice again.
  recorder.stopAt = nullptr;
  voice->Start();
  out = Mix(2);
  EXPECT_FLOAT_EQ(out[0] * 32768.0f, 9);
  EXPECT_FLOAT_EQ(out[2] * 32768.0f, 10);
  voice->DestroyVoice();
}

// A 4000 Hz voice in the 8000 Hz mix spans two mix frames per source frame, so every other frame
// falls halfway between neighbours.
TEST_F(MixerTest, AnotherRateIsInterpolated) {
  IXAudio2SourceVoice* voice = Voice(1, 4000);  // half the mix's rate
  std::vector<int16_t> ramp = {0, 1000, 2000, 3000};
  XAUDIO2_BUFFER b = BufferOf(ramp);
  voice->SubmitSourceBuffer(&b);
  voice->Start();
  std::vector<float> out = Mix(8);
  // One source frame behind: 0 while the first frame comes in, then halfway points.
  const float expected[] = {0, 0, 0, 500, 1000, 1500, 2000, 2500};
  for (int f = 0; f < 8; ++f) EXPECT_FLOAT_EQ(out[2 * f] * 32768.0f, expected[f]) << f;
  voice->DestroyVoice();
}

TEST_F(MixerTest, InvalidCallsAreRefused) {
  IXAudio2SourceVoice* voice = Voice(2);
  std::vector<int16_t> samples(8);
  // Each case spoils one field of an otherwise valid buffer; in "half a frame", 2 bytes is half of
  // this stereo voice's 4-byte frame.
  struct Case {
    const char* what;
    void (*change)(XAUDIO2_BUFFER&);
  } cases[] = {
      {"no bytes", [](XAUDIO2_BUFFER& b) { b.AudioBytes = 0; }},
      {"half a frame", [](XAUDIO2_BUFFER& b) { b.AudioBytes = 2; }},
      {"no data", [](XAUDIO2_BUFFER& b) { b.pAudioData = nullptr; }},
      {"a play range", [](XAUDIO2_BUFFER& b) { b.PlayBegin = 1; }},
      {"a loop", [](XAUDIO2_BUFFER& b) { b.LoopCount = 1; }},
      {"unknown flags", [](XAUDIO2_BUFFER& b) { b.Flags = 1; }},
  };
  for (const Case& c : cases) {
    XAUDIO2_BUFFER b = BufferOf(samples);
    c.change(b);
    EXPECT_EQ(voice->SubmitSourceBuffer(&b), XAUDIO2_E_INVALID_CALL) << c.what;
  }
  XAUDIO2_BUFFER b = BufferOf(samples);
  // The same buffer is queued XAUDIO2_MAX_QUEUED_BUFFERS times, so one more submit must be refused
  // as a full queue.
  for (UINT32 i = 0; i < XAUDIO2_MAX_QUEUED_BUFFERS; ++i) {
    ASSERT_EQ(voice->SubmitSourceBuffer(&b), S_OK);
  }
  EXPECT_EQ(voice->SubmitSourceBuffer(&b), XAUDIO2_E_INVALID_CALL) << "a full queue";
  voice->DestroyVoice();

  // Each format breaks one rule of a valid 16-bit PCM format: the bit depth, a channel count of 0
  // or 65, a rate of 999 or 200001 Hz, or a tag other than PCM.
  struct FormatCase {
    const char* what;
    WAVEFORMATEX format;
  } formats[] = {
      {"8-bit",
       [] {
         auto f = Pcm16(1, 8000);
         f.wBitsPerSample = 8;
         return f;
       }()},
      {"no channels", Pcm16(0, 8000)},
      {"too many channels", Pcm16(65, 8000)},
      {"too slow", Pcm16(1, 999)},
      {"too fast", Pcm16(1, 200001)},
      {"not PCM",
       [] {
         auto f = Pcm16(1, 8000);
         f.wFormatTag = 3;
         return f;
       }()},
  };
  for (const FormatCase& c : formats) {
    IXAudio2SourceVoice* bad = nullptr;
    EXPECT_EQ(gXAudio2->CreateSourceVoice(&bad, &c.format), XAUDIO2_E_INVALID_CALL) << c.what;
    // A refused creation must leave the out pointer null.
    EXPECT_EQ(bad, nullptr) << c.what;
  }
}

// Holds the callback thread inside OnBufferStart until the test lets it go.
class BlockingCallback final : public Recorder {
 public:
  void OnBufferStart(void*) override {
    entered = true;
    // The wait is bounded at 10000 one-millisecond sleeps, about 10 s, after which the callback
    // leaves anyway.
    for (int i = 0; i < 10000 && !release; ++i) std::this_thread::sleep_for(1ms);
    // leftAt takes the next tick of the shared counter, which the destroying thread also ticks
    // once DestroyVoice returns.
    leftAt = ++clock;
  }
  std::atomic<bool> entered{false}, release{false};
  std::atomic<int> clock{0};
  int leftAt = 0;
};

// The render thread is held inside OnBufferStart while another thread destroys the voice. A leftAt
// below destroyedAt shows that DestroyVoice returned only after the callback had left.
TEST_F(MixerTest, DestroyVoiceWaitsForTheVoicesRunningCallback) {
  BlockingCallback callback;
  IXAudio2SourceVoice* voice = Voice(1, 8000, &callback);
  std::vector<int16_t> samples = {1, 2};
  XAUDIO2_BUFFER b = BufferOf(samples, kA);
  voice->SubmitSourceBuffer(&b);
  voice->Start();
  // Mix runs on its own thread because the callback runs inside it and blocks until released.
  std::thread render([&] { Mix(4); });
  for (int i = 0; i < 10000 && !callback.entered; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(callback.entered);
  int destroyedAt = 0;
  std::thread destroy([&] {
    voice->DestroyVoice();
    destroyedAt = ++callback.clock;
  });
  callback.release = true;
  destroy.join();
  render.join();
  EXPECT_LT(callback.leftAt, destroyedAt);
}

// Each row lists, for every input channel in turn, its gain into each output channel. With three
// inputs, left goes (1, 0), centre (c, c) and right (0, 1). The sixth of six channels gets 0 on
// both sides, and a mix down to one channel halves the side channels.
TEST(ChannelMatrix, MixesVorbisChannelOrdersDownToStereo) {
  const float c = 0.70710678f;  // a centre channel, -3 dB on each side
  struct Case {
    int in, out;
    std::vector<float> gains;
  } cases[] = {
      {1, 2, {1, 1}},
      {2, 2, {1, 0, 0, 1}},
      {2, 1, {0.5f, 0.5f}},
      {3, 2, {1, 0, c, c, 0, 1}},
      {4, 2, {1, 0, 0, 1, 1, 0, 0, 1}},
      {5, 2, {1, 0, c, c, 0, 1, 1, 0, 0, 1}},
      {6, 2, {1, 0, c, c, 0, 1, 1, 0, 0, 1, 0, 0}},
      {7, 2, {1, 0, c, c, 0, 1, 1, 0, 0, 1, c, c, 0, 0}},
      {8, 2, {1, 0, c, c, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0}},
      {6, 1, {0.5f, c, 0.5f, 0.5f, 0.5f, 0}},
      {6, 6, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
              0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& k : cases) {
    // The whole gain vector must match exactly, float for float.
    EXPECT_EQ(MakeChannelMatrix(k.in, k.out), k.gains) << k.in << " to " << k.out;
  }
}

}  // namespace
