// The DirectShow subset the movie player calls: a filter graph that renders a file, runs,
// reports its end as events, and has a video window and an audio volume.
#pragma once

#include "platform/win32/com.h"
#include "platform/win32/types.h"

using OAHWND = intptr_t;
using OAEVENT = intptr_t;
using LONG_PTR = intptr_t;
using REFTIME = double;
constexpr LONG OATRUE = -1;
constexpr LONG OAFALSE = 0;

// Window styles the video window is given.
constexpr LONG WS_CHILD = 0x40000000;
constexpr LONG WS_EX_TOPMOST = 0x00000008;

constexpr LONG EC_COMPLETE = 1;
constexpr LONG EC_USERABORT = 2;
constexpr LONG EC_ERRORABORT = 3;

enum FILTER_STATE : int { State_Stopped = 0, State_Paused = 1, State_Running = 2 };
constexpr HRESULT VFW_S_STATE_INTERMEDIATE = 0x00040237;
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

struct IGraphBuilder : IUnknown {
  // Builds the graph that plays the file; the play list is not supported (null).
  virtual HRESULT RenderFile(LPCWSTR file, LPCWSTR playList) = 0;

 protected:
  ~IGraphBuilder() = default;
};

struct IMediaControl : IUnknown {
  virtual HRESULT Run() = 0;
  virtual HRESULT Stop() = 0;
  // S_OK with the state once it is reached, VFW_S_STATE_INTERMEDIATE while changing, and a
  // failure when the graph cannot play.
  virtual HRESULT GetState(LONG timeoutMs, FILTER_STATE* state) = 0;

 protected:
  ~IMediaControl() = default;
};

struct IMediaEvent : IUnknown {
  // E_ABORT when no event came within the time-out.
  virtual HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) = 0;
  virtual HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) = 0;

 protected:
  ~IMediaEvent() = default;
};

struct IVideoWindow : IUnknown {
  virtual HRESULT put_WindowStyle(LONG style) = 0;
  virtual HRESULT put_WindowStyleEx(LONG style) = 0;
  virtual HRESULT put_MessageDrain(OAHWND drain) = 0;
  virtual HRESULT put_Owner(OAHWND owner) = 0;
  virtual HRESULT put_WindowState(LONG state) = 0;
  virtual HRESULT put_Visible(LONG visible) = 0;
  virtual HRESULT SetWindowForeground(LONG focus) = 0;
  virtual HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) = 0;

 protected:
  ~IVideoWindow() = default;
};

struct IBasicAudio : IUnknown {
  // Hundredths of a decibel, -10000 (silence) to 0 (full).
  virtual HRESULT put_Volume(LONG volume) = 0;

 protected:
  ~IBasicAudio() = default;
};

// Our own identifiers for the class and its interfaces.
inline constexpr GUID CLSID_FilterGraph = {
    0x4A1C0E51, 0x6D2B, 0x4E8F, {0x9A, 0x10, 0x5B, 0x31, 0x7C, 0x60, 0x0F, 0x01}};
inline constexpr GUID IID_IGraphBuilder = {
    0x4A1C0E51, 0x6D2B, 0x4E8F, {0x9A, 0x10, 0x5B, 0x31, 0x7C, 0x60, 0x0F, 0x02}};
inline constexpr GUID IID_IMediaControl = {
    0x4A1C0E51, 0x6D2B, 0x4E8F, {0x9A, 0x10, 0x5B, 0x31, 0x7C, 0x60, 0x0F, 0x03}};
inline constexpr GUID IID_IMediaEvent = {
    0x4A1C0E51, 0x6D2B, 0x4E8F, {0x9A, 0x10, 0x5B, 0x31, 0x7C, 0x60, 0x0F, 0x04}};
inline constexpr GUID IID_IVideoWindow = {
    0x4A1C0E51, 0x6D2B, 0x4E8F, {0x9A, 0x10, 0x5B, 0x31, 0x7C, 0x60, 0x0F, 0x05}};
inline constexpr GUID IID_IBasicAudio = {
    0x4A1C0E51, 0x6D2B, 0x4E8F, {0x9A, 0x10, 0x5B, 0x31, 0x7C, 0x60, 0x0F, 0x06}};

// The class factory behind CoCreateInstance(CLSID_FilterGraph, ...).
HRESULT CreateFilterGraphObject(REFIID iid, void** object);
