// Font#put drawing into textures in a running game.
#include <gtest/gtest.h>

#include <string>

#include "e2e/font_game.h"

namespace {

// Two 16-wide cells drawn at (8, 4) span x 8 to 40 and y 4 to 20, which is the rectangle every
// count below uses. The texture starts all zero, so any non-zero texel was written by the put.
TEST(FontPut, NormalTextOnATransparentTextureTakesTheColourWithCoverageAsAlpha) {
  GameFolder game;
  EXPECT_EQ(Findings(game, R"(
  f = Font.new(16, 16)
  check 'size', [f.getwidth, f.getheight]
  t = Texture.new(64, 48)
  t.fill(0)
  f.style(Font::NORMAL, 0xFF4080C0)
  check 'cells', f.put(t, '永あ', 8, 4)
  t.save('normal.png')
  check 'empty', f.put(t, '', 8, 4)
)"),
            "size=[16, 16]\ncells=2\nempty=0\n");
  SavedPicture picture = Saved(game, "normal.png");
  ASSERT_EQ(picture.width, 64);
  TexelCount written = CountTexels(picture, 8, 4, 40, 20, Written);
  EXPECT_GT(written.inside, 40);
  EXPECT_EQ(written.outside, 0);
  // Masking off the top byte compares only the colour, so alpha can vary with coverage.
  TexelCount coloured =
      CountTexels(picture, 8, 4, 40, 20, [](uint32_t t) { return (t & 0xFFFFFF) == 0x4080C0; });
  EXPECT_EQ(coloured.inside, written.inside) << "every written texel has the colour";
  TexelCount partial =
      CountTexels(picture, 8, 4, 40, 20, [](uint32_t t) { return t != 0 && (t >> 24) != 0xFF; });
  EXPECT_GT(partial.inside, 0) << "anti-aliased edges give partial alpha";
}

// The texture is 64 x 64, and four 16-wide cells need exactly 64 texels. From x = 1 the fourth
// cell would end at 65, so three cells are drawn before the error. From y = 48 the cells end at 64
// and fit; from y = 49 they do not. A deleted texture refuses any non-empty text with the same
// message, yet takes an empty one.
TEST(FontPut, CellsOutsideTheTextureAreRefusedAfterTheCellsBeforeThem) {
  GameFolder game;
  EXPECT_EQ(Findings(game, R"(
  f = Font.new(16, 16)
  tries = {
    'fits' => [0, 0], 'right' => [1, 0], 'bottom' => [0, 48], 'below' => [0, 49],
    'left' => [-1, 0], 'up' => [0, -1],
  }
  tries.each do |name, (x, y)|
    t = Texture.new(64, 64)
    t.fill(0)
    begin
      check name, f.put(t, '■■■■', x, y)
    rescue RuntimeError => e
      check name, e.message
    end
    t.save("#{name}.png")
  end
  gone = Texture.new(8, 8)
  gone.delete
  check 'deleted empty', f.put(gone, '', 0, 0)
  begin; f.put(gone, 'a', 0, 0); rescue RuntimeError => e; check 'deleted', e.message; end
)"),
            "fits=4\n"
            "right=テクスチャの外にフォントを書こうとしました。\n"
            "bottom=4\n"
            "below=テクスチャの外にフォントを書こうとしました。\n"
            "left=テクスチャの外にフォントを書こうとしました。\n"
            "up=テクスチャの外にフォントを書こうとしました。\n"
            "deleted empty=0\n"
            "deleted=テクスチャの外にフォントを書こうとしました。\n");
  EXPECT_EQ(CountTexels(Saved(game, "fits.png"), 0, 0, 64, 16, Written).outside, 0);
  TexelCount right = CountTexels(Saved(game, "right.png"), 1, 0, 49, 16, Written);
  EXPECT_GT(right.inside, 100) << "three cells drawn";
  EXPECT_EQ(right.outside, 0) << "nothing of the fourth";
  EXPECT_GT(CountTexels(Saved(game, "bottom.png"), 0, 48, 64, 64, Written).inside, 100);
  // An empty rectangle makes outside count every written texel, so these pictures must be
  // untouched: the first cell was already refused.
  for (const char* refused : {"below.png", "left.png", "up.png"}) {
    EXPECT_EQ(CountTexels(Saved(game, refused), 0, 0, 0, 0, Written).outside, 0) << refused;
  }
}

// The escape makes ※ start gaiji cells and turns icons off, so '■※12' is two cells. Gradation
// still reports 4 for the same text, and an empty text reports 0 in every style. Style 9 returns 0
// and leaves the 0x12345678 fill alone.
TEST(FontPut, EachStyleDrawsItsPasses) {
  GameFolder game;
  EXPECT_EQ(Findings(game, R"(
  f = Font.new(16, 16)
  Font.escape('※', '')
  t = Texture.new(64, 48)
  { 'shadow' => [Font::SHADOW, 0xFFFFFF, 0xFF0000, 2, 3],
    'outline' => [Font::OUTLINE, 0xFFFFFF, 0x0000FF],
    'gradation' => [Font::GRADATION, 0x000000, 0xFFFFFF],
    'fancy' => [Font::FANCY, 0x000000, 0xFFFFFF, 0x00FF00] }.each do |name, settings|
    t.fill(0)
    f.style(*settings)
    check name, [f.put(t, '■※12', 10, 10), f.put(t, '', 0, 0)]
    t.save("#{name}.png")
  end
  f.style(Font::NORMAL, -1)
  check 'normal escape', f.put(t, '※12', 0, 0)
  f.style(9, 1)
  t.fill(0x12345678)
  check 'unknown', f.put(t, '■', 0, 0)
  t.save('unknown.png')
)"),
            "shadow=[2, 0]\noutline=[2, 0]\ngradation=[4, 0]\nfancy=[2, 0]\n"
            "normal escape=1\nunknown=0\n");
  // The text is at (10, 10), the shadow at (12, 13).
  auto red = [](uint32_t t) { return (t & 0xFFFFFF) == 0xFF0000 && t >> 24 != 0; };
  // Offsets 2 and 3 move the 32 x 16 text box from (10, 10) to (12, 13), so it ends at (44, 29).
  TexelCount shadow = CountTexels(Saved(game, "shadow.png"), 12, 13, 44, 29, red);
  EXPECT_GT(shadow.inside, 0) << "the shadow shows below and right of the text";
  EXPECT_EQ(shadow.outside, 0);
  // An outline covers one more texel on every side.
  TexelCount outline = CountTexels(Saved(game, "outline.png"), 10, 10, 44, 28, Written);
  EXPECT_EQ(outline.outside, 0);
  auto blue = [](uint32_t t) { return (t & 0xFFFFFF) == 0x0000FF && t >> 24 != 0; };
  EXPECT_GT(CountTexels(Saved(game, "outline.png"), 0, 0, 0, 0, blue).outside, 0);
  // A texel matches when its red, green and blue are equal and strictly between 0 and 0xFF: a
  // shade between gradation's black and white, looked for in the first cell only.
  auto grey = [](uint32_t t) {
    uint32_t b = t & 0xFF;
    return t != 0 && b != 0 && b != 0xFF && (t >> 8 & 0xFF) == b && (t >> 16 & 0xFF) == b;
  };
  EXPECT_GT(CountTexels(Saved(game, "gradation.png"), 10, 10, 26, 26, grey).inside, 10);
  auto green = [](uint32_t t) { return (t & 0xFFFFFF) == 0x00FF00 && t >> 24 != 0; };
  EXPECT_GT(CountTexels(Saved(game, "fancy.png"), 10, 10, 44, 28, green).inside, 0);
  EXPECT_EQ(Saved(game, "unknown.png").pixels, std::vector<uint32_t>(64 * 48, 0x12345678));
}

// The texture is 33 wide and two 16-wide cells take 32, so passes at x 0 and x 1 fit. A third pass
// at x 2 would need 34 texels and is refused, before any pass one row down or the text's white
// pass.
TEST(FontPut, AnOutlineOneTexelTooWideStopsInItsThirdPass) {
  GameFolder game;
  EXPECT_EQ(Findings(game, R"(
  f = Font.new(16, 16)
  f.style(Font::OUTLINE, 0xFFFFFF, 0x0000FF)
  t = Texture.new(33, 18)
  t.fill(0)
  begin; f.put(t, '■■', 0, 0); rescue RuntimeError => e; check 'third pass', e.message; end
  t.save('outline.png')
)"),
            "third pass=テクスチャの外にフォントを書こうとしました。\n");
  SavedPicture picture = Saved(game, "outline.png");
  auto blue = [](uint32_t t) { return t != 0 && (t & 0xFFFFFF) == 0x0000FF; };
  TexelCount drawn = CountTexels(picture, 0, 0, 33, 16, blue);
  EXPECT_GT(drawn.inside, 100) << "the passes at (0, 0) and (1, 0)";
  EXPECT_EQ(drawn.outside, 0) << "no pass one row down";
  EXPECT_GT(CountTexels(picture, 18, 0, 33, 16, blue).inside, 0) << "their second cells";
  auto white = [](uint32_t t) { return t != 0 && (t & 0xFFFFFF) == 0xFFFFFF; };
  EXPECT_EQ(CountTexels(picture, 0, 0, 0, 0, white).outside, 0) << "the text's pass never ran";
}

// Four 4-wide cells fill the 16-wide texture. Gaiji 1 (white) draws the style colour fully opaque,
// even though 0x00FF00 has a zero top byte. Gaiji 0 (black) leaves its texels at 0. Icon 0 keeps
// its own red, and gaiji 9, past the sheet's two cells, draws nothing. The later ext of a two-byte
// file does not end the program or change these results. Under SHADOW the icon cell still counts
// as 1 but writes nothing.
TEST(FontPut, GaijiCellsAreMasksAndIconCellsPictures) {
  GameFolder game;
  // Gaiji cells of 4 x 4: cell 0 black, cell 1 white. Icon cell 0: red, opaque.
  std::vector<uint32_t> gaiji(8 * 4, 0xFF000000);
  for (int y = 0; y < 4; ++y) {
    for (int x = 4; x < 8; ++x) gaiji[y * 8 + x] = 0xFFFFFFFF;
  }
  game.Write("data/gaiji.png", EncodeBgraPng(gaiji, 8, 4));
  game.Write("data/icons.png", EncodeBgraPng(std::vector<uint32_t>(16, 0xFFFF0000), 4, 4));
  game.Write("data/other.bmp", "BM");
  EXPECT_EQ(Findings(game, R"(
  f = Font.new(4, 4)
  f.ext('gaiji.png')
  f.icon('icons.png')
  f.ext('other.bmp')
  Font.escape('※', '＠')
  t = Texture.new(16, 4)
  t.fill(0)
  f.style(Font::NORMAL, 0x00FF00)
  check 'normal', f.put(t, '※1※0＠0※9', 0, 0)
  t.save('normal.png')
  t.fill(0)
  f.style(Font::SHADOW, 0x00FF00, 0, 0, 0)
  check 'shadow', f.put(t, '＠0', 0, 0)
  t.save('shadow.png')
)"),
            "normal=4\nshadow=1\n");
  SavedPicture normal = Saved(game, "normal.png");
  ASSERT_EQ(normal.pixels.size(), 64u);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint32_t expected = x < 4 ? 0xFF00FF00 : x >= 8 && x < 12 ? 0xFFFF0000 : 0;
      EXPECT_EQ(normal.pixels[y * 16 + x], expected) << x << "," << y;
    }
  }
  EXPECT_EQ(Saved(game, "shadow.png").pixels, std::vector<uint32_t>(64, 0));
}

// A missing image ends the program with status 255 and a single box naming the file, for both
// methods.
TEST(FontPut, ImagesThatDoNotResolveEndTheProgram) {
  for (const auto& [method, message] :
       {std::pair{"ext", "外字ファイル\"none.png\"が見つかりません。"},
        std::pair{"icon", "アイコンファイル\"none.png\"が見つかりません。"}}) {
    GameFolder game;
    game.Write("data/root.rb",
               GameScript(std::string("Font.new(4, 4).") + method + "('none.png')"));
    GameRun run = game.Run();
    EXPECT_EQ(run.status, 255);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0]["text"], message);
  }
}

}  // namespace
