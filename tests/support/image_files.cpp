/*
 * Builds PNG and JPEG test files in memory with libpng, zlib and libjpeg, and decodes them back to
 * pixels. EncodePng writes a PngImage as described (palette, transparency, interlacing);
 * EncodeBgraPng packs 32-bit pixels into RGBA rows for it. PngChunk and InsertPngChunks hand-craft
 * extra chunks placed right after the header, and PngWithHugeSplt and JpegBeginningWithAc cut and
 * patch encoder output into files of unusual shape. DecodeRgbaPng and DecodeJpegToRgb read files
 * back into sample arrays.
 */
#include "support/image_files.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libpng's write callback: each block is appended to the std::string given as the io pointer.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}
// Nothing is buffered, so flushing has nothing to do.
void FlushNothing(png_structp) {}

// The signature, then the header chunk of 13 bytes of data.
constexpr size_t kPngSignatureAndHeader = 8 + 4 + 4 + 13 + 4;

}  // namespace

std::string EncodePng(const PngImage& image) {
  std::string out;
  std::vector<png_color> palette;
  // The palette is flat RGB triples; an incomplete last triple is dropped, so 7 bytes give 2
  // entries.
  for (size_t i = 0; i + 2 < image.palette.size(); i += 3) {
    palette.push_back({image.palette[i], image.palette[i + 1], image.palette[i + 2]});
  }
  png_color_16 key{};
  // A negative transparentGray means no gray key.
  if (image.transparentGray >= 0) key.gray = static_cast<png_uint_16>(image.transparentGray);
  if (image.transparentRgb.size() == 3) {
    key.red = image.transparentRgb[0];
    key.green = image.transparentRgb[1];
    key.blue = image.transparentRgb[2];
  }
  // The key is used only when there is no paletteAlpha.
  bool hasKey = image.transparentGray >= 0 || image.transparentRgb.size() == 3;
  std::vector<png_bytep> rows;
  // png_set_rows wants non-const row pointers.
  for (const auto& row : image.rows) rows.push_back(const_cast<png_bytep>(row.data()));

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A PLTE chunk is written only when palette entries were given.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // Palette alphas take precedence over a gray or RGB key.
  if (!image.paletteAlpha.empty()) {
    png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()),
                 nullptr);
  } else if (hasKey) {
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_set_rows(png, info, rows.data());
  // With libpng's default handlers a bad image ends the test run with a message.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string PngChunk(const std::string& type, const std::string& data,
                     std::optional<uint32_t> announced) {
  std::string chunk;
  // Writes big-endian: 13 becomes 00 00 00 0D.
  auto putBig32 = [&chunk](uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(value >> shift);
  };
  // `announced` lets a test give a length other than the data's real size.
  putBig32(announced.value_or(static_cast<uint32_t>(data.size())));
  chunk += type + data;
  const auto* typeAndData = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  // The CRC covers the type and data, skipping the 4 length bytes.
  putBig32(static_cast<uint32_t>(crc32(0, typeAndData, static_cast<uInt>(chunk.size() - 4))));
  return chunk;
}

std::string InsertPngChunks(const std::string& png, const std::string& chunks) {
  // Splits after the 33 bytes of signature and IHDR, so the new chunks come right after the
  // header.
  return png.substr(0, kPngSignatureAndHeader) + chunks + png.substr(kPngSignatureAndHeader);
}

std::string PngWithHugeSplt() {
  // A palette name, a sample depth of 8, then the first nine of its 6-byte entries.
  std::string palette = std::string("huge", 5) + '\x08';
  for (int entry = 0; entry < 9; ++entry) palette += std::string("\x10\x20\x30\xFF\x00\x01", 6);
  // Keeps only the 1×1 image's signature and header; no image data or end chunk follows.
  std::string head = EncodeBgraPng({0xFF102030}, 1, 1).substr(0, kPngSignatureAndHeader);
  // The announced length is far larger than the 60 data bytes present.
  return head + PngChunk("sPLT", palette, 0x73737373);
}

std::string EncodeBgraPng(const std::vector<uint32_t>& pixels, int width, int height) {
  PngImage image;
  image.width = width;
  image.height = height;
  image.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
      // 0xFF102030 becomes the row bytes 10 20 30 FF: red, green, blue from the low three bytes,
      // alpha from the top.
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      row.insert(row.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                             static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
    }
    image.rows.push_back(row);
  }
  return EncodePng(image);
}

std::vector<uint32_t> DecodeRgbaPng(const std::string& bytes, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  // Only PNGs that libpng reports as RGBA are accepted; any other returns empty, leaving width and
  // height untouched.
  if (image.format != PNG_FORMAT_RGBA) {
    png_image_free(&image);
    return {};
  }
  // BGRA bytes read as little-endian uint32 give 0xAARRGGBB, the layout EncodeBgraPng takes.
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  // A row stride of 0 lets libpng compute it from the width.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return pixels;
}

std::string EncodeJpeg(const std::vector<uint8_t>& samples, int width, int height, int components,
                       int quality, bool subsampled, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  // With libjpeg's standard error manager an encoding error ends the process.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer; it is freed with free once copied.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // jpeg_set_defaults must follow in_color_space, as the defaults depend on it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (components == 3) {
    // Factor 2 on the luma component with 1 on chroma gives 4:2:0; 1 everywhere gives 4:4:4.
    int factor = subsampled ? 2 : 1;
    info.comp_info[0].h_samp_factor = factor;
    info.comp_info[0].v_samp_factor = factor;
    for (int c = 1; c < 3; ++c) {
      info.comp_info[c].h_samp_factor = 1;
      info.comp_info[c].v_samp_factor = 1;
    }
  }
  // A progressive file is split into several scans, some holding only DC and some only AC
  // coefficients.
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Each row is width × components bytes into `samples`.
    JSAMPROW row = const_cast<JSAMPROW>(samples.data()) +
                   static_cast<size_t>(info.next_scanline) * width * components;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

// Encodes a uniform gray 16×16 progressive JPEG and walks its segments after the 2-byte start
// marker.
std::string JpegBeginningWithAc(uint16_t side) {
  std::string jpeg =
      EncodeJpeg(std::vector<uint8_t>(16 * 16 * 3, 0x80), 16, 16, 3, 90, false, true);
  std::string head, tables;  // what precedes the first scan's tables; tables since the last scan
  for (size_t at = 2; at + 4 <= jpeg.size();) {
    const auto marker = static_cast<uint8_t>(jpeg[at + 1]);
    // A segment ends after its 2 marker bytes plus its big-endian length, which counts the
    // length's own 2 bytes.
    size_t end =
        at + 2 + (static_cast<uint8_t>(jpeg[at + 2]) << 8 | static_cast<uint8_t>(jpeg[at + 3]));
    // Huffman tables are collected since the last scan, so only those for the kept scan survive.
    if (marker == 0xC4) {
      tables += jpeg.substr(at, end - at);
    } else if (marker != 0xDA) {
      head += jpeg.substr(at, end - at);
    } else {
      while (end + 1 < jpeg.size() && !(jpeg[end] == '\xFF' && jpeg[end + 1] != 0)) ++end;
      // After the marker and length comes the component count, then 2 bytes per component, then
      // the spectral start.
      const size_t spectralStart = at + 5 + 2 * static_cast<uint8_t>(jpeg[at + 4]);
      // A non-zero spectral start marks an AC scan; the first one becomes the file's only scan.
      if (jpeg[spectralStart] != 0) {
        std::string moved = "\xFF\xD8" + head + tables + jpeg.substr(at, end - at) + "\xFF\xD9";
        // In the progressive frame header the height sits 5 bytes after the marker and the width
        // 7.
        size_t frame = moved.find("\xFF\xC2");
        for (size_t sideAt : {frame + 5, frame + 7}) {
          moved[sideAt] = static_cast<char>(side >> 8);
          moved[sideAt + 1] = static_cast<char>(side);
        }
        return moved;
      }
      // A DC scan is dropped with its tables.
      tables.clear();
    }
    at = end;
  }
  // Empty when no AC scan was found.
  return {};
}

std::vector<uint8_t> DecodeJpegToRgb(const std::string& bytes, int* width, int* height) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  // output_components bytes per pixel: 3 for colour, 1 for gray.
  std::vector<uint8_t> samples(static_cast<size_t>(*width) * *height * info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = samples.data() +
                   static_cast<size_t>(info.output_scanline) * *width * info.output_components;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return samples;
}
