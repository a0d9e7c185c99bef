// What a child window shows over its owner's client area (the movie's video window). The
// owner's picture is put on the screen by its presenter, so the presenter draws the children's
// pictures over it; a child that changes its picture asks the presenter to show the window
// again. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win32/types.h"

struct ChildPicture {
  RECT rect{};  // in the owner's client coordinates; the pixels are stretched to it
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down, `width` to a row
  uint64_t version = 0;          // changes whenever the pixels do
};

// The child keeps its picture alive while it is attached.
void AttachChildPicture(HWND owner, const ChildPicture* picture);
void DetachChildPicture(HWND owner, const ChildPicture* picture);
// In the order they were attached, the last one on top.
std::vector<const ChildPicture*> ChildPicturesOf(HWND owner);

// Whoever puts `window` on the screen: `key` tells who, so that only the same one removes it.
void SetWindowPainter(HWND window, const void* key, std::function<void()> paint);
void RemoveWindowPainter(HWND window, const void* key);
// Shows the window again with what its painter last showed and its children's pictures over
// it; nothing when it has no painter.
void RepaintWindow(HWND window);
