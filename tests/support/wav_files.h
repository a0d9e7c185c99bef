// WAV files for the system's player (GStreamer), and whether it can play them here.
#pragma once

#include <string>

// A mono 16-bit PCM WAV file of silence.
std::string SilentWav(int sampleRate, int frames);

// Whether the system's player can play a WAV file: playbin (base) and wavparse (good).
bool SystemPlaysWav();
