#include "platform/xaudio2/channel_matrix.h"

#include <array>

namespace {

struct Side {
  float left;
  float right;
};

constexpr float kCentre = 0.70710678f;  // -3 dB
constexpr Side kLeft{1.0f, 0.0f};
constexpr Side kRight{0.0f, 1.0f};
constexpr Side kMiddle{kCentre, kCentre};
constexpr Side kNowhere{0.0f, 0.0f};  // the LFE channel
constexpr int kMaxLaidOut = 8;

// Where each channel of a Vorbis stream of 1 to 8 channels stands.
const std::array<Side, kMaxLaidOut>& LayoutOf(int channels) {
  static const std::array<std::array<Side, kMaxLaidOut>, kMaxLaidOut + 1> kLayouts = {{
      {},
      {},  // mono feeds every output channel at full level
      {kLeft, kRight},
      {kLeft, kMiddle, kRight},                                          // L, C, R
      {kLeft, kRight, kLeft, kRight},                                    // FL, FR, RL, RR
      {kLeft, kMiddle, kRight, kLeft, kRight},                           // FL, C, FR, RL, RR
      {kLeft, kMiddle, kRight, kLeft, kRight, kNowhere},                 // ... LFE
      {kLeft, kMiddle, kRight, kLeft, kRight, kMiddle, kNowhere},        // ... SL, SR, RC, LFE
      {kLeft, kMiddle, kRight, kLeft, kRight, kLeft, kRight, kNowhere},  // ... RL, RR, LFE
  }};
  return kLayouts[channels];
}

// Beyond eight channels the order says nothing: channels alternate between the sides.
Side SideOf(int channel, int channels) {
  if (channels <= kMaxLaidOut) return LayoutOf(channels)[channel];
  return channel % 2 == 0 ? kLeft : kRight;
}

}  // namespace

std::vector<float> MakeChannelMatrix(int sourceChannels, int outputChannels) {
  std::vector<float> gains(static_cast<size_t>(sourceChannels) * outputChannels, 0.0f);
  auto gain = [&](int s, int o) -> float& {
    return gains[static_cast<size_t>(s) * outputChannels + o];
  };
  for (int s = 0; s < sourceChannels; ++s) {
    if (sourceChannels == 1) {
      for (int o = 0; o < outputChannels; ++o) gain(s, o) = 1.0f;
    } else if (sourceChannels == outputChannels) {
      gain(s, s) = 1.0f;
    } else if (outputChannels == 1) {
      Side side = SideOf(s, sourceChannels);
      gain(s, 0) = (side.left + side.right) * 0.5f;
    } else {
      Side side = SideOf(s, sourceChannels);
      gain(s, 0) = side.left;
      gain(s, 1) = side.right;
    }
  }
  return gains;
}
