// libpng reports errors through our handlers only: they jump back here instead of printing
// and aborting. Nothing with a destructor lives in the frames such a jump leaves.
#include <png.h>

#include "graphics/bitmap_decoder.h"

namespace {

constexpr uint64_t kDeflateMaxRatio = 1032;

void JumpOnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnorePngWarning(png_structp, png_const_charp) {}

// The alpha of a grey or palette image: the file's transparency when it has any, else opaque.
void AddAlpha(png_structp png, png_infop info) {
  if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
    png_set_tRNS_to_alpha(png);
  } else {
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
}

// Asks libpng for 8-bit B, G, R, A pixels (B, G, R order is already set); false for a colour
// type it cannot give them for. An RGB image's transparency key is not used.
bool RequestBgra(png_structp png, png_infop info, int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
      png_set_gray_to_rgb(png);
      AddAlpha(png, info);
      return true;
    case PNG_COLOR_TYPE_RGB:
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
      return true;
    case PNG_COLOR_TYPE_PALETTE:
      png_set_palette_to_rgb(png);
      AddAlpha(png, info);
      return true;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(png);
      return true;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return true;
    default:
      return false;
  }
}

// The frame that an error jumps back to. `png` and `info` are never changed in it.
DecodeResult ReadPng(png_structp png, png_infop info, FILE* stream, PixelSink* sink) {
  if (setjmp(png_jmpbuf(png))) return DecodeResult::Undecodable;
  png_init_io(png, stream);
  // Only the header, the palette and the transparency change the pixels asked for here. Every
  // other chunk is passed over in small reads instead of being stored, so no length it
  // announces is ever allocated.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  if (depth == 16 || interlace != PNG_INTERLACE_NONE) return DecodeResult::UnsupportedPng;
  png_set_bgr(png);
  if (!RequestBgra(png, info, colorType)) return DecodeResult::UnsupportedPng;
  if (width > kMaxImageSide || height > kMaxImageSide) return DecodeResult::TooLarge;
  // Deflate shrinks data at most 1032 times: the rows as stored, a filter byte before each,
  // need at least that share of them still in the file.
  const uint64_t storedBytes = (uint64_t{png_get_rowbytes(png, info)} + 1) * height;
  if (!StreamHolds(stream, storedBytes / kDeflateMaxRatio)) return DecodeResult::Undecodable;
  // Every accepted form comes out at 4 bytes a pixel; a row of any other length would not
  // fit the sink's rows.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    return DecodeResult::Undecodable;
  }
  if (!sink->Prepare(static_cast<int32_t>(width), static_cast<int32_t>(height))) {
    return DecodeResult::OutOfMemory;
  }
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, sink->Row(static_cast<int32_t>(y)), nullptr);
  }
  return DecodeResult::Decoded;
}

}  // namespace

DecodeResult DecodePng(FILE* stream, PixelSink& sink) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnPngError, IgnorePngWarning);
  if (!png) return DecodeResult::OutOfMemory;
  png_infop info = png_create_info_struct(png);
  DecodeResult result = info ? ReadPng(png, info, stream, &sink) : DecodeResult::OutOfMemory;
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}
