// A byte window over a file (a plain file, or a member inside an archive), read by the
// Ogg Vorbis decoder through the four data-source callbacks.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>

struct OggSource {
  FILE* file;        // null once closed
  int64_t start;     // byte offset of the stream in the file
  int64_t size;      // byte length of the stream
  int64_t position;  // read position counted from start (0 to size)
};
// A window whose start and size are both 0 stands for the whole file.

size_t OggSourceRead(void* destination, size_t itemSize, size_t count, void* source);
int OggSourceSeek(void* source, ogg_int64_t offset, int origin);
int OggSourceClose(void* source);
long OggSourceTell(void* source);

extern const ov_callbacks kOggSourceCallbacks;
