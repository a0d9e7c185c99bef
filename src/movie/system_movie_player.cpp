// Other movies through the system's player: a filter graph rendering the file from the
// "movie" folder beside the executable into a video window over the game picture.
#include <cstdio>

#include "host/app_paths.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "input/update_input.h"
#include "movie/movie_layout.h"
#include "movie/movie_player.h"
#include "platform/dshow.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/timer.h"
#include "platform/win32/window.h"
#include "window/device_state.h"
#include "window/frame.h"
#include "window/window_handle.h"
#include "window/window_state.h"

namespace {

void PlaceVideoWindow(IVideoWindow* video) {
  // The rectangle is in the game window's client coordinates and matches the area the KVF quad
  // covers.
  VideoPlacement placement = VideoWindowPlacement(CurrentMovieScreen());
  video->SetWindowPosition(placement.left, placement.top, placement.width, placement.height);
}

// Presents one black frame, so the display around the letterboxed video window shows black rather
// than the last game picture.
void DrawBlackFrame() {
  gDevice->BeginScene();
  gDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  gDevice->EndScene();
  gDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

// One pass's look at the graph's events: true when the movie is over.
bool MovieEnded(IMediaEvent* events) {
  LONG code = 0;
  LONG_PTR param1 = 0, param2 = 0;
  // GetEvent waits up to 10 ms. A timeout fails and counts as not ended, which also paces the
  // loop.
  if (FAILED(events->GetEvent(&code, &param1, &param2, 10))) return false;
  // Parameters are freed for every event taken, including those that do not end the movie.
  events->FreeEventParams(code, param1, param2);
  return code == EC_COMPLETE || code == EC_USERABORT || code == EC_ERRORABORT;
}

}  // namespace

void PlaySystemMovie(const char* name, bool skippable, float volume) {
  LONG level = DirectShowVolume(volume);
  char path[MAX_FULL_PATH];
  int length = std::snprintf(path, sizeof path, "%smovie\\%s", gExeDir, name);
  // A negative result, or one as long as the buffer, means snprintf failed or truncated, so a name
  // that does not fit is reported as not found.
  if (length < 0 || length >= static_cast<int>(sizeof path) || !PathExists(path)) {
    FatalError("ファイル\"%s\"が見つかりません。", FileNameForMessage(path).text);
  }
  // File-system names are UTF-8 here: converted as such, they come back unchanged.
  std::string nativePath = NativePath(path);
  WCHAR widePath[MAX_FULL_PATH];
  if (MultiByteToWideChar(CP_UTF8, 0, nativePath.c_str(), -1, widePath, MAX_FULL_PATH) == 0) {
    FatalError("ファイル\"%s\"が見つかりません。", FileNameForMessage(path).text);
  }

  IGraphBuilder* graph = nullptr;
  IMediaControl* control = nullptr;
  IMediaEvent* events = nullptr;
  IVideoWindow* video = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              reinterpret_cast<void**>(&graph)))) {
    FatalError("IGraphBuilderのインスタンス生成に失敗しました。");
  }
  if (FAILED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)))) {
    FatalError("IMeditControlのインスタンス取得に失敗しました。");
  }
  if (FAILED(graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)))) {
    FatalError("IMediaEventのインスタンス取得に失敗しました。");
  }
  if (FAILED(graph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&video)))) {
    FatalError("IVideoWindowのインスタンス取得に失敗しました。");
  }
  graph->RenderFile(widePath, nullptr);
  auto owner = reinterpret_cast<OAHWND>(gHwnd);
  // The video window becomes a child of the game window and drains its messages to it, so input
  // keeps reaching the game window during playback.
  video->put_WindowStyle(WS_CHILD);
  video->put_MessageDrain(owner);
  video->put_Owner(owner);
  video->put_WindowStyleEx(WS_EX_TOPMOST);
  video->put_WindowState(SW_SHOWNORMAL);
  video->put_Visible(OATRUE);
  video->SetWindowForeground(OATRUE);
  PlaceVideoWindow(video);
  control->Run();
  IBasicAudio* audio = nullptr;
  // The volume is applied only if the graph offers IBasicAudio; otherwise the graph's default
  // level stands.
  if (SUCCEEDED(control->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&audio)))) {
    audio->put_Volume(level);
    audio->Release();
  }
  // A graph that cannot play never runs: its failure ends the wait, and its error event the
  // playback.
  for (;;) {
    FILTER_STATE state = State_Stopped;
    // GetState waits up to 1 ms and returns a success code other than S_OK while the change of
    // state is still in progress, so the loop keeps asking until the graph runs or reports a
    // failure.
    HRESULT result = control->GetState(1, &state);
    if (FAILED(result) || (result == S_OK && state == State_Running)) break;
  }
  // mode remembers the screen mode the video window was last placed for.
  bool mode = gFullscreen;

  for (;;) {
    if (!HandleOneMessage()) break;
    UpdateInput();
    if (skippable && SkipRequested()) break;
    if (MovieEnded(events)) break;
    // A switch between window and full screen during playback moves the video window; entering
    // full screen also blacks out the margins around it.
    if (gFullscreen != mode) {
      mode = gFullscreen;
      PlaceVideoWindow(video);
      if (mode) DrawBlackFrame();
    }
    Sleep(16);
  }
  // The graph is stopped and its window hidden before the interfaces are released, so no video is
  // left over the game picture. BeginFrame then opens the script's next frame.
  control->Stop();
  video->put_Visible(OAFALSE);
  video->Release();
  graph->Release();
  control->Release();
  events->Release();
  BeginFrame();
}
