// What the program reads by name is read only when it is a regular file: a FIFO or a folder in
// its place is a file that cannot be opened, and never holds the game up. And a game deep in
// the file system, beyond the 260 bytes Windows paths had, starts and finds its files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/texture_game.h"

namespace {

namespace fs = std::filesystem;

TEST(FileKinds, AnythingButARegularFileCannotBeOpened) {
  const std::string kRan = "File.open('ran', 'w') { |f| f.write(Database.get('k').inspect) }\n";
  struct Case {
    const char* what;
    const char* path;
    bool fifo;  // else a folder
    std::string script;
    int status;
    std::string box;  // "" for none; "%s" stands for the game's folder
  } cases[] = {
      {"FIFO as pad.ini", "pad.ini", true, kRan, 0, ""},
      {"FIFO as the database", "Halvrin.database", true, kRan, 0, ""},
      {"FIFO as an archive", "00.rvk", true, kRan, 0, ""},
      {"folder as an archive", "00.rvk", false, kRan, 0, ""},
      {"FIFO as an image", "data/a.png", true, GameScript("Texture.new('a.png')"), 255,
       "ファイル \"a.png\" がありません。"},
      {"folder as an image", "data/a.png", false, GameScript("Texture.new('a.png')"), 255,
       "ファイル \"a.png\" がありません。"},
      {"FIFO as a sound", "data/s.ogg", true, "Sound.new.load('s.ogg')\n", 255,
       "ファイル\"%s/data\\s.ogg\"が開けませんでした。"},
      {"FIFO as a KVF movie", "data/m.kvf", true, GameScript("Game.movie('m.kvf', true)"), 255,
       "KVFファイル\"m.kvf\"の再生に失敗しました。"},
      // A movie the system cannot play ends at once, as a broken file does.
      {"FIFO as a movie", "movie/m.ogv", true, GameScript("Game.movie('m.ogv', true)\n" + kRan), 0,
       ""},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.Write("data/root.rb", c.script);
    fs::create_directories(game.PathOf("movie"));
    if (c.fifo) {
      ASSERT_EQ(mkfifo(game.PathOf(c.path).c_str(), 0600), 0) << c.what;
    } else {
      fs::create_directories(game.PathOf(c.path));
    }
    RunOptions options;
    options.timeoutSeconds = 20;  // a run that waits on the FIFO is killed and fails
    GameRun run = game.Run(options);
    EXPECT_EQ(run.status, c.status) << c.what;
    if (c.box.empty()) {
      EXPECT_TRUE(run.boxes.empty()) << c.what << ": " << run.boxes.size();
      EXPECT_EQ(game.Read("ran"), "nil") << c.what;
    } else {
      std::string box = c.box;
      if (size_t at = box.find("%s"); at != std::string::npos) box.replace(at, 2, game.Path());
      ASSERT_EQ(run.boxes.size(), 1u) << c.what;
      EXPECT_EQ(run.boxes[0]["text"], box) << c.what;
    }
    // Nothing was written over it.
    EXPECT_EQ(fs::symlink_status(game.PathOf(c.path)).type(),
              c.fifo ? fs::file_type::fifo : fs::file_type::directory)
        << c.what;
  }
}

TEST(FileKinds, AGameAtAThreeHundredBytePathStartsAndReadsItsFiles) {
  GameFolder game;
  std::string deep = std::string(150, 'a') + "/" + std::string(150, 'b');
  fs::create_directories(game.PathOf(deep + "/data"));
  fs::copy_file(game.PathOf("halvrin"), game.PathOf(deep + "/halvrin"));
  fs::permissions(game.PathOf(deep + "/halvrin"), fs::perms::owner_all);
  ASSERT_GE(game.PathOf(deep + "/halvrin").size(), 300u);
  game.Write(deep + "/data/words.txt", "deep words");
  game.Write(deep + "/data/a.png", EncodeBgraPng({0xFF102030, 0xFF405060}, 2, 1));
  game.Write(deep + "/data/root.rb", GameScript("Database.set('k', 'v')\n"
                                                "check('text', loadtext('words.txt'))\n"
                                                "check('width', Texture.new('a.png').getwidth)"));
  RunOptions options;
  options.subfolder = deep;
  GameRun run = game.Run(options);
  EXPECT_EQ(run.status, 0);
  for (const nlohmann::json& box : run.boxes) ADD_FAILURE() << box.dump();
  EXPECT_EQ(game.Read(deep + "/findings"), "text=deep words\nwidth=2\n");
  EXPECT_EQ(game.Read(deep + "/Halvrin.database"),
            std::string("\x01\0\0\0k\x01\0\0\0v\xFF\xFF\xFF\xFF", 14));
}

}  // namespace
