// The native side of a script Font: a GDI font made for one cell size, the settings of one of
// five styles, and the optional gaiji and icon images, each read as a grid of cells.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/texture_object.h"
#include "platform/win32/font.h"
#include "text/font_cells.h"

class FontObject {
 public:
  static constexpr int32_t kNormal = 0;
  static constexpr int32_t kShadow = 1;
  static constexpr int32_t kOutline = 2;
  static constexpr int32_t kGradation = 3;
  static constexpr int32_t kFancy = 4;

  FontObject();
  ~FontObject();
  FontObject(const FontObject&) = delete;
  FontObject& operator=(const FontObject&) = delete;

  // Stores the sizes and the face (cut to 259 bytes), makes the GDI font and the canvas of
  // one cell. A font that cannot be made leaves `font` null: text is then drawn in the
  // canvas's stock font. A canvas that cannot be made (a size below 1 x 1) draws nothing.
  void Create(int32_t cellWidthIn, int32_t heightIn, int32_t weightIn, const char* faceIn);

  // The drawing passes. Each locks the strip of the texture the text covers and composites
  // the cells from left to right; a cell outside the texture or a malformed escape raises a
  // script error after the lock and the canvas's selection are undone, leaving the cells
  // before it drawn. DrawPlain returns the number of cells, DrawGradation the text's length
  // in UTF-16 units, DrawOutline and DrawFancy the result of their first pass. Positions are
  // taken in 64 bits so that offsets added to them cannot wrap: any beyond 32 bits lie
  // outside every texture.
  int32_t DrawPlain(TextureObject& texture, const char16_t* text, int64_t x, int64_t y,
                    uint32_t color, bool drawIcons);
  int32_t DrawGradation(TextureObject& texture, const char16_t* text, int64_t x, int64_t y,
                        uint32_t start, uint32_t end);
  int32_t DrawOutline(TextureObject& texture, const char16_t* text, int64_t x, int64_t y);
  int32_t DrawFancy(TextureObject& texture, const char16_t* text, int64_t x, int64_t y);

  int32_t cellWidth;
  int32_t height;
  int32_t weight;
  uint32_t color1;
  uint32_t color2;
  uint32_t color3;
  int32_t shadowDx;
  int32_t shadowDy;
  int32_t style;
  char face[260];
  HFONT font;
  Bitmap textBitmap;
  Bitmap gaijiBitmap;
  Bitmap iconBitmap;

 private:
  struct Ink;
  enum class PassEnd : uint8_t;
  struct PassResult;

  int32_t Draw(TextureObject& texture, const char16_t* text, int64_t x, int64_t y, const Ink& ink);
  PassResult RunPass(TextureObject& texture, const char16_t* text, int64_t x, int64_t y,
                     const Ink& ink);
  void DrawCell(const TextCell& cell, uint8_t* texels, int32_t pitch, const Ink& ink);
  int32_t DrawRing(TextureObject& texture, const char16_t* text, int64_t x, int64_t y,
                   uint32_t color);
};
