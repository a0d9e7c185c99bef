// libjpeg reports errors through our manager only: it jumps back here instead of printing and
// ending the process. Nothing with a destructor lives in the frames such a jump leaves.
// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "graphics/bitmap.h"

namespace {

// Everything the encoder must free after a jump. WriteJpegFrame frees rows and samples, which stay
// null until they are allocated.
struct JpegWriteState {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  std::jmp_buf jump;
  JSAMPROW* rows;
  JSAMPLE* samples;
};

// Finds the jump buffer through client_data, which points at the whole state.
[[noreturn]] void JumpBack(j_common_ptr info) {
  std::longjmp(static_cast<JpegWriteState*>(info->client_data)->jump, 1);
}

void SilenceJpegOutput(j_common_ptr) {}

// The frame that an error jumps back to.
bool EncodeRows(JpegWriteState* state, const Bitmap* bitmap, FILE* file, int quality) {
  jpeg_compress_struct* info = &state->info;
  // A libjpeg error lands here with a false result, and the caller then destroys the compressor.
  if (setjmp(state->jump)) return false;
  jpeg_create_compress(info);
  info->client_data = state;
  jpeg_stdio_dest(info, file);
  info->image_width = static_cast<JDIMENSION>(bitmap->width);
  info->image_height = static_cast<JDIMENSION>(bitmap->height);
  info->input_components = 3;
  info->in_color_space = JCS_RGB;
  jpeg_set_defaults(info);
  // TRUE keeps the quantisation tables within baseline limits.
  jpeg_set_quality(info, quality, TRUE);
  jpeg_start_compress(info, TRUE);

  auto width = static_cast<size_t>(bitmap->width);
  auto height = static_cast<size_t>(bitmap->height);
  // The whole image is converted at once: 640 x 480 takes 480 row pointers and 921600 sample
  // bytes.
  state->rows = static_cast<JSAMPROW*>(std::malloc(height * sizeof(JSAMPROW)));
  state->samples = static_cast<JSAMPLE*>(std::malloc(width * height * 3));
  if (!state->rows || !state->samples) return false;
  const uint8_t* in = bitmap->pixels;
  for (size_t y = 0; y < height; ++y) {
    JSAMPLE* out = state->samples + y * width * 3;
    state->rows[y] = out;
    for (size_t x = 0; x < width; ++x, in += 4, out += 3) {
      // B, G, R, A becomes R, G, B, and alpha is dropped.
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  jpeg_write_scanlines(info, state->rows, static_cast<JDIMENSION>(height));
  std::free(state->rows);
  std::free(state->samples);
  // Nulled before jpeg_finish_compress, so that after a jump from it the caller does not free them
  // again.
  state->rows = nullptr;
  state->samples = nullptr;
  jpeg_finish_compress(info);
  return true;
}

}  // namespace

int64_t Bitmap::WriteJpegFrame(FILE* file, int32_t quality) const {
  long start = file ? std::ftell(file) : -1;
  if (start < 0 || dc == nullptr) return -1;
  JpegWriteState state{};
  state.info.err = jpeg_std_error(&state.error);
  state.error.error_exit = JumpBack;
  state.error.output_message = SilenceJpegOutput;
  // Set before EncodeRows, so that an error inside jpeg_create_compress already finds the jump
  // buffer.
  state.info.client_data = &state;
  bool encoded = EncodeRows(&state, this, file, quality);
  jpeg_destroy_compress(&state.info);
  std::free(state.rows);
  std::free(state.samples);
  long end = std::ftell(file);
  // The size is how far the file position moved; a position that went backwards counts as a
  // failure.
  if (!encoded || end < start) return -1;
  return end - start;
}
