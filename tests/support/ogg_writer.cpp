/*
 * Encodes interleaved 16-bit samples as Ogg Vorbis with libvorbis at VBR quality 0.3, makes a
 * seeded noise-like signal, and decodes a file back with vorbisfile. EncodeOgg keeps libvorbis's
 * order: info and comments, then analysis state and block, then the three header packets flushed
 * onto pages of their own before any audio. Audio is then fed in chunks of 1024 frames, and a
 * final zero-length write marks the end of the stream. All state is cleared afterwards, in reverse
 * order of setup.
 */
#include "support/ogg_writer.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdlib>

namespace {

void AppendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), page.header_len);
  out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int sampleRate,
                      const std::vector<std::string>& comments) {
  vorbis_info info;
  vorbis_info_init(&info);
  // A channel count and rate that libvorbis rejects stop the test process here.
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.3f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (const std::string& c : comments) vorbis_comment_add(&comment, c.c_str());
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Integer division drops a trailing partial frame.
  const int frames = static_cast<int>(samples.size()) / channels;
  constexpr int kChunk = 1024;
  for (int at = 0;; at += kChunk) {
    // Frames left, capped at 1024: 2500 frames give 1024, 1024 and 452, then at 3072 the
    // difference is negative and the end is written.
    int n = frames - at < kChunk ? frames - at : kChunk;
    if (n <= 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** planes = vorbis_analysis_buffer(&dsp, n);
      for (int f = 0; f < n; ++f) {
        for (int c = 0; c < channels; ++c) {
          // Scales to the float range libvorbis expects: -32768 becomes -1.0.
          planes[c][f] = samples[static_cast<size_t>(at + f) * channels + c] / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&dsp, n);
    }
    // Blocks are drained after every write, the final zero-length one included, so the last
    // packets reach the stream before the loop breaks.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
      }
    }
    if (n <= 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// The same seed always gives the same samples.
std::vector<int16_t> TestSignal(int frames, int channels, uint32_t seed) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
  uint32_t state = seed;
  for (int16_t& s : samples) {
    state = state * 1664525u + 1013904223u;
    // The high 16 bits, shifted to -32768..32767 and divided by 4, give -8192..8191, a quarter of
    // full scale.
    s = static_cast<int16_t>(static_cast<int32_t>(state >> 16) - 32768) / 4;
  }
  return samples;
}

std::vector<int16_t> DecodeWhole(const std::string& path) {
  OggVorbis_File file;
  std::vector<int16_t> out;
  // An unopenable file gives no samples.
  if (ov_fopen(path.c_str(), &file) != 0) return out;
  char block[4096];
  int bitstream = 0;
  // Asks for little-endian, 16-bit, signed samples; the return is a byte count, 0 at the end of
  // the stream.
  for (long n; (n = ov_read(&file, block, sizeof block, 0, 2, 1, &bitstream)) != 0;) {
    // Negative returns are errors or holes; they are skipped and reading goes on.
    if (n < 0) continue;
    const auto* s = reinterpret_cast<const int16_t*>(block);
    // Each sample is two bytes.
    out.insert(out.end(), s, s + n / 2);
  }
  ov_clear(&file);
  return out;
}
