// Waiting out a lost device and resetting it with gPresentParams.
#pragma once

// Keeps the window's messages flowing meanwhile. Returns early when the player quits: then
// gRenderTarget and gStateBlock2D may stay null until the process ends.
void ResetDevice();
