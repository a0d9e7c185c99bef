// Small Ogg Vorbis files made by tests, and what vorbisfile decodes from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes interleaved 16-bit samples as one Ogg Vorbis stream with the given comments
// ("KEY=value"); returns the file's bytes.
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int sampleRate,
                      const std::vector<std::string>& comments = {});

// A deterministic, non-repeating test signal: `frames` frames of noise-like samples.
std::vector<int16_t> TestSignal(int frames, int channels, uint32_t seed = 1);

// Everything vorbisfile decodes from the file, interleaved.
std::vector<int16_t> DecodeWhole(const std::string& path);
