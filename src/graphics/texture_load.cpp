/*
 * Loads an image file into a TextureObject. The name is resolved to a path and offset, and a
 * decoder is chosen by the name's extension. Decoding writes rows straight into the texture
 * through a PixelSink that creates and locks it. Unknown extensions and missing files are fatal;
 * decode failures are reported once the texture is unlocked.
 */
#include <cstdio>

#include "graphics/bitmap_decoder.h"
#include "graphics/texture_object.h"
#include "host/datafile.h"
#include "host/fatal.h"
#include "host/message_name.h"

namespace {

// Rows are decoded straight into the locked texture.
class TextureSink final : public PixelSink {
 public:
  explicit TextureSink(TextureObject& object) : object_(object) {}
  // Unlocks only when Prepare ran, so a decoder that fails before Prepare leaves nothing to
  // unlock.
  ~TextureSink() {
    if (locked_) object_.Unlock();
  }

  bool Prepare(int32_t width, int32_t height) override {
    object_.Create(width, height);
    object_.Lock();
    locked_ = true;
    return true;
  }
  uint8_t* Row(int32_t y) override {
    // Rows step by the lock's pitch, which can exceed width * 4.
    return static_cast<uint8_t*>(object_.lock.pBits) +
           static_cast<intptr_t>(y) * object_.lock.Pitch;
  }

 private:
  TextureObject& object_;
  bool locked_ = false;
};

void Decode(TextureObject& object, ImageKind kind, FILE* stream, const char* name) {
  DecodeResult result;
  {
    TextureSink sink(object);
    result = DecodeImage(kind, stream, sink);
  }
  if (result != DecodeResult::Decoded) ReportImageFailure(result, name);
}

}  // namespace

void TextureObject::LoadFile(const char* name) {
  char path[MAX_FULL_PATH];
  uint32_t offset = 0, size = 0;
  bool found = ResolveDataFile(name, path, &offset, &size);
  ImageKind kind = ImageKindOf(name);
  if (kind == ImageKind::None)
    FatalError("\"%s\"はサポートしていない拡張子です。", FileNameForMessage(name).text);
  FILE* stream = found ? OpenImageFile(path, offset) : nullptr;
  if (stream == nullptr)
    FatalError("ファイル \"%s\" がありません。", FileNameForMessage(name).text);
  Decode(*this, kind, stream, name);
  std::fclose(stream);
}

void TextureObject::LoadJpeg(FILE* stream, const char* name) {
  Decode(*this, ImageKind::Jpeg, stream, name);
}
