// One font face at one size, with the glyphs it has rendered so far. Safe to use from several
// threads: each call holds the face's own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

// A rendered glyph: `width` x `rows` coverage bytes (0 to 255), row by row, to be placed
// `left` pixels right of the pen and with its top row `top` pixels above the baseline.
struct GlyphImage {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t rows = 0;
  int32_t advance = 0;  // whole pixels the pen moves on
  std::vector<uint8_t> coverage;
};

class FontFace {
 public:
  // The face `index` of the font file, sized so that ascent plus descent (GDI's cell height)
  // is `cellHeight` pixels, or the em is `emHeight` pixels when `cellHeight` is 0. Null when
  // the file cannot be read as a scalable font.
  static std::unique_ptr<FontFace> Open(const std::string& file, int index, int32_t cellHeight,
                                        int32_t emHeight, bool bold);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int32_t Ascent() const { return ascent_; }
  int32_t CellHeight() const { return cellHeight_; }

  // Calls `use` with the glyph of the code point (the face's missing-glyph shape when it has
  // none), rendered once and kept. The image is only valid during the call.
  template <typename Use>
  void WithGlyph(char32_t codePoint, Use&& use) {
    std::lock_guard<std::mutex> hold(lock_);
    use(Glyph(codePoint));
  }

 private:
  FontFace(FT_FaceRec_* face, int32_t ascent, int32_t cellHeight, bool bold);
  const GlyphImage& Glyph(char32_t codePoint);
  GlyphImage Render(char32_t codePoint);

  std::mutex lock_;
  FT_FaceRec_* const face_;
  const int32_t ascent_;
  const int32_t cellHeight_;
  const bool bold_;
  std::unordered_map<char32_t, GlyphImage> cache_;
  size_t cacheBytes_ = 0;
};
