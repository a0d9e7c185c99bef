// Decoding PNG and JPEG images into 8-bit B, G, R, A pixels, for a Bitmap or a texture.
#pragma once

#include <cstdint>
#include <cstdio>

// The largest width or height of an image that is decoded.
constexpr int32_t kMaxImageSide = 16384;

enum class ImageKind { None, Png, Jpeg };

// By the extension of a data-file name: "png"; "jpg" or "jpeg"; in any letter case.
ImageKind ImageKindOf(const char* name);

// Where the decoded rows go.
class PixelSink {
 public:
  // Storage for an image of that size, each side 1 to kMaxImageSide; false when there is none.
  virtual bool Prepare(int32_t width, int32_t height) = 0;
  // Row y of the prepared storage: width x 4 bytes.
  virtual uint8_t* Row(int32_t y) = 0;

 protected:
  ~PixelSink() = default;
};

enum class DecodeResult {
  Decoded,
  UnsupportedPng,  // 16-bit samples, interlacing, or an unknown colour type
  Undecodable,     // damaged, truncated, not of its kind, or a JPEG without three components
  TooLarge,
  OutOfMemory,
};

// Reads the image from the stream's position on. Nothing is asked of the sink unless the
// header has been read and accepted. The stream stays open.
DecodeResult DecodeImage(ImageKind kind, FILE* stream, PixelSink& sink);
DecodeResult DecodePng(FILE* stream, PixelSink& sink);
DecodeResult DecodeJpeg(FILE* stream, PixelSink& sink);

// Whether the stream still holds `minimum` bytes after its position (a stream that cannot tell
// is believed). Decoders ask it before they allocate for a picture, so that a header alone
// announcing a large picture costs nothing.
bool StreamHolds(FILE* stream, uint64_t minimum);

// The file at `path`, positioned at `offset`; null when it cannot be opened there.
FILE* OpenImageFile(const char* path, uint32_t offset);

// Ends the program with the message for a failed decode of the data file `name`.
[[noreturn]] void ReportImageFailure(DecodeResult result, const char* name);
