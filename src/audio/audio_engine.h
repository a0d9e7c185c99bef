// The process's one XAudio2 engine and mastering voice, into which every sound plays.
#pragma once

#include "platform/xaudio2.h"

extern IXAudio2* gXAudio2;
extern IXAudio2MasteringVoice* gMasteringVoice;

// Starts COM, the engine and the mastering voice; a failure is a fatal error.
void InitAudio();

// Shutdown steps, in this order, each only when its object exists.
void DestroyMasteringVoice();
void ReleaseAudioEngine();
