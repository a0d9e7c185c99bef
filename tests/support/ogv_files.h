// Theora movies made with GStreamer's own test source and encoders, for the system player.
#pragma once

#include <cstdint>
#include <string>

// Writes an Ogg Theora movie showing one solid colour (0xRRGGBB) for `frames` frames at
// `framesPerSecond`; false when GStreamer or its encoders are missing or fail.
bool WriteSolidColourOgv(const std::string& path, uint32_t rgb, int width, int height, int frames,
                         int framesPerSecond);
