// Shows a device's back buffer in its SDL window: the pixels go into streaming textures and SDL's
// renderer scales them (on the GPU where there is one), waiting for the vertical blank or not.
#pragma once

#include <memory>
#include <vector>

#include "platform/d3d9/surface_memory.h"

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

  Presenter(SDL_Renderer* renderer, bool owned) : renderer_(renderer), owned_(owned) {}
  // Makes `upload` a texture of that size; false when SDL cannot.
  bool Prepare(Upload& upload, int width, int height);

  SDL_Renderer* renderer_;
  bool owned_;  // made by us, not found on the window
  Upload backBuffer_;
  std::vector<Upload> copies_;
};

}  // namespace d3d9
