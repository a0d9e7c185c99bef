// libjpeg reports errors through our manager only: it jumps back here instead of printing and
// ending the process. Nothing with a destructor lives in the frames such a jump leaves.
// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>

#include "graphics/bitmap_decoder.h"

namespace {

struct JpegErrorManager {
  jpeg_error_mgr base;  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// A stream that ends early is only a warning to libjpeg, which then makes up the missing
// picture: here it means the file cannot be decoded.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  info->err->num_warnings++;
  int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) JumpBack(info);
}

void SilenceJpegOutput(j_common_ptr) {}

// Every block of a Huffman-coded sequential scan takes at least two bits (its DC difference
// and its end of block), every block of a progressive DC scan at least one, so a file too
// short for the first scan's blocks cannot hold the picture. Checked before libjpeg allocates
// for the whole image. A progressive picture begins with DC scans: libjpeg only warns about
// one that begins with AC coefficients, which have no such floor, once it has allocated.
// Arithmetic coding has no floor either: 208 bytes describe a plain 16384 x 16384 picture.
bool ScanDataCanBeThere(jpeg_decompress_struct* info, FILE* stream) {
  if (info->arith_code) return true;
  if (info->progressive_mode && info->Ss != 0) return false;
  uint64_t blocks = 0;
  for (int c = 0; c < info->comps_in_scan; ++c) {
    const jpeg_component_info* component = info->cur_comp_info[c];
    blocks += uint64_t{component->width_in_blocks} * component->height_in_blocks;
  }
  const uint64_t bytes = info->progressive_mode ? blocks / 8 : blocks / 4;
  const uint64_t buffered = info->src->bytes_in_buffer;
  return buffered >= bytes || StreamHolds(stream, bytes - buffered);
}

// Lives in the caller's frame, so that it holds its values after a jump.
struct JpegReadState {
  jpeg_decompress_struct info;
  JpegErrorManager error;
  JSAMPLE* row;  // one decoded row, R, G, B
};

// The frame that an error jumps back to.
DecodeResult ReadJpeg(JpegReadState* state, FILE* stream, PixelSink* sink) {
  jpeg_decompress_struct* info = &state->info;
  if (setjmp(state->error.jump)) return DecodeResult::Undecodable;
  jpeg_create_decompress(info);
  jpeg_stdio_src(info, stream);
  jpeg_read_header(info, TRUE);
  if (info->image_width > kMaxImageSide || info->image_height > kMaxImageSide) {
    return DecodeResult::TooLarge;
  }
  if (!ScanDataCanBeThere(info, stream)) return DecodeResult::Undecodable;
  jpeg_start_decompress(info);
  if (info->output_components != 3) return DecodeResult::Undecodable;
  auto width = static_cast<int32_t>(info->output_width);
  auto height = static_cast<int32_t>(info->output_height);
  state->row = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(width) * 3));
  if (!state->row || !sink->Prepare(width, height)) return DecodeResult::OutOfMemory;
  while (info->output_scanline < info->output_height) {
    auto y = static_cast<int32_t>(info->output_scanline);
    JSAMPROW rows[1] = {state->row};
    if (jpeg_read_scanlines(info, rows, 1) != 1) return DecodeResult::Undecodable;
    uint8_t* out = sink->Row(y);
    const JSAMPLE* in = state->row;
    for (int32_t x = 0; x < width; ++x, in += 3, out += 4) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 0xFF;
    }
  }
  jpeg_finish_decompress(info);
  return DecodeResult::Decoded;
}

}  // namespace

DecodeResult DecodeJpeg(FILE* stream, PixelSink& sink) {
  JpegReadState state{};
  state.info.err = jpeg_std_error(&state.error.base);
  state.error.base.error_exit = JumpBack;
  state.error.base.emit_message = OnJpegMessage;
  state.error.base.output_message = SilenceJpegOutput;
  DecodeResult result = ReadJpeg(&state, stream, &sink);
  jpeg_destroy_decompress(&state.info);
  std::free(state.row);
  return result;
}
