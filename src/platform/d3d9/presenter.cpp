/*
 * Turns a device's back buffer into a picture in its window through an SDL renderer. Show uploads
 * the back buffer and the deferred copies into streaming textures, reusing a texture while its
 * size holds, then Render composes them scaled to the output, draws the window's child pictures
 * over them and presents. Render is also the window's painter, redrawing the last uploads without
 * new pixels. On destruction the last composed frame is read back into a surface that goes on
 * repainting the window once the renderer is gone.
 */
#include "platform/d3d9/presenter.h"

#include <SDL2/SDL.h>

#include <memory>

#include "platform/win32/child_picture.h"
#include "platform/win32/gone_windows.h"
#include "platform/win32/quit_signals.h"
#include "platform/win32/sdl_window.h"

namespace d3d9 {
namespace {

// An OpenGL driver may start threads of its own here (Mesa's llvmpipe does).
SDL_Renderer* MakeRenderer(SDL_Window* window, bool vsync) {
  const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = nullptr;
  WithQuitSignalsBlocked([&] {
    // Hardware rendering is tried first and the software renderer only if that fails; both keep
    // the vsync flag.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
    if (renderer == nullptr)
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | sync);
  });
  return renderer;
}

// Maps a back-buffer rectangle to output pixels; at scale 2, RECT{10,20,30,60} gives x 20, y 40, w
// 40, h 80.
SDL_FRect Scaled(const RECT& rect, float scaleX, float scaleY) {
  return SDL_FRect{static_cast<float>(rect.left) * scaleX, static_cast<float>(rect.top) * scaleY,
                   static_cast<float>(rect.right - rect.left) * scaleX,
                   static_cast<float>(rect.bottom - rect.top) * scaleY};
}

// Draws `picture` over the whole window through the window's own surface, which needs no
// renderer.
void ShowOnWindowSurface(HWND window, SDL_Surface* picture) {
  SDL_Window* sdlWindow = SdlWindowFromHwnd(window);
  SDL_Surface* target = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
  // No SDL window or no window surface: nothing is shown.
  if (target == nullptr) return;
  SDL_BlitScaled(picture, nullptr, target, nullptr);
  SDL_UpdateWindowSurface(sdlWindow);
}

}  // namespace

std::unique_ptr<Presenter> Presenter::Create(SDL_Window* window, bool vsync) {
  // A window has one renderer at most: one that is already there is shared.
  if (SDL_Renderer* existing = SDL_GetRenderer(window)) {
    // A found renderer is marked not owned, so the destructor leaves it; its vsync is set to this
    // device's.
    SDL_RenderSetVSync(existing, vsync ? 1 : 0);
    return std::unique_ptr<Presenter>(new Presenter(existing, false, HwndFromSdlWindow(window)));
  }
  SDL_Renderer* renderer = MakeRenderer(window, vsync);
  if (!renderer) return nullptr;
  // SDL makes the window anew for an OpenGL renderer.
  WatchWindow(window);
  return std::unique_ptr<Presenter>(new Presenter(renderer, true, HwndFromSdlWindow(window)));
}

Presenter::Presenter(SDL_Renderer* renderer, bool owned, HWND window)
    : renderer_(renderer), owned_(owned), window_(window) {
  // The painter is keyed by `this`, so the destructor removes exactly this one.
  if (window_) SetWindowPainter(window_, this, [this] { Render(); });
}

Presenter::~Presenter() {
  if (window_) {
    RemoveWindowPainter(window_, this);
    // Runs before any texture or the renderer is destroyed, since it composes and reads back
    // through them.
    LeaveLastPictureOnWindow();
  }
  // The GL driver would tear its objects down through the lost connection: they are left to the
  // process's end, which is near.
  if (DisplayLost()) return;
  for (CopyUpload& copy : copies_) {
    if (copy.upload.texture) SDL_DestroyTexture(copy.upload.texture);
  }
  for (ChildUpload& child : children_) {
    if (child.upload.texture) SDL_DestroyTexture(child.upload.texture);
  }
  if (backBuffer_.texture) SDL_DestroyTexture(backBuffer_.texture);
  // Only a renderer made here is destroyed; one found on the window is left in place.
  if (owned_) SDL_DestroyRenderer(renderer_);
}

void Presenter::SetVsync(bool vsync) { SDL_RenderSetVSync(renderer_, vsync ? 1 : 0); }

bool Presenter::Prepare(Upload& upload, int width, int height) {
  // Same size: the texture is reused, its old pixels kept until the caller overwrites them.
  if (upload.texture && upload.width == width && upload.height == height) return true;
  if (upload.texture) SDL_DestroyTexture(upload.texture);
  // The fourth byte of a render target means nothing: the pixels are shown opaque.
  upload.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
  // On failure the size goes to 0, so the next call cannot match and tries again.
  upload.width = upload.texture ? width : 0;
  upload.height = upload.texture ? height : 0;
  if (upload.texture) SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_NONE);
  return upload.texture != nullptr;
}

void Presenter::Show(const raster::Surface& backBuffer, bool backBufferChanged,
                     const std::vector<DeferredStretch>& copies) {
  if (WindowGone()) return;
  // Computed before Prepare: a new texture holds no pixels, so it is filled even when the back
  // buffer is reported unchanged.
  const bool fresh = backBuffer_.width != backBuffer.width ||
                     backBuffer_.height != backBuffer.height || !backBuffer_.texture;
  if (!Prepare(backBuffer_, backBuffer.width, backBuffer.height)) return;
  if (backBufferChanged || fresh) {
    SDL_UpdateTexture(backBuffer_.texture, nullptr, backBuffer.bits, backBuffer.pitch);
  }
  SDL_SetTextureScaleMode(backBuffer_.texture, SDL_ScaleModeLinear);

  // copies_ only grows, keeping its textures for later frames; copiesShown_ counts the entries
  // filled this frame, and Compose ignores those beyond it.
  if (copies_.size() < copies.size()) copies_.resize(copies.size());
  copiesShown_ = 0;
  for (const DeferredStretch& copy : copies) {
    CopyUpload& kept = copies_[copiesShown_];
    // A copy whose texture cannot be made is dropped and its slot taken by the next copy, so the
    // shown copies stay packed at the front.
    if (!Prepare(kept.upload, copy.source.width, copy.source.height)) continue;
    SDL_UpdateTexture(kept.upload.texture, nullptr, copy.source.bits, copy.source.pitch);
    kept.dest = copy.dest;
    kept.linear = copy.filter == D3DTEXF_LINEAR;
    ++copiesShown_;
  }
  Render();
}

bool Presenter::WindowGone() const { return SdlWindowGone(SDL_RenderGetWindow(renderer_)); }

void Presenter::Render() {
  // Nothing is drawn before the first Show has made a back-buffer texture, even when the painter
  // is called earlier.
  if (!backBuffer_.texture || WindowGone()) return;
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  Compose(outputWidth, outputHeight);
  SDL_RenderPresent(renderer_);
}

// The window outlives the device at the end of the program, where a box may still be shown over
// it: it goes on showing the last picture, from a copy read back before the renderer goes.
void Presenter::LeaveLastPictureOnWindow() {
  if (!backBuffer_.texture || WindowGone()) return;
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  std::shared_ptr<SDL_Surface> picture(
      SDL_CreateRGBSurfaceWithFormat(0, outputWidth, outputHeight, 32, SDL_PIXELFORMAT_RGB888),
      SDL_FreeSurface);
  if (!picture) return;
  Compose(outputWidth, outputHeight);
  // On a failed read no painter is installed for the picture.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, picture->pixels,
                           picture->pitch) != 0) {
    return;
  }
  const HWND window = window_;
  // The lambda holds a shared_ptr copy, which keeps the surface alive after this presenter is
  // gone; the painter is keyed by the surface's address.
  SetWindowPainter(window_, picture.get(),
                   [window, picture] { ShowOnWindowSurface(window, picture.get()); });
}

void Presenter::Compose(int outputWidth, int outputHeight) {
  // Back-buffer pixels to output pixels: a 640-wide back buffer on a 1280-wide output gives 2.0,
  // doubling each copy's rectangle.
  const float scaleX = static_cast<float>(outputWidth) / static_cast<float>(backBuffer_.width);
  const float scaleY = static_cast<float>(outputHeight) / static_cast<float>(backBuffer_.height);
  // The back buffer fills the whole output; copies, then children, are drawn over it.
  SDL_RenderCopy(renderer_, backBuffer_.texture, nullptr, nullptr);
  for (size_t i = 0; i < copiesShown_; ++i) {
    const CopyUpload& copy = copies_[i];
    SDL_SetTextureScaleMode(copy.upload.texture,
                            copy.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const SDL_FRect dest = Scaled(copy.dest, scaleX, scaleY);
    SDL_RenderCopyF(renderer_, copy.upload.texture, nullptr, &dest);
  }
  DrawChildPictures(outputWidth, outputHeight);
}

void Presenter::DrawChildPictures(int outputWidth, int outputHeight) {
  // The children are placed in client coordinates, whatever size the back buffer has.
  int clientWidth = 0, clientHeight = 0;
  SDL_GetWindowSize(SDL_RenderGetWindow(renderer_), &clientWidth, &clientHeight);
  // A window of no size is skipped, which also keeps the scales below from dividing by zero.
  if (clientWidth <= 0 || clientHeight <= 0) return;
  const float scaleX = static_cast<float>(outputWidth) / static_cast<float>(clientWidth);
  const float scaleY = static_cast<float>(outputHeight) / static_cast<float>(clientHeight);
  const std::vector<const ChildPicture*> pictures =
      window_ ? ChildPicturesOf(window_) : std::vector<const ChildPicture*>{};
  if (children_.size() < pictures.size()) children_.resize(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    const ChildPicture& picture = *pictures[i];
    ChildUpload& child = children_[i];
    // An empty picture is skipped but keeps its slot, so slot i stays paired with picture i.
    if (picture.width <= 0 || picture.height <= 0) continue;
    const bool fresh = child.upload.width != picture.width ||
                       child.upload.height != picture.height || !child.upload.texture;
    if (!Prepare(child.upload, picture.width, picture.height)) continue;
    // The pixels are uploaded only when the texture is new, the slot now holds another picture, or
    // that picture's version moved.
    if (fresh || child.picture != &picture || child.version != picture.version) {
      // Child pixels are packed four bytes each: a 200-wide picture has an 800-byte pitch.
      SDL_UpdateTexture(child.upload.texture, nullptr, picture.pixels.data(), picture.width * 4);
      child.picture = &picture;
      child.version = picture.version;
    }
    SDL_SetTextureScaleMode(child.upload.texture, SDL_ScaleModeLinear);
    const SDL_FRect dest = Scaled(picture.rect, scaleX, scaleY);
    SDL_RenderCopyF(renderer_, child.upload.texture, nullptr, &dest);
  }
}

}  // namespace d3d9
