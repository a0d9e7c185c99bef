// An engine that renders only when a test asks, installed as the program's gXAudio2, and
// helpers to make small Ogg files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

class ManualAudio : public ::testing::Test {
 protected:
  // The mix: `channels` channels at `rate` Hz.
  void StartEngine(int channels, int rate);
  void TearDown() override;

  // The next `frames` frames of the mix, one channel, as 16-bit samples.
  std::vector<int16_t> Render(int frames, int channel = 0);

  // Writes an Ogg file into the test's folder; returns its path.
  std::string WriteOgg(const std::string& name, const std::vector<int16_t>& samples, int channels,
                       int rate, const std::vector<std::string>& comments = {});

  TempDir folder_;
  int channels_ = 2;
};

// Channel `channel` of interleaved samples.
std::vector<int16_t> ChannelOf(const std::vector<int16_t>& samples, int channels, int channel);
