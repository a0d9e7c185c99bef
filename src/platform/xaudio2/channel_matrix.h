// How a voice's channels are spread over the mix's channels.
#pragma once

#include <cstddef>
#include <vector>

// Gains indexed [source channel * outputChannels + output channel]. Equal counts map channel
// to channel; one source channel feeds every output channel at full level; otherwise source
// channel s goes to output channel s % outputChannels, scaled so that each output channel
// sums its sources at unity.
std::vector<float> MakeChannelMatrix(int sourceChannels, int outputChannels);
