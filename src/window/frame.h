// One frame's start and its copy to the screen.
#pragma once

// Starts a frame on the render target: cleared to black, the 2D state applied, the draw
// caches forgotten, the input advanced once. Does nothing once a reset cut short by a quit
// has left no render target.
void BeginFrame();
// Copies the render target into the back buffer: 1:1 in a window; in full screen, less a
// one-pixel border, stretched onto the letterboxed rectangle.
void BlitFrameToBackBuffer();
