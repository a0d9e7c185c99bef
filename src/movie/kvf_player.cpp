// The KVF player: the decoder thread's frames drawn as one quad straight into the back buffer,
// with the companion Ogg track of the same name when there is one.
#include <string>

#include "audio/sound_object.h"
#include "graphics/blend_mode.h"
#include "graphics/texture_object.h"
#include "host/datafile.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "input/update_input.h"
#include "movie/kvf_movie.h"
#include "movie/movie_layout.h"
#include "movie/movie_player.h"
#include "platform/win32/timer.h"
#include "window/device_reset.h"
#include "window/device_state.h"
#include "window/frame.h"
#include "window/screen_vertex_format.h"
#include "window/window_state.h"

namespace {

// The name with the text after its last "." replaced by "ogg".
std::string CompanionTrackName(const char* name) {
  // rfind gives npos when there is no dot, and npos + 1 wraps to 0. So "op.kvf" gives "op.ogg",
  // "a.b.kvf" gives "a.b.ogg", and "intro" gives just "ogg".
  std::string companion(name);
  return companion.substr(0, companion.rfind('.') + 1) + "ogg";
}

void DrawMovieFrame(const TextureObject& texture, const KvfMovie& movie) {
  ScreenVertex quad[4];
  // The texture coordinates cover only the movie's share of the texture: a movie 640 pixels wide
  // in a texture allocated 1024 wide samples up to u = 0.625.
  MovieQuad(CurrentMovieScreen(), static_cast<float>(movie.width) / texture.allocatedWidth,
            static_cast<float>(movie.height) / texture.allocatedHeight, quad);
  gDevice->BeginScene();
  // The whole target is cleared to opaque black on every pass, so everything outside the quad
  // stays black.
  gDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  gStateBlock2D->Apply();
  SetBlendMode(kBlendModeDefault);
  gDevice->SetFVF(kScreenVertexFvf);
  // Not recorded in gBoundTexture: the frame start after the movie forgets the caches.
  gDevice->SetTexture(0, texture.texture);
  gDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
  gDevice->EndScene();
}

bool TrackPlaying(bool found, SoundObject& track) {
  return found && track.stream.voice != nullptr && track.stream.playing;
}

}  // namespace

void PlayKvfMovie(const char* name, bool skippable, float volume) {
  // The scene is ended and the back buffer made the render target again, so frames go straight to
  // the screen. The reference that GetBackBuffer adds is released once the device has been given
  // the surface.
  gDevice->EndScene();
  IDirect3DSurface9* backBuffer = nullptr;
  if (SUCCEEDED(gDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
    gDevice->SetRenderTarget(0, backBuffer);
    backBuffer->Release();
  }
  char path[MAX_FULL_PATH];
  uint32_t offset = 0, size = 0;
  if (!ResolveDataFile(name, path, &offset, &size)) {
    FatalError("ファイル\"%s\"が見つかりません。", FileNameForMessage(name).text);
  }
  std::string companion = CompanionTrackName(name);
  char trackPath[MAX_FULL_PATH];
  uint32_t trackOffset = 0, trackSize = 0;
  // The resolved path is used only to learn whether the track exists; the track itself is loaded
  // by its name.
  bool found = ResolveDataFile(companion.c_str(), trackPath, &trackOffset, &trackSize);
  SoundObject track;
  if (found) {
    track.Load(companion.c_str());
    track.volume = volume;
    if (track.stream.voice != nullptr) track.stream.voice->SetVolume(volume);
  }
  KvfMovie movie;
  if (!movie.Open(path, offset))
    FatalError("KVFファイル\"%s\"の再生に失敗しました。", FileNameForMessage(name).text);
  TextureObject texture{};
  texture.Create(movie.width, movie.height);

  // The check on the voice here and in TrackPlaying means a track whose voice did not load is
  // neither started nor waited for.
  if (found && track.stream.voice != nullptr) track.Play(false, false, 0);
  movie.Start(false, false);
  // The wait lasts while either the frames or the track are running, so a track longer than the
  // movie plays on over the last frame shown.
  while (movie.IsPlaying() || TrackPlaying(found, track)) {
    if (!HandleOneMessage()) break;
    UpdateInput();
    if (skippable && SkipRequested()) break;
    // The texture is refreshed only when a new frame has been published; otherwise the texture's
    // current content is drawn again.
    if (movie.IsFrameReady()) {
      texture.Lock();
      movie.CopyFrameOpaque(static_cast<uint8_t*>(texture.lock.pBits), texture.lock.Pitch);
      texture.Unlock();
    }
    DrawMovieFrame(texture, movie);
    // Resetting a lost device may request the game's quit, and that ends the movie at once.
    if (gDevice->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) {
      ResetDevice();
      if (gQuitRequested) break;
    }
    Sleep(8);
  }
  // The decoder thread is stopped before the voice is released. BeginFrame then opens the script's
  // next frame, which also forgets the texture binding made in DrawMovieFrame.
  movie.Stop();
  track.stream.ReleaseVoice();
  BeginFrame();
  texture.Release();
}
