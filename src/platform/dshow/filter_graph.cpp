// The filter graph over a GStreamer playbin: it plays whatever the system's plugins can
// decode. The pictures go to the graph's video window, which shows them inside the owner
// window (never in a window of GStreamer's own). Audio goes to the system's sink unless SDL's
// audio is the dummy driver, which means there is no device to play on.
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dshow.h"
#include "platform/dshow/video_window.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/quit_signals.h"

namespace {

// GStreamer's threads start with the signal mask of the thread that makes them, or of the
// thread that made that one: each call that may start some blocks the quit signals first.
bool InitGStreamer() {
  static const bool ready = [] {
    bool initialized = false;
    WithQuitSignalsBlocked([&] { initialized = gst_init_check(nullptr, nullptr, nullptr); });
    return initialized;
  }();
  return ready;
}

GstStateChangeReturn ChangeState(GstElement* element, GstState state) {
  GstStateChangeReturn result = GST_STATE_CHANGE_FAILURE;
  WithQuitSignalsBlocked([&] { result = gst_element_set_state(element, state); });
  return result;
}

bool HasAudioDevice() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver == nullptr || std::strcmp(driver, "dummy") != 0;
}

// A sink that takes data at the pace of the clock and shows or plays nothing.
GstElement* PacedFakeSink() {
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  if (sink) g_object_set(sink, "sync", TRUE, nullptr);
  return sink;
}

class FilterGraph final : public IGraphBuilder,
                          public IMediaControl,
                          public IMediaEvent,
                          public IVideoWindow,
                          public IBasicAudio {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    if (iid == IID_IGraphBuilder) *object = static_cast<IGraphBuilder*>(this);
    if (iid == IID_IMediaControl) *object = static_cast<IMediaControl*>(this);
    if (iid == IID_IMediaEvent) *object = static_cast<IMediaEvent*>(this);
    if (iid == IID_IVideoWindow) *object = static_cast<IVideoWindow*>(this);
    // Only a file with sound has an audio interface.
    if (iid == IID_IBasicAudio && HasAudio()) *object = static_cast<IBasicAudio*>(this);
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT RenderFile(LPCWSTR file, LPCWSTR) override {
    if (file == nullptr || playbin_ != nullptr) return E_INVALIDARG;
    std::string path = Utf16ToUtf8String(file);
    // The system's reader would wait for ever on a FIFO: only a regular file is handed on.
    if (FileLength(path.c_str()) < 0) {
      unplayable_ = true;
      return E_FAIL;
    }
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    playbin_ = gst_element_factory_make("playbin", nullptr);
    if (uri == nullptr || playbin_ == nullptr) {
      g_free(uri);
      return E_FAIL;
    }
    g_object_set(playbin_, "uri", uri, nullptr);
    g_free(uri);
    GstElement* videoSink = video_.Sink() ? video_.Sink() : PacedFakeSink();
    if (videoSink) g_object_set(playbin_, "video-sink", videoSink, nullptr);
    if (!HasAudioDevice()) g_object_set(playbin_, "audio-sink", PacedFakeSink(), nullptr);
    // Prerolling tells whether the file can be played at all, and what streams it has.
    ChangeState(playbin_, GST_STATE_PAUSED);
    GstState state;
    if (gst_element_get_state(playbin_, &state, nullptr, GST_CLOCK_TIME_NONE) ==
        GST_STATE_CHANGE_FAILURE) {
      return E_FAIL;
    }
    return S_OK;
  }

  HRESULT Run() override {
    if (playbin_ == nullptr) return E_FAIL;
    return ChangeState(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE ? E_FAIL : S_OK;
  }
  HRESULT Stop() override {
    if (playbin_ != nullptr) ChangeState(playbin_, GST_STATE_NULL);
    return S_OK;
  }
  HRESULT GetState(LONG timeoutMs, FILTER_STATE* state) override {
    if (state == nullptr) return E_INVALIDARG;
    *state = State_Stopped;
    if (playbin_ == nullptr) return E_FAIL;
    GstState current, pending;
    GstStateChangeReturn result = gst_element_get_state(
        playbin_, &current, &pending, static_cast<GstClockTime>(timeoutMs) * GST_MSECOND);
    if (result == GST_STATE_CHANGE_FAILURE) return E_FAIL;
    *state = current == GST_STATE_PLAYING  ? State_Running
             : current == GST_STATE_PAUSED ? State_Paused
                                           : State_Stopped;
    return result == GST_STATE_CHANGE_ASYNC ? VFW_S_STATE_INTERMEDIATE : S_OK;
  }

  HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) override {
    if (code == nullptr || param1 == nullptr || param2 == nullptr) return E_INVALIDARG;
    if (unplayable_) {
      *code = EC_ERRORABORT;
      *param1 = 0;
      *param2 = 0;
      return S_OK;
    }
    if (playbin_ == nullptr) return E_ABORT;
    GstBus* bus = gst_element_get_bus(playbin_);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, static_cast<GstClockTime>(std::max<LONG>(timeoutMs, 0)) * GST_MSECOND,
        static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    if (message == nullptr) return E_ABORT;
    *code = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS ? EC_COMPLETE : EC_ERRORABORT;
    *param1 = 0;
    *param2 = 0;
    gst_message_unref(message);
    return S_OK;
  }
  HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }

  HRESULT put_WindowStyle(LONG) override { return S_OK; }
  HRESULT put_WindowStyleEx(LONG) override { return S_OK; }
  HRESULT put_MessageDrain(OAHWND) override { return S_OK; }
  HRESULT put_Owner(OAHWND owner) override {
    video_.SetOwner(reinterpret_cast<HWND>(owner));
    return S_OK;
  }
  HRESULT put_WindowState(LONG) override { return S_OK; }
  HRESULT put_Visible(LONG visible) override {
    video_.SetVisible(visible != OAFALSE);
    return S_OK;
  }
  HRESULT SetWindowForeground(LONG) override { return S_OK; }
  HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override {
    if (width < 0 || height < 0) return E_INVALIDARG;
    video_.SetPosition(left, top, width, height);
    return S_OK;
  }

  HRESULT put_Volume(LONG volume) override {
    if (playbin_ == nullptr || volume > 0 || volume < -10000) return E_INVALIDARG;
    // Hundredths of a decibel to an amplitude factor; the bottom of the scale is silence.
    double factor = volume <= -10000 ? 0.0 : std::pow(10.0, volume / 2000.0);
    g_object_set(playbin_, "volume", factor, nullptr);
    return S_OK;
  }

 private:
  ~FilterGraph() {
    if (playbin_ != nullptr) {
      ChangeState(playbin_, GST_STATE_NULL);
      gst_object_unref(playbin_);
    }
  }

  bool HasAudio() const {
    gint streams = 0;
    if (playbin_ != nullptr) g_object_get(playbin_, "n-audio", &streams, nullptr);
    return streams > 0;
  }

  std::atomic<ULONG> references_{1};
  GstElement* playbin_ = nullptr;
  VideoWindow video_;
  bool unplayable_ = false;  // the file is no regular file: it ends at once, as a failed one
};

}  // namespace

HRESULT CreateFilterGraphObject(REFIID iid, void** object) {
  if (!InitGStreamer()) return E_FAIL;
  auto* graph = new FilterGraph;
  HRESULT result = graph->QueryInterface(iid, object);
  graph->Release();
  return result;
}
