/*
 * Receives decoded video at an appsink and turns the newest sample into a ChildPicture shown over
 * the owner window. Setting the owner, visibility or position leads to Update, which keeps a
 * main-thread pump task registered only while there is an owner, the window is visible and the
 * sink exists. Each pump run pulls a sample without waiting, copies it into picture_ with a fresh
 * version, attaches the picture on its first success and asks the owner's painter to repaint.
 * attached_ records whether picture_ is registered with owner_, and each path that clears it also
 * repaints, so the old picture goes away.
 */
#include "platform/dshow/video_window.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <cstring>

#include "platform/win32/messages.h"

namespace {

// Every picture shown gets a version of its own, so no two pictures are taken for the same.
uint64_t gNextPictureVersion = 1;

}  // namespace

VideoWindow::VideoWindow() {
  sink_ = gst_element_factory_make("appsink", nullptr);
  if (sink_ == nullptr) return;
  // Sinks the floating reference so this object owns one reference and the graph can take its own.
  gst_object_ref_sink(sink_);
  // Four bytes a pixel in the order the presenter takes them; the graph converts to it.
  GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
  // Only the newest picture is kept, taken at the pace of the clock.
  g_object_set(sink_, "caps", caps, "sync", TRUE, "max-buffers", 1u, "drop", TRUE,
               "enable-last-sample", FALSE, nullptr);
  // g_object_set has stored the caps in the sink, so this reference is no longer needed.
  gst_caps_unref(caps);
}

VideoWindow::~VideoWindow() {
  // The pump task goes first, so ShowOnPump cannot run on an object being destroyed.
  RemovePumpTask(this);
  if (attached_) DetachChildPicture(owner_, &picture_);
  if (sink_ != nullptr) gst_object_unref(sink_);
}

void VideoWindow::SetOwner(HWND owner) {
  if (attached_) {
    DetachChildPicture(owner_, &picture_);
    attached_ = false;
    // Repainting the old owner removes the picture from it; the new owner only gets the picture
    // once a pump run takes a frame.
    RepaintWindow(owner_);
  }
  owner_ = owner;
  Update();
}

void VideoWindow::SetVisible(bool visible) {
  visible_ = visible;
  Update();
}

void VideoWindow::SetPosition(LONG left, LONG top, LONG width, LONG height) {
  picture_.rect = RECT{left, top, left + width, top + height};
  if (attached_) RepaintWindow(owner_);
}

void VideoWindow::Update() {
  // All three are needed: without a sink there is nothing to pull, and without an owner there is
  // nowhere to attach.
  const bool shown = owner_ != nullptr && visible_ && sink_ != nullptr;
  if (shown) {
    AddPumpTask(this, [this] { ShowOnPump(); });
  } else {
    RemovePumpTask(this);
  }
  // A window that stays shown also stays attached, even between frames.
  if (!shown && attached_) {
    DetachChildPicture(owner_, &picture_);
    attached_ = false;
    RepaintWindow(owner_);
  }
}

void VideoWindow::ShowOnPump() {
  // With no new sample nothing changed, so there is no attach and no repaint; the picture is
  // attached only after a first frame arrives.
  if (!TakeNewestPicture()) return;
  if (!attached_) {
    AttachChildPicture(owner_, &picture_);
    attached_ = true;
  }
  RepaintWindow(owner_);
}

bool VideoWindow::TakeNewestPicture() {
  // A timeout of 0 returns at once, giving null when no sample is waiting.
  GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), 0);
  if (sample == nullptr) return false;
  GstVideoInfo info;
  GstVideoFrame frame;
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  // If any step fails, picture_ keeps the previous frame and its version.
  bool taken = buffer != nullptr && gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
               gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ);
  if (taken) {
    const int32_t width = GST_VIDEO_FRAME_WIDTH(&frame);
    const int32_t height = GST_VIDEO_FRAME_HEIGHT(&frame);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto* rows = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    // Rows are copied one at a time because the stride can exceed width * 4. For example, with a
    // width of 1918 and a stride of 7680, each copy takes 7672 bytes and skips 8 bytes of padding.
    picture_.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(&picture_.pixels[static_cast<size_t>(y) * static_cast<size_t>(width)],
                  rows + static_cast<ptrdiff_t>(y) * stride, static_cast<size_t>(width) * 4);
    }
    picture_.width = width;
    picture_.height = height;
    // Each taken frame gets a new version, starting at 1, so it never equals a default picture's
    // 0.
    picture_.version = gNextPictureVersion++;
    // Unmapped before the sample is released, because the mapping reads the sample's buffer.
    gst_video_frame_unmap(&frame);
  }
  gst_sample_unref(sample);
  return taken;
}
