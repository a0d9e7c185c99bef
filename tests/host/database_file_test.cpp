/*
 * Tests ReadDatabaseFile and WriteDatabaseFile on the record layout that Record builds. Each
 * record is a little-endian 32-bit key length, the key, the value length and the value, and a
 * length of -1 ends the file. Reading replaces the map's contents and keeps every complete record
 * before the first damaged one. It also returns true when no file exists; a path that cannot be
 * read as a file returns false. Writing an empty map removes the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "services/database_file.h"
#include "support/temp_dir.h"

namespace {

using Pairs = std::unordered_map<std::string, std::string>;

std::string Le32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  return std::string{static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                     static_cast<char>(u >> 24)};
}

// Record("abc", "xy") is 4 + 3 + 4 + 2 = 13 bytes, and with the 4-byte end marker it makes the 17
// bytes the writer test checks.
std::string Record(const std::string& key, const std::string& value) {
  return Le32(static_cast<int32_t>(key.size())) + key + Le32(static_cast<int32_t>(value.size())) +
         value;
}

const std::string kEnd = Le32(-1);

TEST(DatabaseFile, LoadsCompleteRecordsAndStopsAtDamage) {
  // The rows show that a NUL ends a key ("ab\0cd" stores "ab"), that later duplicates win, and
  // that bytes after the end marker are ignored.
  struct Case {
    const char* what;
    std::string bytes;
    Pairs pairs;
  } cases[] = {
      {"empty file", "", {}},
      {"only the end marker", kEnd, {}},
      {"one pair", Record("abc", "xy") + kEnd, {{"abc", "xy"}}},
      {"empty key and value", Record("", "v") + Record("k", "") + kEnd, {{"", "v"}, {"k", ""}}},
      {"later record wins", Record("k", "1") + Record("k", "2") + kEnd, {{"k", "2"}}},
      {"cut inside a value", Record("a", "1") + Record("b", "22").substr(0, 10), {{"a", "1"}}},
      {"huge key length", Record("a", "1") + Le32(0x7FFFFFFF) + "xx", {{"a", "1"}}},
      {"negative value length", Record("a", "1") + Le32(1) + "b" + Le32(-5), {{"a", "1"}}},
      {"NUL inside a key",
       Le32(5) + std::string("ab\0cd", 5) + Le32(1) + "v" + kEnd,
       {{"ab", "v"}}},
      {"bytes after the end marker", Record("a", "1") + kEnd + Record("b", "2"), {{"a", "1"}}},
      {"no end marker", Record("a", "1"), {{"a", "1"}}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    dir.Write("db", c.bytes);
    // The stale pair must be gone after every load, including an empty file.
    Pairs pairs{{"stale", "value"}};
    EXPECT_TRUE(ReadDatabaseFile((dir.Path() + "/db").c_str(), pairs)) << c.what;
    EXPECT_EQ(pairs, c.pairs) << c.what;
  }
}

// After each write no "db.part" file may remain, and a map written with an empty key, an empty
// value and UTF-8 text must read back unchanged.
TEST(DatabaseFile, WritesTheRecordsOrRemovesTheFileWhenEmpty) {
  TempDir dir;
  std::string path = dir.Path() + "/db";
  WriteDatabaseFile(path.c_str(), {{"abc", "xy"}});
  EXPECT_EQ(dir.Read("db"), Record("abc", "xy") + kEnd);
  EXPECT_EQ(dir.Read("db").size(), 17u);
  EXPECT_FALSE(dir.Exists("db.part"));

  Pairs many{{"", ""}, {"k", "v"}, {"日本", "語"}};
  WriteDatabaseFile(path.c_str(), many);
  Pairs back;
  ASSERT_TRUE(ReadDatabaseFile(path.c_str(), back));
  EXPECT_EQ(back, many);

  WriteDatabaseFile(path.c_str(), {});
  EXPECT_FALSE(dir.Exists("db"));
  Pairs none{{"x", "y"}};
  EXPECT_TRUE(ReadDatabaseFile(path.c_str(), none));  // no file: an empty database
  EXPECT_TRUE(none.empty());
}

TEST(DatabaseFile, AFileThatCannotBeReadIsReported) {
  TempDir dir;
  // A folder named "db" stands where the file should be, so the read fails instead of being
  // treated as an empty database.
  dir.Write("db/inside", "");  // a folder where the file should be
  Pairs pairs;
  EXPECT_FALSE(ReadDatabaseFile((dir.Path() + "/db").c_str(), pairs));
}

}  // namespace
