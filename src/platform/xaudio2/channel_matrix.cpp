#include "platform/xaudio2/channel_matrix.h"

std::vector<float> MakeChannelMatrix(int sourceChannels, int outputChannels) {
  std::vector<float> gains(static_cast<size_t>(sourceChannels) * outputChannels, 0.0f);
  if (sourceChannels == 1) {
    for (int o = 0; o < outputChannels; ++o) gains[o] = 1.0f;
    return gains;
  }
  std::vector<int> feeds(outputChannels, 0);
  for (int s = 0; s < sourceChannels; ++s) ++feeds[s % outputChannels];
  for (int s = 0; s < sourceChannels; ++s) {
    int o = s % outputChannels;
    gains[static_cast<size_t>(s) * outputChannels + o] = 1.0f / static_cast<float>(feeds[o]);
  }
  return gains;
}
