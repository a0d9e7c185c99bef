// A 32-bit image in main memory: a DIB section selected into a memory device context of its
// own, so that GDI can draw into it and the program can read and write its bytes.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/win32/gdi.h"

// Pixels are B, G, R, A (straight alpha), rows top-down, stride exactly width x 4 bytes.
class Bitmap {
 public:
  Bitmap() = default;
  ~Bitmap() { Release(); }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Releases the current image, then makes a blank one (every byte 0). False, with the Bitmap
  // left empty, when the size is below 1 x 1 or the memory cannot be had.
  bool Create(int32_t w, int32_t h);
  // The Bitmap becomes empty; width and height keep the size it last had.
  void Release();
  // Decodes the PNG or JPEG image found at `offset` of `path`; the kind comes from the
  // extension of `name`, the data-file name the path was resolved from. False, with the old
  // image kept, when the extension names no image kind or the file cannot be opened. An image
  // that cannot be decoded ends the program with a message naming `name`. `size` is not used:
  // the decoders read until the image's own data ends.
  bool Load(const char* path, const char* name, uint32_t offset, uint32_t size);
  // Writes the image as an 8-bit RGBA PNG file. False when the file cannot be created or
  // completely written; no partial file is left then. An empty Bitmap ends the program.
  bool SavePng(const char* path) const;
  // Encodes the R, G and B bytes as one baseline JPEG stream at the current position of
  // `file`, at `quality` (libjpeg's 0 to 100); returns the number of bytes written, or -1 when
  // the image is empty or cannot be encoded or written.
  int64_t WriteJpegFrame(FILE* file, int32_t quality) const;

  HBITMAP hbitmap = nullptr;
  BITMAPINFOHEADER* header = nullptr;
  HDC dc = nullptr;  // null: the Bitmap is empty
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};
