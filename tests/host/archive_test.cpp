/*
 * Tests reading archive indexes, looking up entries, taking file extensions, resolving and reading
 * data files, and building archives. An index is a little-endian 32-bit data offset, then each
 * name in double quotes followed by a 32-bit size, then "e". ParseIndex feeds such bytes to
 * ReadArchiveIndex, which adds entries to the shared gArchiveIndex. That map is cleared around
 * every fixture test. ResolveTest points gExeDir and the working directory at a temporary folder,
 * so loose files and archives are resolved against it. The death tests run the builder in a child
 * that must exit with code 255 and print the message shown.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/fatal_child.h"
#include "host/app_paths.h"
#include "host/archive.h"
#include "host/archive_builder.h"
#include "host/datafile.h"
#include "support/temp_dir.h"

namespace {

// Splits v into four chars, least significant byte first.
std::string Le32(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

// An archive index: data offset, then "name" size pairs, then "e".
std::string Index(std::initializer_list<std::pair<std::string, uint32_t>> members) {
  // The start value 5 covers the 4-byte offset field and the final "e", and each member adds its
  // name plus two quotes and a 4-byte size; for {"a.txt", 3}, the offset is 5 + 11 = 16.
  uint32_t offset = 5;
  for (auto& [name, size] : members) offset += static_cast<uint32_t>(name.size()) + 6;
  std::string out = Le32(offset);
  for (auto& [name, size] : members) out += "\"" + name + "\"" + Le32(size);
  return out + "e";
}

bool ParseIndex(const std::string& bytes, int archiveNo) {
  // Empty input is read from a new temporary file instead of a zero-length memory stream.
  FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (bytes.empty()) f = std::tmpfile();
  bool ok = ReadArchiveIndex(f, archiveNo);
  std::fclose(f);
  return ok;
}

class ArchiveIndexTest : public ::testing::Test {
 protected:
  // gArchiveIndex is global, so clearing it on both sides keeps entries from one test out of every
  // other.
  void SetUp() override { gArchiveIndex.clear(); }
  void TearDown() override { gArchiveIndex.clear(); }
};

// The rows include the 255/256-byte bound on a name and show that the end byte must be a
// lower-case "e".
TEST_F(ArchiveIndexTest, AcceptsOrRefusesIndexes) {
  struct Case {
    const char* what;
    std::string bytes;
    bool intact;
  } cases[] = {
      {"empty archive of 5 bytes", Le32(5) + "e", true},
      {"two members", Index({{"a.txt", 3}, {"img\\B.png", 7}}), true},
      {"empty file", "", false},
      {"shorter than 5 bytes", Le32(5), false},
      {"upper-case end byte", Le32(5) + "E", false},
      {"name without closing quote", Le32(5) + "\"abc", false},
      {"size cut short", Le32(5) + "\"abc\"" + std::string(2, '\0'), false},
      {"stray byte instead of a quote", Le32(5) + "x", false},
      {"name of 255 bytes", Index({{std::string(255, 'n'), 1}}), true},
      {"name of 256 bytes", Index({{std::string(256, 'n'), 1}}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIndex(c.bytes, 0), c.intact) << c.what;
}

TEST_F(ArchiveIndexTest, OffsetsFollowTheIndexAndLaterEntriesWin) {
  // The second argument is the archive number, which becomes the archive's two-digit name
  // ("02.rvk", "05.rvk") reported by lookups, and char[7] fits those six chars and the NUL.
  ASSERT_TRUE(ParseIndex(Index({{"a", 3}, {"Dup", 4}, {"b", 5}, {"dup", 6}}), 2));
  ASSERT_TRUE(ParseIndex(Index({{"B", 9}}), 5));
  uint32_t base = 5 + (1 + 6) + (3 + 6) + (1 + 6) + (3 + 6);  // the first archive's data
  char archive[7];
  uint32_t offset = 0, size = 0;
  // "A" finds the entry stored as "a", so lookup ignores letter case.
  ASSERT_TRUE(FindArchiveEntry("A", archive, &offset, &size));
  EXPECT_STREQ(archive, "02.rvk");
  EXPECT_EQ(offset, base);
  EXPECT_EQ(size, 3u);
  // The second "dup" replaces the first, whose bytes still count towards later offsets.
  ASSERT_TRUE(FindArchiveEntry("DUP", archive, &offset, &size));
  // Member data sit back to back in index order, so "dup" starts after the 3, 4 and 5 bytes of
  // "a", "Dup" and "b".
  EXPECT_EQ(offset, base + 3 + 4 + 5);
  EXPECT_EQ(size, 6u);
  // A higher-numbered archive wins.
  ASSERT_TRUE(FindArchiveEntry("b", archive, &offset, &size));
  EXPECT_STREQ(archive, "05.rvk");
  EXPECT_EQ(size, 9u);
}

// The lookup name is folded to lower case with "/" turned into "\\", and it is cut to 255 bytes,
// so the 258-byte name finds the 255-byte entry.
TEST_F(ArchiveIndexTest, LookupFoldsCaseAndSlashesAndCutsAt255Bytes) {
  std::string longName(255, 'x');
  ASSERT_TRUE(ParseIndex(Index({{"img\\title.png", 1}, {"a/b", 2}, {longName, 3}}), 0));
  char archive[7];
  uint32_t offset = 0, size = 0;
  EXPECT_TRUE(FindArchiveEntry("IMG/Title.PNG", archive, &offset, &size));
  EXPECT_FALSE(FindArchiveEntry("a/b", archive, &offset, &size));  // stored "/" is unreachable
  EXPECT_TRUE(FindArchiveEntry((longName + "yyy").c_str(), archive, &offset, &size));
  EXPECT_EQ(size, 3u);
  // The buffer is preset so the test can see that a miss leaves it unwritten.
  strcpy(archive, "same");
  EXPECT_FALSE(FindArchiveEntry("missing", archive, &offset, &size));
  EXPECT_STREQ(archive, "same");
}

// Rows show that a backslash after the last dot stays in the extension and that a name beginning
// with its only dot has none; "out" starts as "junk", so even an empty result must be written.
TEST(FileExtension, TakesTheLowerCasedTextAfterTheLastDot) {
  struct Case {
    const char* name;
    const char* extension;
  } cases[] = {{"a.PNG", "png"}, {"a.tar.gz", "gz"}, {"a.b\\img", "b\\img"},
               {".png", ""},     {"x.", ""},         {"readme", ""},
               {"", ""},         {"..", ""},         {"dir/A.JpEg", "jpeg"}};
  for (const Case& c : cases) {
    char out[260] = "junk";
    GetFileExtension(c.name, out);
    EXPECT_STREQ(out, c.extension) << c.name;
  }
}

class ResolveTest : public ::testing::Test {
 protected:
  // The exe folder gets a trailing slash because resolved paths are built by appending "data\\"
  // straight after it; TearDown restores the folder and the working directory.
  void SetUp() override {
    std::strcpy(savedExeDir_, gExeDir);
    std::snprintf(gExeDir, sizeof gExeDir, "%s/", dir_.Path().c_str());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    gArchiveIndex.clear();
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::strcpy(gExeDir, savedExeDir_);
    gArchiveIndex.clear();
  }
  TempDir dir_;
  // The buffer is sized from gExeDir, so copying it back cannot overflow.
  char savedExeDir_[sizeof gExeDir];
  std::filesystem::path previous_;
};

TEST_F(ResolveTest, LooseFilesWinOverArchivesAndPipePathsSearchNowhereElse) {
  dir_.Write("data/both.txt", "loose!");
  dir_.Write("data/Sub/Mixed.TXT", "mixed");
  dir_.Write("plain.bin", "12345678");
  std::filesystem::create_directories(dir_.Path() + "/folder");
  // The index of archive 7 takes 5 + 14 + 14 + 16 = 49 bytes, so the data of "only.txt" starts
  // after the 3 bytes of "both.txt", at 52.
  ASSERT_TRUE(ParseIndex(Index({{"both.txt", 3}, {"only.txt", 4}, {"|plain.bin", 2}}), 7));

  // A loose file under gExeDir's data folder beats an archive entry of the same name and is
  // reported with offset 0 and its length. It is matched whatever its case, but the path keeps the
  // requested spelling. A "|" name is looked up only relative to the working directory, without
  // the bar, so the archive's own "|plain.bin" is never used. A folder resolves with size 0.
  struct Case {
    const char* name;
    bool found;
    std::string path;
    uint32_t offset, size;
  } cases[] = {
      {"both.txt", true, std::string(gExeDir) + "data\\both.txt", 0, 6},
      {"sub/mixed.txt", true, std::string(gExeDir) + "data\\sub/mixed.txt", 0, 5},
      {"ONLY.txt", true, "07.rvk", 5 + 14 + 14 + 16 + 3, 4},
      {"|plain.bin", true, "plain.bin", 0, 8},
      {"|missing.bin", false, "", 0, 0},
      {"|folder", true, "folder", 0, 0},
      {"", true, std::string(gExeDir) + "data\\", 0, 0},
      {"nothing", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    char path[260] = "untouched";
    uint32_t offset = 99, size = 99;
    EXPECT_EQ(ResolveDataFile(c.name, path, &offset, &size), c.found) << c.name;
    // A miss must leave the path and the offset as they were.
    if (!c.found) {
      EXPECT_STREQ(path, "untouched") << c.name;
      EXPECT_EQ(offset, 99u);
      continue;
    }
    EXPECT_EQ(path, c.path) << c.name;
    EXPECT_EQ(offset, c.offset) << c.name;
    EXPECT_EQ(size, c.size) << c.name;
  }
}

// A read starts at the offset and is cut to the bytes the file holds, even where offset plus count
// passes 2^32; a folder gives nullptr, and the caller frees the buffer with delete[].
TEST_F(ResolveTest, ReadingClampsToWhatTheFileHolds) {
  dir_.Write("short.bin", "abcdef");
  uint32_t got = 0;
  char* bytes = ReadDataFileBytes("short.bin", 2, 100, &got);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes, got), "cdef");
  delete[] bytes;
  bytes = ReadDataFileBytes("short.bin", 0xFFFFFFF0u, 0xFFFFFFFFu, &got);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(got, 0u);
  delete[] bytes;
  std::filesystem::create_directories(dir_.Path() + "/adir");
  EXPECT_EQ(ReadDataFileBytes("adir", 0, 0, &got), nullptr);
}

// The builder stores names relative to the source folder in lower case with backslashes, skips
// empty folders and does not follow the symbolic link. It writes the archive inside the source
// folder. The expected length is the 5-byte header plus each name with quotes and a size, followed
// by the 7 and 5 data bytes.
TEST_F(ResolveTest, BuilderWritesTheIndexThenTheMembersInTheSameOrder) {
  dir_.Write("src/img/Title.png", "PNGDATA");
  dir_.Write("src/a.txt", "hello");
  std::filesystem::create_directories(dir_.Path() + "/src/empty");
  std::filesystem::create_symlink(dir_.Path() + "/src/img", dir_.Path() + "/src/link");
  BuildArchive("out.rvk", "src");
  // The working directory must be the same after the build as before it.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir_.Path()));
  std::string bytes = dir_.Read("src/out.rvk");
  FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  ASSERT_TRUE(ReadArchiveIndex(f, 0));
  std::fclose(f);
  EXPECT_EQ(gArchiveIndex.size(), 2u);  // the symbolic link is not followed
  for (auto [name, content] : {std::pair{"img\\title.png", "PNGDATA"}, {"a.txt", "hello"}}) {
    const ArchiveEntry& e = gArchiveIndex.at(name);
    EXPECT_EQ(bytes.substr(e.offset, e.size), content);
  }
  EXPECT_EQ(bytes.size(), 5u + (13 + 6) + (5 + 6) + 7 + 5);
  EXPECT_FALSE(dir_.Exists("src/out.rvk.part"));
}

// In the child the working folder is deleted before building, and the build must end with code 255
// and this message without writing "out.rvk".
TEST(ArchiveBuilderDeathTest, AWorkingFolderThatIsGoneEndsTheBuildClearly) {
  TempDir dir;
  std::string gone = dir.Path() + "/gone";
  EXPECT_EXIT(
      {
        BecomeFatalErrorChild();
        std::filesystem::create_directories(gone);
        std::filesystem::current_path(gone);
        std::filesystem::remove(gone);
        BuildArchive("out.rvk", dir.Path().c_str());
      },
      ::testing::ExitedWithCode(255), "現在のフォルダを取得できませんでした。");
  EXPECT_FALSE(dir.Exists("out.rvk"));
}

// The build list names a file that does not exist, so WriteArchive fails while reading members.
// The existing "out.rvk" must keep its old bytes, and no ".part" file may be left.
TEST(ArchiveBuilderDeathTest, AMemberGoneSinceTheListingIsNamedAndTheOldArchiveKept) {
  TempDir dir;
  dir.Write("out.rvk", "old");
  EXPECT_EXIT(
      {
        BecomeFatalErrorChild();
        std::filesystem::current_path(dir.Path());
        gArchiveBuildList.clear();
        gArchiveBuildList["消えた.bin"] = 5;
        WriteArchive("out.rvk");
      },
      ::testing::ExitedWithCode(255), "ファイル.\"消えた\\.bin.\"を読み込めませんでした。");
  EXPECT_EQ(dir.Read("out.rvk"), "old");
  EXPECT_FALSE(dir.Exists("out.rvk.part"));
}

// The output path is taken relative to the source folder, so "../e.rvk" lands in the temporary
// folder; its offset 5 and "e" are the whole archive.
TEST_F(ResolveTest, BuilderOfAnEmptyFolderWritesFiveBytes) {
  std::filesystem::create_directories(dir_.Path() + "/empty");
  BuildArchive("../e.rvk", "empty");
  EXPECT_EQ(dir_.Read("e.rvk"), std::string("\x05\0\0\0e", 5));
}

}  // namespace
