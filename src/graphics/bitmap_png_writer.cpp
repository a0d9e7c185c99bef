// libpng reports errors through our handlers only: they jump back here instead of printing
// and aborting. Nothing with a destructor lives in the frames such a jump leaves.
#include <png.h>

#include <cstdlib>

#include "graphics/bitmap.h"
#include "host/fatal.h"
#include "platform/win32/files.h"

namespace {

void JumpOnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnorePngWarning(png_structp, png_const_charp) {}

// The frame that an error jumps back to; `rows` outlives it in the caller's frame.
bool WritePng(png_structp png, png_infop info, FILE* file, const Bitmap* bitmap, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap->width),
               static_cast<png_uint_32>(bitmap->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  for (int32_t y = 0; y < bitmap->height; ++y) {
    rows[y] = bitmap->pixels + static_cast<size_t>(y) * static_cast<size_t>(bitmap->width) * 4;
  }
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_BGR, nullptr);
  return true;
}

bool WriteToStream(FILE* file, const Bitmap& bitmap) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnPngError, IgnorePngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  auto rows =
      static_cast<png_bytepp>(std::malloc(static_cast<size_t>(bitmap.height) * sizeof(png_bytep)));
  bool written = info && rows && WritePng(png, info, file, &bitmap, rows);
  png_destroy_write_struct(&png, &info);
  std::free(rows);
  return written;
}

}  // namespace

bool Bitmap::SavePng(const char* path) const {
  if (!dc) FatalError("空のビットマップをセーブしようとしました。");
  FILE* file = FileOpen(path, "wb");
  if (!file) return false;
  bool written = WriteToStream(file, *this);
  // A full disk may show only when the buffered bytes are flushed or the file is closed.
  written = std::fflush(file) == 0 && !std::ferror(file) && written;
  if (std::fclose(file) != 0) written = false;
  // What was written is removed; a device or other special file is never removed.
  if (!written && FileLength(path) >= 0) DeleteFileA(path);
  return written;
}
