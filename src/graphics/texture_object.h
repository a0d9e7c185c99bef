// The native side of a Texture: one A8R8G8B8 texture of one level in the managed pool, so it
// outlives device resets. Held zeroed by its owner (a script object's record, or a movie
// player's local); it has no constructor or destructor of its own.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/d3d9.h"

struct TextureObject {
  IDirect3DTexture9* texture;  // one reference; null when there is none
  // Pitch and bits of the latest lock of level 0; meaningful only while it is locked.
  D3DLOCKED_RECT lock;
  uint32_t allocatedWidth;  // level 0 as the device made it: at least width x height
  uint32_t allocatedHeight;
  int32_t width;  // the requested size: what scripts see and texel operations touch
  int32_t height;

  // Replaces the texture by a new one of that requested size; its texels are not cleared.
  // Before the window exists, or when the device refuses, the program ends.
  void Create(int32_t w, int32_t h);
  // Decodes the PNG or JPEG data file into a new texture of the image's size; a name of
  // another kind, one not found, or an image that cannot be decoded ends the program.
  void LoadFile(const char* name);
  // Decodes the JPEG image at the stream's position; `name` is the data file's, for messages.
  // The stream stays open.
  void LoadJpeg(FILE* stream, const char* name);
  // Copies the picture drawn so far into the texture (alpha 255), then starts the frame over.
  // The texture must be of the screen's size.
  void CaptureScreen();
  // Writes the requested area as an RGBA PNG file; false when the file cannot be created or
  // completely written (nothing is left of it then). Without a texture the program ends.
  bool SavePng(const char* path);
  // Releases the texture; the size becomes 0 x 0.
  void Release();

  // Locks the whole of level 0 into `lock`; a failure ends the program.
  void Lock();
  void Unlock();
};
