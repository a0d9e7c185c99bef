#include "platform/win32/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>

namespace {

// Past this many bytes of coverage the cache starts over, so that a text of many distinct
// characters in a large font cannot take the memory.
constexpr size_t kCacheBytesLimit = 32u << 20;

// Simulated bold overstrikes by one pixel, as GDI does for faces without a bold style.
constexpr FT_Pos kBoldStrength = 64;

// FreeType allows faces of one library to be used on different threads, but opening and
// closing them must be serialised.
std::mutex gLibraryLock;
FT_Library gLibrary = nullptr;

FT_Face NewFace(const std::string& file, int index) {
  std::lock_guard<std::mutex> hold(gLibraryLock);
  if (!gLibrary && FT_Init_FreeType(&gLibrary) != 0) {
    gLibrary = nullptr;
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(gLibrary, file.c_str(), index, &face) != 0) return nullptr;
  return face;
}

void DoneFace(FT_Face face) {
  std::lock_guard<std::mutex> hold(gLibraryLock);
  FT_Done_Face(face);
}

int32_t RoundPixels(int64_t value26dot6) { return static_cast<int32_t>((value26dot6 + 32) >> 6); }

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& file, int index, int32_t cellHeight,
                                         int32_t emHeight, bool bold) {
  FT_Face face = NewFace(file, index);
  if (!face) return nullptr;
  // GDI measures a font by its Windows ascent and descent when the face has them.
  int64_t ascent = face->ascender;
  int64_t descent = -static_cast<int64_t>(face->descender);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  const int64_t unitsPerEm = face->units_per_EM;
  if (!FT_IS_SCALABLE(face) || unitsPerEm <= 0 || ascent + descent <= 0) {
    DoneFace(face);
    return nullptr;
  }
  const int64_t em26 =
      cellHeight > 0 ? cellHeight * int64_t{64} * unitsPerEm / (ascent + descent) : emHeight * 64;
  if (em26 <= 0 || FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(em26), 72, 72) != 0) {
    DoneFace(face);
    return nullptr;
  }
  const int32_t ascentPixels = RoundPixels(ascent * em26 / unitsPerEm);
  const int32_t cellPixels =
      cellHeight > 0 ? cellHeight : RoundPixels((ascent + descent) * em26 / unitsPerEm);
  return std::unique_ptr<FontFace>(new FontFace(face, ascentPixels, cellPixels, bold));
}

FontFace::FontFace(FT_FaceRec_* face, int32_t ascent, int32_t cellHeight, bool bold)
    : face_(face), ascent_(ascent), cellHeight_(cellHeight), bold_(bold) {}

FontFace::~FontFace() { DoneFace(face_); }

const GlyphImage& FontFace::Glyph(char32_t codePoint) {
  auto found = cache_.find(codePoint);
  if (found != cache_.end()) return found->second;
  GlyphImage image = Render(codePoint);
  if (cacheBytes_ + image.coverage.size() > kCacheBytesLimit) {
    cache_.clear();
    cacheBytes_ = 0;
  }
  cacheBytes_ += image.coverage.size();
  return cache_.emplace(codePoint, std::move(image)).first->second;
}

GlyphImage FontFace::Render(char32_t codePoint) {
  GlyphImage image;
  // A code point the face lacks gets glyph 0, its missing-glyph shape.
  FT_UInt glyphIndex = FT_Get_Char_Index(face_, codePoint);
  if (FT_Load_Glyph(face_, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
    return image;
  }
  FT_GlyphSlot slot = face_->glyph;
  FT_Pos advance = slot->advance.x;
  if (bold_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_EmboldenXY(&slot->outline, kBoldStrength, 0);
    advance += kBoldStrength;
  }
  image.advance = RoundPixels(advance);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return image;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) {
    return image;
  }
  image.left = slot->bitmap_left;
  image.top = slot->bitmap_top;
  image.width = static_cast<int32_t>(bitmap.width);
  image.rows = static_cast<int32_t>(bitmap.rows);
  image.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* from = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    std::memcpy(image.coverage.data() + static_cast<size_t>(row) * bitmap.width, from,
                bitmap.width);
  }
  return image;
}
