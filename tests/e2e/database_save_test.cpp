// Saving the database where no file can be made beside it: the file itself takes the save,
// and a save that reaches no file is reported, never dropped in silence.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/game_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kOld = std::string("\x01\0\0\0o\x01\0\0\0x\xFF\xFF\xFF\xFF", 14);
const std::string kNew = std::string("\x01\0\0\0k\x01\0\0\0v\xFF\xFF\xFF\xFF", 14);
const std::string kEmpty = "\xFF\xFF\xFF\xFF";

// Runs a game that replaces the stored pairs with k => v, or with nothing.
GameRun SaveFrom(const GameFolder& game, bool empty) {
  game.Write("data/root.rb",
             empty ? "Database.clear\n" : "Database.clear\nDatabase.set('k', 'v')\n");
  return game.Run();
}

TEST(DatabaseSave, AFolderThatTakesNoNewFileStillGetsTheSave) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the superuser";
  for (bool empty : {false, true}) {
    GameFolder game;
    game.Write("Halvrin.database", kOld);
    ASSERT_EQ(chmod(game.Path().c_str(), 0555), 0);
    GameRun run = SaveFrom(game, empty);
    chmod(game.Path().c_str(), 0755);
    EXPECT_EQ(run.status, 0) << empty;
    EXPECT_TRUE(run.boxes.empty()) << empty;
    // An empty database that cannot be removed is left as one that holds nothing.
    EXPECT_EQ(game.Read("Halvrin.database"), empty ? kEmpty : kNew) << empty;
  }
}

TEST(DatabaseSave, WithItsTemporaryNameTakenTheFileIsWrittenInPlace) {
  GameFolder game;
  game.Write("Halvrin.database", kOld);
  fs::create_directories(game.PathOf("Halvrin.database.part"));
  GameRun run = SaveFrom(game, false);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(game.Read("Halvrin.database"), kNew);
}

TEST(DatabaseSave, ASaveThatReachesNoFileIsReported) {
  GameFolder game;
  // Neither beside the file nor in its place: the name leads into a folder that is not there.
  fs::create_directories(game.PathOf("Halvrin.database.part"));
  fs::create_symlink("missing/Halvrin.database", game.PathOf("Halvrin.database"));
  GameRun run = SaveFrom(game, false);
  const std::string text =
      "データベースファイル\"" + game.PathOf("Halvrin.database") + "\"に保存できませんでした。";
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0]["text"], text);
  EXPECT_EQ(run.boxes[0]["icon"], "error");
  EXPECT_NE(run.errors.find(text + "\n"), std::string::npos) << run.errors;
}

}  // namespace
