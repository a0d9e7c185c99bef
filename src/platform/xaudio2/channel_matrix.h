// How a voice's channels are spread over the mix's channels.
#pragma once

#include <cstddef>
#include <vector>

// Gains indexed [source channel * outputChannels + output channel]. One source channel feeds
// every output channel at full level; equal counts map channel to channel. Otherwise the
// source's channels are taken in the order of the Ogg Vorbis streams the engine plays and
// mixed down to stereo: front and rear channels to their own side at full level, centres to
// both sides at -3 dB, the LFE channel left out. The gains are not scaled down, so the mix
// clips only where the sum of its inputs does. A stereo down-mix reaches a mono output at
// half level from each side, and the first two channels of a wider one.
std::vector<float> MakeChannelMatrix(int sourceChannels, int outputChannels);
