/*
 * Keeps two main-thread registries keyed by window. One holds the child pictures drawn over each
 * owner, in attach order. The other holds one painter per window, tagged with a key.
 */
#include "platform/win32/child_picture.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

struct Painter {
  const void* key;
  std::function<void()> paint;
};

// Never destroyed: presenters are released by the shutdown, which may run from atexit, after the
// static objects of this file could be gone.
std::map<HWND, std::vector<const ChildPicture*>>& gChildPictures =
    *new std::map<HWND, std::vector<const ChildPicture*>>;
std::map<HWND, Painter>& gPainters = *new std::map<HWND, Painter>;

}  // namespace

void AttachChildPicture(HWND owner, const ChildPicture* picture) {
  // A picture attached twice is stored once, so a single detach removes it.
  std::vector<const ChildPicture*>& pictures = gChildPictures[owner];
  if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end()) {
    pictures.push_back(picture);
  }
}

void DetachChildPicture(HWND owner, const ChildPicture* picture) {
  auto it = gChildPictures.find(owner);
  if (it == gChildPictures.end()) return;
  std::erase(it->second, picture);
  // An owner with no pictures left is dropped from the map, and lookups then find nothing.
  if (it->second.empty()) gChildPictures.erase(it);
}

std::vector<const ChildPicture*> ChildPicturesOf(HWND owner) {
  auto it = gChildPictures.find(owner);
  // Returns a copy, so a paint that attaches or detaches while iterating does not disturb the
  // loop.
  return it == gChildPictures.end() ? std::vector<const ChildPicture*>{} : it->second;
}

void SetWindowPainter(HWND window, const void* key, std::function<void()> paint) {
  // Replaces any painter already set, whatever its key.
  gPainters[window] = Painter{key, std::move(paint)};
}

void RemoveWindowPainter(HWND window, const void* key) {
  auto it = gPainters.find(window);
  // The key check keeps a painter being removed late from removing a newer one set by someone
  // else.
  if (it != gPainters.end() && it->second.key == key) gPainters.erase(it);
}

void RepaintWindow(HWND window) {
  auto it = gPainters.find(window);
  // Paints synchronously, inside this call.
  if (it != gPainters.end()) it->second.paint();
}
