// Saving the database where the save cannot go the usual way: a folder that takes no new
// file gets the save in the file itself, and a save that cannot be made, a full disk above
// all, is reported and leaves the old file exactly as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "e2e/database_on_small_disk.h"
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

void ExpectReportedOnce(const GameRun& run, const std::string& path) {
  ASSERT_EQ(run.boxes.size(), 1u) << run.errors;
  EXPECT_EQ(run.boxes[0]["text"], UnsavedText(path));
  EXPECT_EQ(run.boxes[0]["icon"], "error");
  EXPECT_NE(run.errors.find(UnsavedText(path) + "\n"), std::string::npos) << run.errors;
}

// Makes a folder refuse new files and removals while the files in it stay writable: by its
// permission bits, or, for the superuser, whom those do not stop, by the immutable attribute.
class FolderThatTakesNoNewFile {
 public:
  explicit FolderThatTakesNoNewFile(const std::string& folder) : folder_(folder) {
    if (geteuid() != 0) {
      if (chmod(folder_.c_str(), 0555) != 0) unavailable_ = std::strerror(errno);
      return;
    }
    if (!SetImmutable(true)) {
      unavailable_ =
          std::string("the immutable attribute cannot be set here (") + std::strerror(errno) + ")";
    }
  }
  ~FolderThatTakesNoNewFile() {
    if (!unavailable_.empty()) return;
    if (geteuid() != 0) {
      chmod(folder_.c_str(), 0755);
    } else {
      SetImmutable(false);
    }
  }
  const std::string& Unavailable() const { return unavailable_; }

 private:
  bool SetImmutable(bool on) const {
    int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool set = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    set = set && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    int error = errno;
    close(fd);
    errno = error;
    return set;
  }

  std::string folder_;
  std::string unavailable_;
};

TEST(DatabaseSave, AFolderThatTakesNoNewFileStillGetsTheSave) {
  for (bool empty : {false, true}) {
    GameFolder game;
    game.Write("Halvrin.database", kOld);
    GameRun run;
    {
      FolderThatTakesNoNewFile folder(game.Path());
      if (!folder.Unavailable().empty()) GTEST_SKIP() << folder.Unavailable();
      run = SaveFrom(game, empty);
    }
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
  EXPECT_EQ(run.status, 0);
  ExpectReportedOnce(run, game.PathOf("Halvrin.database"));
}

TEST(DatabaseSave, OnAFullDiskTheOldFileIsKeptAndTheFailureShown) {
  enum class Full { kNoInode, kNoSpace };
  struct Case {
    const char* name;
    Full full;
  } cases[] = {
      {"no free inode", Full::kNoInode},
      {"inodes but less space than the new pairs", Full::kNoSpace},
  };
  for (const Case& c : cases) {
    GameFolder game;
    GameOnSmallDisk small(game);
    if (!small.disk.Unavailable().empty()) GTEST_SKIP() << small.disk.Unavailable();
    ASSERT_TRUE(c.full == Full::kNoInode ? small.disk.UseUpInodes()
                                         : small.disk.UseUpSpace(16 << 10))
        << c.name;
    RunOptions options;
    options.subfolder = "small";
    GameRun run = game.Run(options);
    EXPECT_EQ(run.status, 0) << c.name;
    ExpectReportedOnce(run, game.PathOf("small/Halvrin.database"));
    EXPECT_TRUE(game.Read("small/Halvrin.database") == HundredPairs()) << c.name;
    EXPECT_FALSE(game.Exists("small/Halvrin.database.part")) << c.name;
  }
}

TEST(DatabaseSave, OnAFullDiskAFolderThatTakesNoNewFileKeepsItsFileToo) {
  GameFolder game;
  GameOnSmallDisk small(game);
  if (!small.disk.Unavailable().empty()) GTEST_SKIP() << small.disk.Unavailable();
  ASSERT_TRUE(small.disk.UseUpSpace(16 << 10));
  FolderThatTakesNoNewFile folder(game.PathOf("small"));
  if (!folder.Unavailable().empty()) GTEST_SKIP() << folder.Unavailable();
  RunOptions options;
  options.subfolder = "small";
  GameRun run = game.Run(options);
  EXPECT_EQ(run.status, 0);
  ExpectReportedOnce(run, game.PathOf("small/Halvrin.database"));
  EXPECT_TRUE(game.Read("small/Halvrin.database") == HundredPairs());
}

}  // namespace
