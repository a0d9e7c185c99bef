// The device's blend factors for the three blend modes, sent only when the mode changes.
#pragma once

#include <cstdint>

constexpr int32_t kBlendModeDefault = 0;
constexpr int32_t kBlendModeAdd = 100;
constexpr int32_t kBlendModeNega = 102;

// kBlendModeUnknown only forgets the cache; a mode that is none of the three is fatal.
void SetBlendMode(int32_t mode);
