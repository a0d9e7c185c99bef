// The methods of Texture in a running game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/texture_game.h"

namespace {

// The accepted forms are a name or two integers within signed 32 bits. 2**31 and -2**31 - 1 are
// one past each end and raise the RuntimeError message, as do a float, a lone number and nil. A
// wrong argument count or a NUL in the name raises ArgumentError instead.
TEST(TextureMethods, ArgumentsOtherThanANameOrTwo32BitIntegersAreRefused) {
  GameFolder game;
  EXPECT_EQ(Findings(game, R"(
  t = Texture.new(64, 32)
  check 'size', [t.getwidth, t.getheight]
  tries = {
    'float' => -> { Texture.new(64.0, 32) },
    'one number' => -> { Texture.new(5) },
    'nil' => -> { Texture.new(nil, 3) },
    'wide' => -> { Texture.new(2**31, 1) },
    'low' => -> { Texture.new(1, -2**31 - 1) },
  }
  tries.each do |name, try|
    begin
      try.call
      check name, 'accepted'
    rescue RuntimeError => e
      check name, e.message
    end
  end
  begin; Texture.new; rescue ArgumentError; check 'none', 'ArgumentError'; end
  begin; Texture.new(1, 2, 3); rescue ArgumentError; check 'three', 'ArgumentError'; end
  begin; Texture.new("a\0b.png"); rescue ArgumentError; check 'nul', 'ArgumentError'; end
)"),
            "size=[64, 32]\n"
            "float=Texture.new 引数エラー.\n"
            "one number=Texture.new 引数エラー.\n"
            "nil=Texture.new 引数エラー.\n"
            "wide=Texture.new 引数エラー.\n"
            "low=Texture.new 引数エラー.\n"
            "none=ArgumentError\nthree=ArgumentError\nnul=ArgumentError\n");
}

// A deleted texture, one from allocate that was never initialised, and a subclass whose initialize
// skips super all report size 0 and return nil from fill, mask, monotone and delete. A subclass
// that calls super(3, 2) gets that size, and initialize_copy from a String raises TypeError.
TEST(TextureMethods, TexturesWithoutATextureAreHarmless) {
  GameFolder game;
  EXPECT_EQ(Findings(game, R"(
  t = Texture.new(8, 8)
  t.delete
  check 'deleted', [t.getwidth, t.getheight, t.fill(-1), t.mask, t.monotone(1), t.delete]
  a = Texture.allocate
  check 'allocated', [a.getwidth, a.getheight, a.fill(-1), a.mask, a.monotone(1), a.delete]
  skipped = Class.new(Texture) { def initialize; end }
  check 'subclass', [skipped.new.getwidth, skipped.new.fill(1), skipped.new.delete]
  sized = Class.new(Texture) { def initialize; super(3, 2); end }
  check 'sized', [sized.new.getwidth, sized.new.getheight]
  begin; Texture.new(2, 2).send(:initialize_copy, 'x'); rescue TypeError; check 'copy', 'TypeError'; end
)"),
            "deleted=[0, 0, nil, nil, nil, nil]\n"
            "allocated=[0, 0, nil, nil, nil, nil]\n"
            "subclass=[0, nil, nil]\nsized=[3, 2]\ncopy=TypeError\n");
}

// dup and clone copy the pixels as they are at that moment, so filling d later leaves t and c at
// 0xFF112233. initialize_copy from d itself keeps d's contents. Calling initialize again on
// existing textures replaces their size, from numbers or from a file.
TEST(TextureMethods, CopiesAreIndependentAndOperationsFollowTheirRules) {
  GameFolder game;
  game.Write("data/pixel.png", EncodeBgraPng({0x12345678}, 1, 1));
  EXPECT_EQ(Findings(game, R"(
  t = Texture.new(3, 2)
  t.fill(0xFF112233)
  d = t.dup
  c = t.clone
  d.fill(0x80445566)
  t.save('t.png'); d.save('d.png'); c.save('c.png')
  d.send(:initialize_copy, d)
  d.save('self.png')
  m = Texture.new(2, 1)
  m.fill(0x01020304); m.monotone(-1); m.save('monotone.png')
  m.fill(0x01020304); m.mask; m.save('mask.png')
  m.fill(0); m.mask; m.save('mask0.png')
  t.send(:initialize, 5, 4)
  check 'again', [t.getwidth, t.getheight]
  c.send(:initialize, 'pixel.png')
  check 'loaded', [c.getwidth, c.getheight]
)"),
            "again=[5, 4]\nloaded=[1, 1]\n");
  EXPECT_EQ(Saved(game, "t.png").pixels, std::vector<uint32_t>(6, 0xFF112233));
  EXPECT_EQ(Saved(game, "c.png").pixels, std::vector<uint32_t>(6, 0xFF112233));
  EXPECT_EQ(Saved(game, "d.png").pixels, std::vector<uint32_t>(6, 0x80445566));
  EXPECT_EQ(Saved(game, "self.png").pixels, std::vector<uint32_t>(6, 0x80445566));
  // monotone(-1) on 0x01020304 keeps alpha 01 and sets all three colour channels to one value, 03
  // here.
  EXPECT_EQ(Saved(game, "monotone.png").pixels, std::vector<uint32_t>(2, 0x01030303));
  // mask keeps alpha and makes the colour white. A fully transparent 0 fill stays all zero.
  EXPECT_EQ(Saved(game, "mask.png").pixels, std::vector<uint32_t>(2, 0x01FFFFFF));
  EXPECT_EQ(Saved(game, "mask0.png").pixels, std::vector<uint32_t>(2, 0));
}

// A failed save raises a RuntimeError quoting the path as given, and creates none of the missing
// folders.
TEST(TextureMethods, SaveThatCannotWriteRaisesAnErrorNamingThePath) {
  GameFolder game;
  EXPECT_EQ(Findings(game, R"(
  t = Texture.new(2, 2)
  begin
    t.save('no/such/folder/x.png')
  rescue RuntimeError => e
    check 'error', e.message
  end
)"),
            "error=ファイル\"no/such/folder/x.png\"を保存できませんでした。\n");
  EXPECT_FALSE(game.Exists("no"));
}

TEST(TextureMethods, RenderCapturesTheFrameOpaque) {
  GameFolder game;
  // The capture waits for the second update so a frame has been presented. The transparent white
  // fill is overwritten by the frame, which comes out opaque black, with alpha forced to FF.
  game.Write("data/root.rb", R"(
def Game.initialize; $frames = 0; end
def Game.update
  $frames += 1
  return if $frames < 2
  s = Texture.new(64, 48)
  s.fill(0x00FFFFFF)
  s.render
  s.save('screen.png')
  exit
end
def Game.finalize; end
Game.window(64, 48)
)");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.boxes.empty());
  SavedPicture screen = Saved(game, "screen.png");
  EXPECT_EQ(screen.width, 64);
  EXPECT_EQ(screen.pixels, std::vector<uint32_t>(64 * 48, 0xFF000000)) << "a cleared frame";
}

}  // namespace
