/*
 * Creates and tears down the process's XAudio2 engine and mastering voice, kept in two globals
 * that sounds read.
 */
#include "audio/audio_engine.h"

#include "host/fatal.h"
#include "host/shutdown.h"
#include "platform/win32/com.h"

IXAudio2* gXAudio2 = nullptr;
IXAudio2MasteringVoice* gMasteringVoice = nullptr;

void InitAudio() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // Recorded for shutdown, whatever CoInitializeEx returned.
  gStartup.comInitialized = true;

  IXAudio2* engine = nullptr;
  if (FAILED(CoCreateInstance(CLSID_XAudio2, nullptr, CLSCTX_INPROC_SERVER, IID_IXAudio2,
                              reinterpret_cast<void**>(&engine)))) {
    FatalError("XAudio2を初期化出来ません。");
  }
  if (FAILED(engine->Initialize(0, XAUDIO2_DEFAULT_PROCESSOR))) {
    // Released here because gXAudio2 is not yet set, and ReleaseAudioEngine skips a null engine.
    engine->Release();
    FatalError("XAudio2を初期化出来ません。");
  }
  gXAudio2 = engine;

  if (FAILED(gXAudio2->CreateMasteringVoice(&gMasteringVoice, 0, 0, 0, 0, nullptr))) {
    FatalError("XAudio マスタリングボイスを作成できません。サウンドデバイスに問題があるようです。");
  }
}

void DestroyMasteringVoice() {
  if (gMasteringVoice == nullptr) return;
  gMasteringVoice->DestroyVoice();
  // Nulled so a second call does nothing.
  gMasteringVoice = nullptr;
}

void ReleaseAudioEngine() {
  if (gXAudio2 == nullptr) return;
  gXAudio2->Release();
  gXAudio2 = nullptr;
}
