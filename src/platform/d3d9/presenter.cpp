#include "platform/d3d9/presenter.h"

#include <SDL2/SDL.h>

namespace d3d9 {
namespace {

SDL_Renderer* MakeRenderer(SDL_Window* window, bool vsync) {
  const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync)) {
    return gpu;
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | sync);
}

}  // namespace

std::unique_ptr<Presenter> Presenter::Create(SDL_Window* window, bool vsync) {
  // A window has one renderer at most: one that is already there is shared.
  if (SDL_Renderer* existing = SDL_GetRenderer(window)) {
    SDL_RenderSetVSync(existing, vsync ? 1 : 0);
    return std::unique_ptr<Presenter>(new Presenter(existing, false));
  }
  SDL_Renderer* renderer = MakeRenderer(window, vsync);
  if (!renderer) return nullptr;
  return std::unique_ptr<Presenter>(new Presenter(renderer, true));
}

Presenter::~Presenter() {
  for (Upload& copy : copies_) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
  }
  if (backBuffer_.texture) SDL_DestroyTexture(backBuffer_.texture);
  if (owned_) SDL_DestroyRenderer(renderer_);
}

void Presenter::SetVsync(bool vsync) { SDL_RenderSetVSync(renderer_, vsync ? 1 : 0); }

bool Presenter::Prepare(Upload& upload, int width, int height) {
  if (upload.texture && upload.width == width && upload.height == height) return true;
  if (upload.texture) SDL_DestroyTexture(upload.texture);
  // The fourth byte of a render target means nothing: the pixels are shown opaque.
  upload.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
  upload.width = upload.texture ? width : 0;
  upload.height = upload.texture ? height : 0;
  if (upload.texture) SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_NONE);
  return upload.texture != nullptr;
}

void Presenter::Show(const raster::Surface& backBuffer, bool backBufferChanged,
                     const std::vector<DeferredStretch>& copies) {
  const bool fresh = backBuffer_.width != backBuffer.width ||
                     backBuffer_.height != backBuffer.height || !backBuffer_.texture;
  if (!Prepare(backBuffer_, backBuffer.width, backBuffer.height)) return;
  if (backBufferChanged || fresh) {
    SDL_UpdateTexture(backBuffer_.texture, nullptr, backBuffer.bits, backBuffer.pitch);
  }
  SDL_SetTextureScaleMode(backBuffer_.texture, SDL_ScaleModeLinear);
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const float scaleX = static_cast<float>(outputWidth) / static_cast<float>(backBuffer.width);
  const float scaleY = static_cast<float>(outputHeight) / static_cast<float>(backBuffer.height);
  SDL_RenderCopy(renderer_, backBuffer_.texture, nullptr, nullptr);

  if (copies_.size() < copies.size()) copies_.resize(copies.size());
  for (size_t i = 0; i < copies.size(); ++i) {
    const DeferredStretch& copy = copies[i];
    if (!Prepare(copies_[i], copy.source.width, copy.source.height)) continue;
    SDL_UpdateTexture(copies_[i].texture, nullptr, copy.source.bits, copy.source.pitch);
    SDL_SetTextureScaleMode(copies_[i].texture, copy.filter == D3DTEXF_LINEAR
                                                    ? SDL_ScaleModeLinear
                                                    : SDL_ScaleModeNearest);
    const SDL_FRect dest{static_cast<float>(copy.dest.left) * scaleX,
                         static_cast<float>(copy.dest.top) * scaleY,
                         static_cast<float>(copy.dest.right - copy.dest.left) * scaleX,
                         static_cast<float>(copy.dest.bottom - copy.dest.top) * scaleY};
    SDL_RenderCopyF(renderer_, copies_[i].texture, nullptr, &dest);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace d3d9
