// Fades of a sound's volume on their own threads. Waits are bounded; no timing is asserted.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/fade_clock.h"
#include "audio/sound_object.h"
#include "audio_fixture.h"
#include "support/ogg_writer.h"

namespace {

template <class Condition>
bool WaitFor(Condition condition) {
  // WaitFor polls every 2 ms and gives up after 10 s. A condition that never comes true then fails
  // the test instead of hanging it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class VolumeFaderTest : public ManualAudio {
 protected:
  void SetUp() override {
    StartEngine(2, 11025);
    // Built by append: GCC 12 at -O3 wrongly reports overlapping copies (-Wrestrict) when a
    // String is assigned or prefixed with a literal.
    name_ = std::string("|").append(WriteOgg("s.ogg", TestSignal(3000, 1), 1, 11025));
  }

  void Load(SoundObject& sound, float volume) {
    sound.Load(name_.c_str());
    sound.SetVolume(volume);
  }

  static float VoiceVolume(SoundObject& sound) {
    // -1 matches none of the volumes the tests wait for.
    float v = -1;
    sound.stream.voice->GetVolume(&v);
    return v;
  }

  std::string name_;
};

TEST_F(VolumeFaderTest, AFadeInRisesInStepsToTheVolume) {
  // The test runs with 0 ms, an immediate fade, and with 200 ms, a threaded fade.
  for (int32_t ms : {0, 200}) {
    SCOPED_TRACE(ms);
    SoundObject sound;
    Load(sound, 0.5f);
    sound.Play(false, true, ms);
    std::vector<float> seen;
    EXPECT_TRUE(WaitFor([&] {
      seen.push_back(VoiceVolume(sound));
      return seen.back() == 0.5f;
    }));
    // Every volume read along the way is non-negative and no lower than the one before it.
    for (size_t i = 1; i < seen.size(); ++i) {
      EXPECT_LE(seen[i - 1], seen[i]);
      EXPECT_GE(seen[i], 0.0f);
    }
  }
}

TEST_F(VolumeFaderTest, AFadeOutEndsByReleasingTheVoice) {
  for (int32_t ms : {0, 100}) {
    SCOPED_TRACE(ms);
    SoundObject sound;
    Load(sound, 1.0f);
    sound.Play(true, false, 0);
    sound.FadeOut(ms);
    EXPECT_TRUE(WaitFor([&] { return !sound.IsPlaying(); }));
    // Joining before the check means the fade thread has finished releasing the voice.
    sound.fader.Join();
    EXPECT_EQ(sound.stream.voice, nullptr);
  }
}

TEST_F(VolumeFaderTest, FadesOfZeroOrLessActBeforeTheCallReturns) {
  // Zero, negative and the most negative duration all take the immediate path. No fade thread is
  // made, and the volume or stop applies at once.
  for (int32_t ms : {0, -5, INT32_MIN}) {
    SCOPED_TRACE(ms);
    SoundObject sound;
    Load(sound, 0.5f);
    sound.Play(false, true, ms);
    EXPECT_EQ(sound.fader.thread, nullptr);
    EXPECT_EQ(VoiceVolume(sound), 0.5f);
    EXPECT_TRUE(sound.IsPlaying());
    sound.FadeOut(ms);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(sound.stream.voice, nullptr);
  }
}

TEST_F(VolumeFaderTest, AFadeOutReplacedByAnImmediateOneReleasesTheVoice) {
  SoundObject sound;
  Load(sound, 1.0f);
  sound.Play(true, false, 0);
  sound.FadeOut(100000);
  // An immediate fade-out that replaces a long one leaves no fade thread behind.
  sound.FadeOut(0);
  EXPECT_EQ(sound.fader.thread, nullptr);
  EXPECT_FALSE(sound.IsPlaying());
}

TEST(FadeClock, CountsOnPastTheTimersWrap) {
  // The clock extends a 32-bit timer across its wrap. After 0xFFFFFFF0, the reading 0x10 is taken
  // as having passed the wrap and becomes 0x100000010. Reading the same value again gives the same
  // time.
  FadeClock clock(0xFFFFFF00u);
  EXPECT_EQ(clock.Now(0xFFFFFFF0u), 0xFFFFFFF0);
  EXPECT_EQ(clock.Now(0x10u), 0x100000010);
  EXPECT_EQ(clock.Now(0x20u), 0x100000020);
  EXPECT_EQ(clock.Now(0x20u), 0x100000020);
}

TEST_F(VolumeFaderTest, ASecondFadeOutStartsAgainFromTheFullVolume) {
  SoundObject sound;
  Load(sound, 0.8f);
  sound.Play(true, false, 0);
  sound.FadeOut(3000);
  ASSERT_TRUE(WaitFor([&] { return VoiceVolume(sound) < 0.6f; }));
  sound.FadeOut(5000);
  // The new fade's target is the sound's set volume of 0.8, not the partly faded value. The voice
  // then climbs back above 0.7 before fading out.
  EXPECT_EQ(sound.fader.targetVolume, 0.8f);
  EXPECT_TRUE(WaitFor([&] { return VoiceVolume(sound) > 0.7f; }));
  // Stop ends the running fade and releases the voice before it returns.
  sound.Stop();
  EXPECT_EQ(sound.fader.thread, nullptr);
  EXPECT_EQ(sound.stream.voice, nullptr);
  EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(VolumeFaderTest, AVolumeSetDuringAFadeInIsOverriddenByIt) {
  SoundObject sound;
  Load(sound, 0.5f);
  sound.Play(false, true, 150);
  sound.SetVolume(2.0f);
  EXPECT_TRUE(WaitFor([&] { return VoiceVolume(sound) == 0.5f; }));
  // The stored volume keeps 2.0, but the fade-in still ends at 0.5, the target it took at Play.
  EXPECT_EQ(sound.volume, 2.0f);
}

TEST_F(VolumeFaderTest, DestroyingASoundJoinsItsFadeFirst) {
  auto* sound = new SoundObject;
  Load(*sound, 1.0f);
  sound->Play(true, false, 0);
  // The fade is given 100000 ms, so the delete below only returns if destroying the sound joins
  // the fade thread while it is still running.
  sound->FadeOut(100000);
  EXPECT_NE(sound->fader.thread, nullptr);
  delete sound;
}

}  // namespace
