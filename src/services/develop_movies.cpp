/*
 * Turns a folder of JPEG or PNG images into a KVF movie through the kvf_writer calls, in the order
 * BeginKvfWrite, one frame write per listed file, then FinishKvfWrite. Each builder runs inside
 * InFolder and lists the images there. It decodes only the first image, to give the movie its size
 * and its frame count. JPEG files go in as their own bytes. PNG files are decoded and passed
 * through BuildAlphaFrame, so their movie is twice as wide as the images. An image that cannot be
 * loaded is reported through FatalError.
 */
#include "services/develop_movies.h"

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "movie/kvf_writer.h"
#include "platform/win32/files.h"
#include "services/develop_image_list.h"

namespace {

// An image the builders read: a file they just listed that cannot be opened now, or one of
// no usable size, cannot become a frame.
void LoadImage(Bitmap& bitmap, const std::string& name) {
  // A load that succeeds but leaves no device context counts as failed too, because the callers
  // read the bitmap's size and pixels next.
  if (!bitmap.Load(name.c_str(), name.c_str(), 0, 0) || bitmap.dc == nullptr) {
    FatalError("ファイル\"%s\"を開けませんでした。", FileNameForMessage(name.c_str()).text);
  }
}

void ReportProgress(const std::string& name) {
  // Printed and flushed before each frame, so the line shows at once even when stdout is buffered.
  std::printf("ファイル\"%s\"を処理しています。\n", FileNameForMessage(name.c_str()).text);
  std::fflush(stdout);
}

// Runs `build` in `folder` and comes back to the working folder however it returns: archive
// members are read relative to it.
template <typename Build>
void InFolder(const char* folder, Build build) {
  char previous[4096];
  // When the current folder does not fit the 4096 bytes, GetCurrentDirectoryA returns the size it
  // needs, which is at least sizeof previous. Then known is false and the folder is not restored
  // afterwards.
  DWORD length = GetCurrentDirectoryA(sizeof previous, previous);
  bool known = length != 0 && length < sizeof previous;
  // The result is not checked: when folder cannot be entered, build lists and reads the current
  // folder.
  SetCurrentDirectoryA(folder);
  build();
  if (known) SetCurrentDirectoryA(previous);
}

int32_t FrameCount(const std::vector<std::string>& names) {
  // The writer takes the frame count as int32_t, so a list longer than INT32_MAX has no count it
  // can be given.
  if (names.size() > static_cast<size_t>(INT32_MAX)) FatalError("内部エラー");
  return static_cast<int32_t>(names.size());
}

}  // namespace

// A frame row is 8*w bytes: colour in the first 4*w, alpha in the next 4*w. For w = 3, source row
// y starts at byte 12*y, frame row y at byte 24*y, and its alpha half at byte 24*y + 12.
void BuildAlphaFrame(const Bitmap& source, Bitmap& frame) {
  int32_t w = source.width, h = source.height;
  // The check w > INT32_MAX / 2 keeps 2*w from overflowing int32_t, and a null dc means the source
  // has no pixels to read.
  if (source.dc == nullptr || w > INT32_MAX / 2 || !frame.Create(2 * w, h)) {
    FatalError("メモリが足りません。");
  }
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* in = source.pixels + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    uint8_t* colour = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(w) * 8;
    uint8_t* alpha = colour + static_cast<size_t>(w) * 4;
    for (int32_t x = 0; x < w; ++x, in += 4, colour += 4, alpha += 4) {
      uint8_t a = in[3];
      // Where alpha is 0 the colour channels are zeroed, so fully transparent pixels are black on
      // the left whatever colour they stored.
      colour[0] = a ? in[0] : 0;
      colour[1] = a ? in[1] : 0;
      colour[2] = a ? in[2] : 0;
      // Both halves get alpha 0xFF, so the transparency is carried only by the grey right half.
      colour[3] = 0xFF;
      alpha[0] = alpha[1] = alpha[2] = a;
      alpha[3] = 0xFF;
    }
  }
}

void BuildKvfFromJpegFolder(const char* moviePath, const char* folder, double fps) {
  InFolder(folder, [&] {
    std::vector<std::string> names = ListFolderImages({"jpeg", "jpg"});
    // Returning before BeginKvfWrite means no movie file is started for an empty folder.
    if (names.empty()) return;
    {
      // Only the first image is decoded, for the movie's size; the frames are its files' bytes.
      Bitmap first;
      LoadImage(first, names.front());
      BeginKvfWrite(moviePath, first.width, first.height, fps, FrameCount(names), 100);
    }
    for (const std::string& name : names) {
      ReportProgress(name);
      WriteKvfFrameFromJpegFile(name.c_str());
    }
    FinishKvfWrite();
  });
}

void BuildKvfFromPngFolder(const char* moviePath, const char* folder, double fps,
                           int32_t jpegQuality) {
  InFolder(folder, [&] {
    std::vector<std::string> names = ListFolderImages({"png"});
    if (names.empty()) return;
    {
      // This block releases the first bitmap before the loop, which decodes every file again, the
      // first one included.
      Bitmap first;
      LoadImage(first, names.front());
      if (first.width > INT32_MAX / 2) FatalError("メモリが足りません。");
      // Only the first image's size reaches the writer, doubled for the side-by-side layout.
      BeginKvfWrite(moviePath, 2 * first.width, first.height, fps, FrameCount(names), jpegQuality);
    }
    for (const std::string& name : names) {
      ReportProgress(name);
      // These bitmaps are declared inside the loop, so each decoded image and its frame are
      // released before the next file is read.
      Bitmap source, frame;
      LoadImage(source, name);
      BuildAlphaFrame(source, frame);
      WriteKvfFrameFromBitmap(frame);
    }
    FinishKvfWrite();
  });
}
