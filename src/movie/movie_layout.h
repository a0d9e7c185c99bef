// Where the full-screen movie players put the picture, when they let a player skip, and how
// loud the system's player plays: the rules as pure functions.
#pragma once

#include <cstdint>

#include "graphics/screen_vertex.h"

// The game picture on the screen: the game size in a window, the letterboxed viewport
// centred on the display in full screen.
struct MovieScreen {
  bool fullscreen;
  int32_t screenWidth, screenHeight;
  int32_t displayWidth, displayHeight;
  int32_t viewportWidth, viewportHeight;
};

// The movie quad as a triangle strip: top-left, top-right, bottom-left, bottom-right.
// uMax and vMax are the movie's share of the texture's allocated size.
void MovieQuad(const MovieScreen& screen, float uMax, float vMax, ScreenVertex quad[4]);

struct VideoPlacement {
  int32_t left, top, width, height;
};
// The video window's rectangle in the game window's client coordinates.
VideoPlacement VideoWindowPlacement(const MovieScreen& screen);

// A volume factor (1.0 full) as hundredths of a decibel, truncated, from silence (-10000; NaN
// too) up to 0.
constexpr int32_t kSilentVolume = -10000;
int32_t DirectShowVolume(float volume);

// Whether the latest input update released one of the buttons that skip a movie.
bool SkipRequested();
