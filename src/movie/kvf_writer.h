// The one movie writer of the process, driven by the developer commands on the main thread:
// BeginKvfWrite, exactly frameCount frames, then FinishKvfWrite. Every failure ends the
// program; none is returned.
#pragma once

#include <cstdint>
#include <cstdio>

class Bitmap;

struct KvfWriterState {
  FILE* file;  // the movie being written; null while the writer is idle
  int32_t width;
  int32_t height;
  double fps;
  int32_t frameCount;
  int32_t jpegQuality;  // libjpeg's 0 to 100 scale, for frames encoded from bitmaps
  int32_t framesWritten;
};

extern KvfWriterState gKvfWriter;

// Creates (or truncates) the movie file and writes its header.
void BeginKvfWrite(const char* path, int32_t width, int32_t height, double fps, int32_t frameCount,
                   int32_t jpegQuality);
// Appends a frame encoded from a bitmap of exactly the announced size.
void WriteKvfFrameFromBitmap(const Bitmap& bitmap);
// Appends a frame holding the bytes of the JPEG file at `path`, unchanged.
void WriteKvfFrameFromJpegFile(const char* path);
// Closes the movie once every announced frame has been written; the writer becomes idle.
void FinishKvfWrite();

// Ends the program because the movie file could not be written.
[[noreturn]] void KvfWriteFailed();
