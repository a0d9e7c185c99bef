/*
 * Loads a PNG or JPEG data file into a Bitmap, with BitmapSink handing the decoder the bitmap's
 * own rows.
 */
#include <cstdio>

#include "graphics/bitmap.h"
#include "graphics/bitmap_decoder.h"

namespace {

class BitmapSink final : public PixelSink {
 public:
  explicit BitmapSink(Bitmap& bitmap) : bitmap_(bitmap) {}
  // The old image is released only here, once the decoder has accepted the header.
  bool Prepare(int32_t width, int32_t height) override { return bitmap_.Create(width, height); }
  uint8_t* Row(int32_t y) override {
    // Rows sit exactly width x 4 bytes apart.
    return bitmap_.pixels + static_cast<size_t>(y) * static_cast<size_t>(bitmap_.width) * 4;
  }

 private:
  Bitmap& bitmap_;
};

}  // namespace

bool Bitmap::Load(const char* path, const char* name, uint32_t offset, uint32_t) {
  ImageKind kind = ImageKindOf(name);
  if (kind == ImageKind::None) return false;
  FILE* file = OpenImageFile(path, offset);
  if (!file) return false;
  BitmapSink sink(*this);
  DecodeResult result = DecodeImage(kind, file, sink);
  // Closed before any failure is reported, since reporting ends the program.
  std::fclose(file);
  if (result != DecodeResult::Decoded) ReportImageFailure(result, name);
  return true;
}
