// The KVF class in a running game: movies played into textures, loose and from archives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/texture_game.h"
#include "support/kvf_files.h"
#include "support/peak_at_box.h"

namespace {

// Turns the movie GreyKvf builds from a size, a frame rate and grey levels into the bytes of a KVF
// file, ready to write into a game folder.
std::string GreyMovie(int width, int height, double fps, const std::vector<uint8_t>& greys) {
  return EncodeKvf(GreyKvf(width, height, fps, greys));
}

// One script takes a movie from opening to deletion, and the whole list of findings is compared at
// once. Its checks show that a second delete does nothing, and that a deleted movie keeps its size
// while no longer playing.
TEST(KvfClass, ALifeFromOpeningToDeletion) {
  GameFolder game;
  // Long enough that the last frame is still to come when the first copy is taken, however
  // late a loaded machine runs the script.
  game.Write("data/m.kvf", GreyMovie(16, 8, 10.0, std::vector<uint8_t>(12, 0x40)));
  // A PNG opened as a KVF gives a movie of size 0 x 0 that does not play; copying it into a
  // texture is then a size mismatch.
  game.Write("data/p.png", EncodeBgraPng({0xFF000000}, 1, 1));
  KvfBytes invalid = GreyKvf(4, 4, 30.0, {0x80});
  // A negative width spoils the header. Opening the file still gives an object, which reports 0 x
  // 0, rather than ending the game.
  invalid.width = -1;
  game.Write("data/invalid.kvf", EncodeKvf(invalid));
  // The script opens this entry as 'Movies/A.kvf', so the lookup finds it despite the other case
  // and the other slash.
  game.Write("00.rvk", Archive({{"movies\\a.kvf", GreyMovie(4, 4, 30.0, {0xC0, 0xC0})}}));
  EXPECT_EQ(
      Findings(game, R"(
  def error; yield; 'none'; rescue => e; "#{e.class}: #{e.message}"; end
  m = KVF.new('m.kvf')
  t = Texture.new(16, 8)
  check 'size', [m.getwidth, m.getheight, m.isplaying]
  check 'wrong size', error { m.totexture(Texture.new(8, 8)) }
  check 'not playing', error { m.totexture(t) }
  check 'not a texture', error { m.totexture('t') }
  m.play(false, nil)
  check 'playing', m.isplaying
  m.totexturewait(t)
  t.save('m.png')
  nil while m.isplaying
  check 'last frame', error { m.totexturewait(t) }
  check 'ended', error { m.totexturewait(t) }
  m.play(1, false)
  check 'again', m.isplaying
  m.delete
  m.delete
  check 'deleted', [m.isplaying, m.getwidth, m.getheight]
  p = KVF.new('p.png')
  check 'png', [p.getwidth, p.getheight, p.isplaying]
  check 'png copy', error { p.totexture(t) }
  v = KVF.new('invalid.kvf')
  check 'invalid', [v.getwidth, v.getheight, v.isplaying]
  a = KVF.new('Movies/A.kvf')
  u = Texture.new(4, 4)
  a.play(true, false)
  a.totexturewait(u)
  u.save('a.png')
  check 'looping', a.isplaying
)"),
      "size=[16, 8, false]\n"
      "wrong size=RuntimeError: テクスチャサイズとムービーの不整合です。: Texture=8 8,movie=16 8\n"
      "not playing=RuntimeError: ムービーテクスチャはまだ再生されていません。\n"
      "not a texture=TypeError: wrong argument type String (expected Data)\n"
      "playing=true\n"
      "last frame=none\n"
      "ended=RuntimeError: ムービーテクスチャはまだ再生されていません。\n"
      "again=true\n"
      "deleted=[false, 16, 8]\n"
      "png=[0, 0, false]\n"
      "png copy=RuntimeError: テクスチャサイズとムービーの不整合です。: Texture=16 8,movie=0 0\n"
      "invalid=[0, 0, false]\n"
      "looping=true\n");
  // The low byte of the first pixel is one colour channel and must lie within 3 of the movie's
  // grey. The top byte must be 0xFF, that is, opaque.
  for (const auto& [name, grey] : {std::pair{"m.png", 0x40u}, std::pair{"a.png", 0xC0u}}) {
    SavedPicture picture = Saved(game, name);
    ASSERT_FALSE(picture.pixels.empty()) << name;
    EXPECT_NEAR(static_cast<int>(picture.pixels[0] & 0xFF), static_cast<int>(grey), 3) << name;
    EXPECT_EQ(picture.pixels[0] >> 24, 0xFFu) << name;
  }
}

// Each case runs in a fresh folder. Each must end with status 255 after exactly one box that shows
// its message.
TEST(KvfClass, PlayingWithoutADecoderAndMissingFilesEndTheGame) {
  struct Case {
    std::string body;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"m = KVF.new('m.kvf'); m.delete; m.play(false, false)",
            "デコーダが初期化されずに再生されました。"},
           {"KVF.new('p.png').play(true, true)", "デコーダが初期化されずに再生されました。"},
           {"KVF.new('none.kvf')", "ファイル\"none.kvf\"が見つかりません。"},
       }) {
    GameFolder game;
    game.Write("data/m.kvf", GreyMovie(8, 8, 30.0, {1}));
    game.Write("data/p.png", EncodeBgraPng({0xFF000000}, 1, 1));
    KvfBytes invalid = GreyKvf(4, 4, 30.0, {0x80});
    invalid.width = -1;
    game.Write("data/invalid.kvf", EncodeKvf(invalid));
    game.Write("data/root.rb", GameScript(c.body));
    GameRun run = game.Run();
    EXPECT_EQ(run.status, 255) << c.body;
    ASSERT_EQ(run.boxes.size(), 1u) << c.body;
    EXPECT_EQ(run.boxes[0]["text"], c.message);
  }
}

// The header announces the picture's size, but only a decoded frame makes the decoder take
// memory for it: a movie whose frames are missing costs no more than a small one.
TEST(KvfClass, AHeaderAloneReservesNothingForItsPicture) {
  // The margin is 256 MB. A 16000 x 16000 picture at four bytes a pixel would take about 1,000,000
  // kB, so reserving it up front would go far past the margin.
  constexpr long kNoiseKb = 256 * 1024;
  long peakKb[2] = {};
  const int sides[2] = {16, 16000};
  for (int i = 0; i < 2; ++i) {
    KvfBytes movie = GreyKvf(sides[i], sides[i], 30.0, {});
    // The header promises one frame, but no frame data follows it.
    movie.frameCount = 1;
    GameFolder game;
    game.Write("data/m.kvf", EncodeKvf(movie));
    // The raise after playing ends the run with a box, which is how RunToFirstBox knows the movie
    // has played through.
    game.Write("data/root.rb", GameScript("m = KVF.new('m.kvf')\n"
                                          "  m.play(false, nil)\n"
                                          "  nil while m.isplaying\n"
                                          "  raise 'played'"));
    PeakRun peak = RunToFirstBox(game, {});
    ASSERT_EQ(peak.run.boxes.size(), 1u);
    EXPECT_NE(peak.run.boxes[0]["text"].get<std::string>().find("played"), std::string::npos)
        << peak.run.boxes[0].dump();
    ASSERT_GT(peak.peakKb, 0);
    peakKb[i] = peak.peakKb;
  }
  // The large movie may cost no more than the small one plus the margin.
  EXPECT_LT(peakKb[1], peakKb[0] + kNoiseKb) << "16 x 16: " << peakKb[0] << " kB";
}

}  // namespace
