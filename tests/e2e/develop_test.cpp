// The Develop tools in the real program: the command line, archives and movies from folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/texture_game.h"
#include "support/game_folder.h"
#include "support/image_files.h"
#include "support/kvf_files.h"
#include "support/small_file_system.h"

namespace {

// The same banner that Console.open(true) prints, rebuilt here without the console test's
// constants.
const std::string kQuietBanner =
    std::string(39, '-') + "\n-- Halvrin コンソール\n" + std::string(39, '-') + "\n\n";

// Printed once for each file a movie build takes in, before that file is used.
std::string Progress(const std::string& name) {
  return "ファイル\"" + name + "\"を処理しています。\n";
}

// A w x h picture: the left half opaque (R, G, B) = (200, 40, 90), the right half transparent.
std::string HalfTransparentPng(int width, int height) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    // The top byte is alpha: 0xFF with C8, 28, 5A gives the opaque (200, 40, 90); the right half
    // is fully transparent white.
    for (int x = 0; x < width; ++x) pixels.push_back(x < width / 2 ? 0xFFC8285A : 0x00FFFFFF);
  }
  return EncodeBgraPng(pixels, width, height);
}

TEST(DevelopModule, CommandLineWords) {
  GameFolder game;
  game.Write("data/root.rb", R"(Console.open(true)
words = Develop.getcommandline(1, 2)
uputs words.size, words.join("|")
)");
  RunOptions options;
  options.args = {"one", "two words", "tab\there", "\"quoted\""};
  GameRun run = game.Run(options);
  EXPECT_EQ(run.status, 0);
  // Words with a space or a tab stay whole, and the quotes around "quoted" are dropped. All four
  // words come back even though 1 and 2 are passed.
  EXPECT_EQ(run.output, kQuietBanner + "4\none|two words|tab\there|quoted\n");
}

// The line is kept to 2,047 bytes; a character the limit falls inside is left out whole, so the
// last word is still text.
TEST(DevelopModule, ALongCommandLineIsCutBetweenCharacters) {
  GameFolder game;
  game.Write("data/root.rb", R"(Console.open(true)
words = Develop.getcommandline
uputs words.size, words[0].bytesize, words[1], JSON.generate(words).bytesize
)");
  RunOptions options;
  options.args = {std::string(2040, 'x'), "xあいう"};
  GameRun run = game.Run(options);
  EXPECT_EQ(run.status, 0);
  // 2040 x's, a space, "x" and the three-byte あ reach 2045 bytes, and い would pass 2047, so the
  // second word is "xあ". The JSON array is 1 + 2042 + 1 + 6 + 1 = 2051 bytes.
  EXPECT_EQ(run.output, kQuietBanner + "2\n2040\nxあ\n2051\n");
}

TEST(DevelopModule, ArchiveOfAFolderAndTheFolderWeAreIn) {
  GameFolder game;
  game.Write("src/a.txt", "alpha");
  game.Write("src/sub/b.txt", "beta");
  game.Write("data/root.rb", R"(Develop.rvk("out.rvk", "src")
File.open("after", "w") { |f| f.write("here") }
)");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  // The archive's name is taken relative to the source folder, so it lands in src.
  EXPECT_TRUE(game.Exists("src/out.rvk"));
  // The current folder is the one from before the call.
  EXPECT_EQ(game.Read("after"), "here");
}

// The members of an archive, name and bytes, in index order.
std::vector<std::pair<std::string, std::string>> ArchiveMembers(const std::string& archive) {
  // Reads the unsigned 32-bit little-endian value at byte at; at() throws if the archive is too
  // short.
  auto le32 = [&](size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(archive.at(at + i));
    return value;
  };
  std::vector<std::pair<std::string, std::string>> members;
  // The first four bytes give where the member data starts. Each index entry is a quoted name
  // followed by a four-byte size, and members follow one another in index order.
  size_t data = le32(0), at = 4;
  // The index ends at the first byte that is not a quote.
  while (archive.at(at) == '"') {
    size_t close = archive.find('"', at + 1);
    uint32_t size = le32(close + 1);
    members.emplace_back(archive.substr(at + 1, close - at - 1), archive.substr(data, size));
    data += size;
    // Steps past the closing quote and the four size bytes: a name whose quote opens at 4 and
    // closes at 10 has its size at 11 to 14, and the next entry starts at 15.
    at = close + 5;
  }
  return members;
}

TEST(DevelopModule, ABuildNeverTakesInItsOwnArchiveOrWhatAKilledBuildLeft) {
  GameFolder game;
  game.Write("src/a.txt", "alpha");
  // The 5000-byte leftover shares the archive's name plus ".part".
  game.Write("src/out.rvk.part", std::string(5000, 'p'));  // left by a build that was killed
  const std::vector<std::pair<std::string, std::string>> kOnlyA = {{"a.txt", "alpha"}};
  // The second build names the archive it replaces in another way.
  for (const char* archive : {"out.rvk", "../src/out.rvk"}) {
    game.Write("data/root.rb", std::string("Develop.rvk('") + archive + "', 'src')\n");
    GameRun run = game.Run();
    EXPECT_EQ(run.status, 0) << archive;
    for (const nlohmann::json& box : run.boxes) ADD_FAILURE() << box.dump();
    EXPECT_EQ(ArchiveMembers(game.Read("src/out.rvk")), kOnlyA) << archive;
    EXPECT_FALSE(game.Exists("src/out.rvk.part")) << archive;
  }
}

TEST(DevelopModule, AnArchiveThatDoesNotFitOnTheDiskIsNamedAndTheOldOneKept) {
  GameFolder game;
  // A 200 KiB member cannot fit on 64 KiB, so writing the new archive fails partway.
  SmallFileSystem disk(game.PathOf("small"), "size=64k");
  if (!disk.Unavailable().empty()) GTEST_SKIP() << disk.Unavailable();
  const std::string old = Archive({{"old.txt", "old"}});
  game.Write("small/out.rvk", old);
  game.Write("src/m1.bin", std::string(10, '1'));
  game.Write("src/m2.bin", std::string(200 << 10, '2'));
  game.Write("data/root.rb", "Develop.rvk('../small/out.rvk', 'src')\n");
  GameRun run = game.Run();
  // The failed build ends the run with status 255 and one box naming the archive as the script
  // wrote it, and the old archive stays byte for byte.
  EXPECT_EQ(run.status, 255);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0]["text"], "ファイル\"../small/out.rvk\"を作成できませんでした。\n");
  EXPECT_EQ(game.Read("small/out.rvk"), old);
  EXPECT_FALSE(game.Exists("small/out.rvk.part"));
}

TEST(DevelopModule, JpegMovieCopiesTheFilesInByteOrder) {
  GameFolder game;
  std::string one = SolidJpeg(16, 8, 10, 20, 30);
  std::string ten = SolidJpeg(32, 32, 40, 50, 60);
  std::string two = SolidJpeg(8, 8, 70, 80, 90);
  game.Write("img/2.jpg", two);
  game.Write("img/10.JPEG", ten);
  game.Write("img/1.jpeg", one);
  game.Write("img/notes.txt", "not a frame");
  std::filesystem::create_directory(game.PathOf("img/folder.jpg"));
  game.Write("data/root.rb", R"(Console.open(true)
uputs Develop.kvfjpeg("movie.kvf", "img", 24.0).inspect
)");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  // Byte order puts "1.jpeg" before "10.JPEG" before "2.jpg". The extension is matched without
  // regard to case, and the text file and the folder named folder.jpg are passed over. The call
  // returns nil.
  EXPECT_EQ(run.output,
            kQuietBanner + Progress("1.jpeg") + Progress("10.JPEG") + Progress("2.jpg") + "nil\n");
  KvfBytes movie;
  ASSERT_TRUE(ParseKvf(game.Read("img/movie.kvf"), &movie));
  // The size comes from the first frame in order, 16 × 8, although the other JPEGs differ.
  EXPECT_EQ(movie.width, 16);
  EXPECT_EQ(movie.height, 8);
  EXPECT_EQ(movie.fps, 24.0);
  EXPECT_EQ(movie.frameCount, 3);
  // The frames are the JPEG files' bytes unchanged.
  EXPECT_EQ(movie.frames, (std::vector<std::string>{one, ten, two}));
}

TEST(DevelopModule, UpperCaseSortsBeforeLowerCase) {
  GameFolder game;
  std::string upper = SolidJpeg(8, 8, 1, 1, 1);
  std::string lower = SolidJpeg(8, 8, 2, 2, 2);
  game.Write("img/a.jpg", lower);
  game.Write("img/B.jpg", upper);
  game.Write("data/root.rb", "Develop.kvfjpeg('m.kvf', 'img', 30)\n");
  EXPECT_EQ(game.Run().status, 0);
  KvfBytes movie;
  ASSERT_TRUE(ParseKvf(game.Read("img/m.kvf"), &movie));
  // 'B' (0x42) comes before 'a' (0x61) in byte order.
  EXPECT_EQ(movie.frames, (std::vector<std::string>{upper, lower}));
}

TEST(DevelopModule, PngMovieCarriesColourAndAlphaSideBySide) {
  GameFolder game;
  game.Write("png/b.png", HalfTransparentPng(32, 16));
  game.Write("png/a.png", HalfTransparentPng(32, 16));
  // The output name is relative to the png folder, so "../alpha.kvf" lands in the game folder.
  game.Write("data/root.rb", "Develop.kvfpng('../alpha.kvf', 'png', 15.0, 100)\n");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  KvfBytes movie;
  ASSERT_TRUE(ParseKvf(game.Read("alpha.kvf"), &movie));
  // Each frame is twice as wide as its picture: 32 → 64, colour on the left and alpha on the
  // right.
  EXPECT_EQ(movie.width, 64);
  EXPECT_EQ(movie.height, 16);
  EXPECT_EQ(movie.frameCount, 2);
  ASSERT_EQ(movie.frames.size(), 2u);
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = DecodeJpegToRgb(movie.frames[0], &w, &h);
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 16);
  // The value of channel c at column x of row 8, the middle of the 16 rows.
  auto at = [&](int x, int c) { return static_cast<int>(rgb[(8 * 64 + x) * 3 + c]); };
  // Colour on the left, transparent as black; alpha on the right, opaque as white.
  struct Probe {
    int x;
    int r, g, b;
  };
  for (Probe p :
       {Probe{4, 200, 40, 90}, Probe{27, 0, 0, 0}, Probe{36, 255, 255, 255}, Probe{60, 0, 0, 0}}) {
    EXPECT_NEAR(at(p.x, 0), p.r, 12) << p.x;
    EXPECT_NEAR(at(p.x, 1), p.g, 12) << p.x;
    EXPECT_NEAR(at(p.x, 2), p.b, 12) << p.x;
  }
}

TEST(DevelopModule, NoImagesWritesNothingAndTheWorkingFolderIsKept) {
  GameFolder game;
  game.Write("jpegs/only.jpg", SolidJpeg(8, 8, 5, 5, 5));
  game.Write("jpegs/old.kvf", "untouched");
  game.Write("data/root.rb", R"(Console.open(true)
uputs Develop.kvfpng("old.kvf", "jpegs", 30.0, 90).inspect
uputs Develop.kvfjpeg("moved.kvf", "no such folder", 30.0).inspect
)");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  // A folder with no PNG, or a folder that is not there, makes the call return nil, write nothing
  // and leave old.kvf as it was.
  EXPECT_EQ(run.output, kQuietBanner + "nil\nnil\n");
  EXPECT_EQ(game.Read("jpegs/old.kvf"), "untouched");
  EXPECT_FALSE(game.Exists("jpegs/moved.kvf"));
  EXPECT_FALSE(game.Exists("moved.kvf"));
}

TEST(DevelopModule, MoviesFromFoldersLeaveTheWorkingFolderAsItWas) {
  GameFolder game;
  game.Write("img/画像.jpg", SolidJpeg(8, 8, 5, 5, 5));
  game.Write("png/1.png", HalfTransparentPng(4, 2));
  game.Write("00.rvk", Archive({{"member.png", EncodeBgraPng({0xFF102030}, 1, 1)}}));
  // member.png exists only inside 00.rvk in the game folder, so each Texture.new after a movie
  // shows the working folder is back there, as does "after" landing in the game folder.
  game.Write("data/root.rb", R"(def Game.initialize
  Console.open(true)
  Develop.kvfjpeg("j.kvf", "img", 30.0)
  Texture.new("member.png")
  Develop.kvfpng("p.kvf", "png", 30.0, 90)
  Texture.new("member.png")
  File.open("after", "w") { |f| f.write("here") }
  exit
end
Game.window(16, 16)
)");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  for (const nlohmann::json& box : run.boxes) ADD_FAILURE() << box.dump();
  // The name is shown as it is on the disk.
  EXPECT_EQ(run.output, kQuietBanner + Progress("画像.jpg") + Progress("1.png"));
  EXPECT_TRUE(game.Exists("img/j.kvf"));
  EXPECT_TRUE(game.Exists("png/p.kvf"));
  EXPECT_EQ(game.Read("after"), "here");
}

TEST(DevelopModule, PngOfAnotherSizeStopsAfterItsProgressLine) {
  GameFolder game;
  game.Write("png/1.png", HalfTransparentPng(8, 8));
  game.Write("png/2.png", HalfTransparentPng(10, 8));
  game.Write("data/root.rb", "Console.open(true)\nDevelop.kvfpng('m.kvf', 'png', 30.0, 80)\n");
  GameRun run = game.Run();
  // 2.png is 10 × 8 against the first file's 8 × 8. Its progress line is still printed before the
  // check ends the run with status 255 and one box.
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.output, kQuietBanner + Progress("1.png") + Progress("2.png"));
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0]["text"],
            "KVFに変換しようとしている画像にサイズが違うものが混じっています");
}

TEST(DevelopModule, WrongArgumentsAreScriptErrors) {
  GameFolder game;
  game.Write("data/root.rb", R"(Console.open(true)
[-> { Develop.rvk("a") }, -> { Develop.kvfjpeg("a", "b", "c") },
 -> { Develop.kvfpng("a", "b", 1.0, 2**40) }].each do |call|
  begin
    call.call
  rescue => e
    uputs e.class
  end
end
)");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  // A missing argument, a string for the frame rate and 2**40 each raise a script error that the
  // script can rescue, and the run still exits 0.
  EXPECT_EQ(run.output, kQuietBanner + "ArgumentError\nTypeError\nRangeError\n");
}

}  // namespace
