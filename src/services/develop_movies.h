// The developer commands that turn the images of a folder into a KVF movie.
#pragma once

#include <cstdint>

class Bitmap;

// Enters `folder` (staying in the current folder when it cannot) and writes its JPEG images,
// in name order, unchanged as the frames of the movie at `moviePath`. Without images nothing
// is written. The working folder is the same again when it returns.
void BuildKvfFromJpegFolder(const char* moviePath, const char* folder, double fps);
// The same for PNG images, each encoded as a side-by-side colour and alpha frame.
void BuildKvfFromPngFolder(const char* moviePath, const char* folder, double fps,
                           int32_t jpegQuality);

// Makes `frame` twice as wide as `source`: its colour on the left (opaque black where the
// alpha is 0), its alpha as grey on the right, every pixel opaque.
void BuildAlphaFrame(const Bitmap& source, Bitmap& frame);
