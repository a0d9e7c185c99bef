// The filter graph's video window: the decoded pictures arrive at an appsink, and the newest
// one is shown as a child picture over the owner window's client area, at the rectangle the
// player set, whenever the main thread pumps messages. The pictures are decoded at the movie's
// pace whether anything shows them or not (no owner, hidden, no display).
#pragma once

#include <gst/gst.h>

#include "platform/win32/child_picture.h"

class VideoWindow {
 public:
  VideoWindow();
  ~VideoWindow();
  VideoWindow(const VideoWindow&) = delete;
  VideoWindow& operator=(const VideoWindow&) = delete;

  // The sink for the graph's video (the graph takes a reference of its own); null when it
  // cannot be made.
  GstElement* Sink() const { return sink_; }

  void SetOwner(HWND owner);
  void SetVisible(bool visible);
  void SetPosition(LONG left, LONG top, LONG width, LONG height);

 private:
  // Takes the newest decoded picture, if there is one since the last call.
  bool TakeNewestPicture();
  // Shows the picture, or stops showing it, as owner, visibility and content say.
  void Update();
  void ShowOnPump();

  GstElement* sink_ = nullptr;  // a reference of our own, so it outlives the graph's
  HWND owner_ = nullptr;
  bool visible_ = false;
  bool attached_ = false;
  ChildPicture picture_;
};
