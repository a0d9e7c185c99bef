// The XAudio2 2.7 subset the program uses: one engine, one mastering voice, 16-bit PCM source
// voices fed with queued buffers, and the voice callback interface. Our own mixer stands
// behind it; output goes to the system's audio device, or to a silent clock at real-time
// pace when there is none.
#pragma once

#include <cstdint>

#include "platform/win32/com.h"
#include "platform/win32/types.h"

using UINT32 = uint32_t;
using UINT64 = uint64_t;

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};

using XAUDIO2_PROCESSOR = UINT32;
constexpr XAUDIO2_PROCESSOR XAUDIO2_DEFAULT_PROCESSOR = 0x00000001;

constexpr UINT32 XAUDIO2_COMMIT_NOW = 0;
constexpr UINT32 XAUDIO2_PLAY_TAILS = 0x20;
constexpr UINT32 XAUDIO2_END_OF_STREAM = 0x40;
constexpr UINT32 XAUDIO2_MAX_AUDIO_CHANNELS = 64;
constexpr UINT32 XAUDIO2_MIN_SAMPLE_RATE = 1000;
constexpr UINT32 XAUDIO2_MAX_SAMPLE_RATE = 200000;
constexpr UINT32 XAUDIO2_MAX_QUEUED_BUFFERS = 64;
constexpr HRESULT XAUDIO2_E_INVALID_CALL = static_cast<HRESULT>(0x88960001u);

struct XAUDIO2_BUFFER {
  UINT32 Flags;
  UINT32 AudioBytes;
  const BYTE* pAudioData;
  UINT32 PlayBegin;
  UINT32 PlayLength;
  UINT32 LoopBegin;
  UINT32 LoopLength;
  UINT32 LoopCount;
  void* pContext;
};

// Only compressed formats use this; it is accepted as null only.
struct XAUDIO2_BUFFER_WMA;
// Sends and effects are not part of the subset: every voice feeds the mastering voice.
struct XAUDIO2_VOICE_SENDS;
struct XAUDIO2_EFFECT_CHAIN;

struct XAUDIO2_VOICE_STATE {
  void* pCurrentBufferContext;
  UINT32 BuffersQueued;
  UINT64 SamplesPlayed;
};

// Called on the engine's one callback thread, never on the audio device's own thread.
class IXAudio2VoiceCallback {
 public:
  virtual void OnVoiceProcessingPassStart(UINT32 bytesRequired) = 0;
  virtual void OnVoiceProcessingPassEnd() = 0;
  virtual void OnStreamEnd() = 0;
  virtual void OnBufferStart(void* bufferContext) = 0;
  virtual void OnBufferEnd(void* bufferContext) = 0;
  virtual void OnLoopEnd(void* bufferContext) = 0;
  virtual void OnVoiceError(void* bufferContext, HRESULT error) = 0;

 protected:
  ~IXAudio2VoiceCallback() = default;
};

class IXAudio2Voice {
 public:
  virtual HRESULT SetVolume(float volume, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
  virtual void GetVolume(float* volume) = 0;
  // Once this returns, no callback of the voice runs any more.
  virtual void DestroyVoice() = 0;

 protected:
  ~IXAudio2Voice() = default;
};

class IXAudio2SourceVoice : public IXAudio2Voice {
 public:
  virtual HRESULT Start(UINT32 flags = 0, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
  virtual HRESULT Stop(UINT32 flags = 0, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
  // The data is not copied: it must stay valid until the buffer's OnBufferEnd. Whole buffers
  // only: PlayBegin, PlayLength and the loop members must be 0.
  virtual HRESULT SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer,
                                     const XAUDIO2_BUFFER_WMA* wmaBuffer = nullptr) = 0;
  virtual void GetState(XAUDIO2_VOICE_STATE* state) = 0;

 protected:
  ~IXAudio2SourceVoice() = default;
};

class IXAudio2MasteringVoice : public IXAudio2Voice {
 protected:
  ~IXAudio2MasteringVoice() = default;
};

class IXAudio2 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT Initialize(UINT32 flags = 0,
                             XAUDIO2_PROCESSOR processor = XAUDIO2_DEFAULT_PROCESSOR) = 0;
  // 16-bit PCM of 1 to 64 channels at 1000 to 200000 Hz; flags 0; no sends or effects.
  virtual HRESULT CreateSourceVoice(IXAudio2SourceVoice** voice, const WAVEFORMATEX* format,
                                    UINT32 flags = 0, float maxFrequencyRatio = 2.0f,
                                    IXAudio2VoiceCallback* callback = nullptr,
                                    const XAUDIO2_VOICE_SENDS* sendList = nullptr,
                                    const XAUDIO2_EFFECT_CHAIN* effectChain = nullptr) = 0;
  // 0 channels or rate: the device's own. One mastering voice at a time.
  virtual HRESULT CreateMasteringVoice(IXAudio2MasteringVoice** voice, UINT32 inputChannels = 0,
                                       UINT32 inputSampleRate = 0, UINT32 flags = 0,
                                       UINT32 deviceIndex = 0,
                                       const XAUDIO2_EFFECT_CHAIN* effectChain = nullptr) = 0;
  // Holds the mix still between two processing passes until StartEngine: no voice is rendered
  // and no callback runs meanwhile, so several voices can be changed as one step. The output
  // plays on from what was mixed ahead. Never called from a voice callback.
  virtual HRESULT StartEngine() = 0;
  virtual void StopEngine() = 0;

 protected:
  ~IXAudio2() = default;
};

// {5A508685-A254-4FBA-9B82-9A24B00306AF}
inline constexpr GUID CLSID_XAudio2 = {
    0x5A508685, 0xA254, 0x4FBA, {0x9B, 0x82, 0x9A, 0x24, 0xB0, 0x03, 0x06, 0xAF}};
// {8BCF1F58-9FE7-4583-8AC6-E2ADC465C8BB}
inline constexpr GUID IID_IXAudio2 = {
    0x8BCF1F58, 0x9FE7, 0x4583, {0x8A, 0xC6, 0xE2, 0xAD, 0xC4, 0x65, 0xC8, 0xBB}};

// The class factory behind CoCreateInstance(CLSID_XAudio2, ...).
HRESULT CreateXAudio2Object(REFIID iid, void** object);
