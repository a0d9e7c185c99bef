/*
 * Helpers shared by the image decoders: choosing the decoder by extension, checking that enough
 * data remains before a large allocation, opening a data file at its offset, and turning a failed
 * decode into a fatal message.
 */
#include "graphics/bitmap_decoder.h"

#include <cstring>

#include "host/datafile.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "platform/win32/files.h"

ImageKind ImageKindOf(const char* name) {
  char extension[MAX_PATH];
  GetFileExtension(name, extension);
  if (std::strcmp(extension, "png") == 0) return ImageKind::Png;
  if (std::strcmp(extension, "jpg") == 0 || std::strcmp(extension, "jpeg") == 0) {
    return ImageKind::Jpeg;
  }
  return ImageKind::None;
}

DecodeResult DecodeImage(ImageKind kind, FILE* stream, PixelSink& sink) {
  // Every kind but Png goes to the JPEG decoder, so callers must reject ImageKind::None first.
  return kind == ImageKind::Png ? DecodePng(stream, sink) : DecodeJpeg(stream, sink);
}

bool StreamHolds(FILE* stream, uint64_t minimum) {
  off_t here = ftello(stream);
  // If the position cannot be told or the seek fails, the answer is true; otherwise the position
  // is restored before returning.
  if (here < 0 || fseeko(stream, 0, SEEK_END) != 0) return true;
  off_t end = ftello(stream);
  bool back = fseeko(stream, here, SEEK_SET) == 0;
  // Example: at position 100 with the end at 1100, 1000 bytes remain, so a minimum of 2000 gives
  // false.
  return !back || end < here || static_cast<uint64_t>(end - here) >= minimum;
}

FILE* OpenImageFile(const char* path, uint32_t offset) {
  FILE* file = FileOpen(path, "rb");
  // A file that opens but cannot be moved to the offset is closed rather than returned.
  if (file && !FileSeek(file, offset)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

void ReportImageFailure(DecodeResult result, const char* name) {
  // The cases have no break, as each relies on FatalError not returning; Decoded and Undecodable
  // fall through to the general message.
  switch (result) {
    case DecodeResult::UnsupportedPng:
      FatalError("対応していないpng形式ファイルです。:%s", FileNameForMessage(name).text);
    case DecodeResult::TooLarge:
      FatalError("画像が大きすぎます(縦横とも%d以下にしてください)。:%s", kMaxImageSide,
                 FileNameForMessage(name).text);
    case DecodeResult::OutOfMemory:
      FatalError("画像を読み込むためのメモリが足りません。:%s", FileNameForMessage(name).text);
    case DecodeResult::Decoded:
    case DecodeResult::Undecodable:
      break;
  }
  FatalError("画像ファイルを読み込めませんでした。壊れているか、形式が違います。:%s",
             FileNameForMessage(name).text);
}
