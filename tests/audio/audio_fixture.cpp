/*
 * Runs the audio engine with no device clock. StartEngine initialises COM, switches XAudio2 to
 * manual rendering and creates gXAudio2 and gMasteringVoice. Render then mixes exactly the frames
 * a test asks for. TearDown destroys the engine before uninitialising COM.
 */
#include "audio_fixture.h"

#include <cmath>

#include "audio/audio_engine.h"
#include "platform/win32/com.h"
#include "platform/xaudio2/test_hooks.h"
#include "support/ogg_writer.h"

void ManualAudio::StartEngine(int channels, int rate) {
  channels_ = channels;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  XAudio2UseManualRendering(true);
  ASSERT_EQ(CoCreateInstance(CLSID_XAudio2, nullptr, CLSCTX_INPROC_SERVER, IID_IXAudio2,
                             reinterpret_cast<void**>(&gXAudio2)),
            S_OK);
  ASSERT_EQ(gXAudio2->Initialize(0, XAUDIO2_DEFAULT_PROCESSOR), S_OK);
  ASSERT_EQ(gXAudio2->CreateMasteringVoice(&gMasteringVoice, channels, rate), S_OK);
}

void ManualAudio::TearDown() {
  DestroyMasteringVoice();
  ReleaseAudioEngine();
  CoUninitialize();
}

std::vector<int16_t> ManualAudio::Render(int frames, int channel) {
  // The mix is interleaved floats with channels_ per frame, so frame f of channel c sits at
  // f·channels_ + c.
  std::vector<float> mix(static_cast<size_t>(frames) * channels_);
  EXPECT_EQ(XAudio2RenderManually(gXAudio2, mix.data(), frames), S_OK);
  std::vector<int16_t> out(frames);
  for (int f = 0; f < frames; ++f) {
    // Scaling by 32768 and rounding turns a float of 0.5 into 16384.
    out[f] = static_cast<int16_t>(
        std::lround(mix[static_cast<size_t>(f) * channels_ + channel] * 32768.0f));
  }
  return out;
}

std::string ManualAudio::WriteOgg(const std::string& name, const std::vector<int16_t>& samples,
                                  int channels, int rate,
                                  const std::vector<std::string>& comments) {
  folder_.Write(name, EncodeOgg(samples, channels, rate, comments));
  // The returned path joins the folder and the name with a forward slash.
  return folder_.Path() + "/" + name;
}

std::vector<int16_t> ChannelOf(const std::vector<int16_t>& samples, int channels, int channel) {
  std::vector<int16_t> out;
  // With two channels, {L0, R0, L1, R1} gives {R0, R1} for channel 1.
  for (size_t i = channel; i < samples.size(); i += channels) out.push_back(samples[i]);
  return out;
}
