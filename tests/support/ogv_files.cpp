/*
 * Writes a solid-colour Ogg Theora movie through a GStreamer pipeline built from a launch line:
 * test source, caps, Theora encoder, Ogg muxer, file sink. It plays the pipeline and waits up to
 * 30 s for end of stream or an error.
 */
#include "support/ogv_files.h"

#include <gst/gst.h>

bool WriteSolidColourOgv(const std::string& path, uint32_t rgb, int width, int height, int frames,
                         int framesPerSecond) {
  if (!gst_init_check(nullptr, nullptr, nullptr)) return false;
  // 0xFF000000 | rgb makes an opaque ARGB value, written in decimal; num-buffers ends the source
  // after `frames` frames, which is what brings EOS.
  std::string description =
      "videotestsrc pattern=solid-color foreground-color=" + std::to_string(0xFF000000u | rgb) +
      " num-buffers=" + std::to_string(frames) + " ! video/x-raw,width=" + std::to_string(width) +
      ",height=" + std::to_string(height) + ",framerate=" + std::to_string(framesPerSecond) +
      "/1 ! theoraenc ! oggmux ! filesink name=out";
  GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
  if (pipeline == nullptr) return false;
  GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
  g_object_set(out, "location", path.c_str(), nullptr);
  gst_object_unref(out);
  bool written = false;
  if (gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, 30 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    // Only EOS counts as written; a timeout or error gives false.
    written = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message != nullptr) gst_message_unref(message);
    gst_object_unref(bus);
  }
  // The pipeline goes to NULL before its last reference is dropped.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return written;
}
