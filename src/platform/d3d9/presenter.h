// Shows a device's back buffer in its SDL window: the pixels go into streaming textures and SDL's
// renderer scales them (on the GPU where there is one), waiting for the vertical blank or not.
// The pictures of the window's children (a video window) are drawn over it, and a child that
// changes its picture has the window shown again.
#pragma once

#include <memory>
#include <vector>

#include "platform/d3d9/surface_memory.h"
#include "platform/win32/types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace d3d9 {

class Presenter {
 public:
  // Null when SDL cannot render into the window.
  static std::unique_ptr<Presenter> Create(SDL_Window* window, bool vsync);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  void SetVsync(bool vsync);
  // The back buffer, stretched to the window, with the copies kept aside for it drawn over it.
  // `backBufferChanged` false: its pixels are those uploaded last time.
  void Show(const raster::Surface& backBuffer, bool backBufferChanged,
            const std::vector<DeferredStretch>& copies);

 private:
  struct Upload {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  struct CopyUpload {
    Upload upload;
    RECT dest{};
    bool linear = false;
  };
  struct ChildUpload {
    Upload upload;
    const void* picture = nullptr;
    uint64_t version = 0;
  };

  Presenter(SDL_Renderer* renderer, bool owned, HWND window);
  // Whether another client destroyed the window: nothing is drawn into it any more.
  bool WindowGone() const;
  // Makes `upload` a texture of that size; false when SDL cannot.
  bool Prepare(Upload& upload, int width, int height);
  // Draws what was uploaded last, the children's pictures over it, and presents.
  void Render();
  // The same drawing, not presented.
  void Compose(int outputWidth, int outputHeight);
  void LeaveLastPictureOnWindow();
  void DrawChildPictures(int outputWidth, int outputHeight);

  SDL_Renderer* renderer_;
  bool owned_;  // made by us, not found on the window
  HWND window_;
  Upload backBuffer_;
  std::vector<CopyUpload> copies_;
  size_t copiesShown_ = 0;
  std::vector<ChildUpload> children_;
};

}  // namespace d3d9
