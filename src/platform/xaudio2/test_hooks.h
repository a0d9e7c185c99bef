// For tests: an engine that renders only when asked, on the asking thread, with no device
// and no callback thread of its own.
#pragma once

#include "platform/xaudio2.h"

// Applies to mastering voices created afterwards (default 2 channels at 44100 Hz).
void XAudio2UseManualRendering(bool manual);

// Renders `frames` frames of the mix (interleaved floats at the mastering voice's format)
// into `out`, running the voice callbacks on the calling thread.
HRESULT XAudio2RenderManually(IXAudio2* engine, float* out, UINT32 frames);
