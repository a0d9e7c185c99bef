/*
 * Builds a copy of the game on a small file system of its own, so that tests can make saving the
 * database fail for want of room. The file system is sized at the program's size plus 512 KiB with
 * 64 inodes, so the copy fits and the test can then take the rest away. When the small file system
 * cannot be made, the constructor returns at once; callers must check disk.Unavailable() before
 * using anything under "small".
 */
#include "e2e/database_on_small_disk.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string UnsavedText(const std::string& path) {
  return "データベースファイル\"" + path + "\"に保存できませんでした。";
}

std::string HundredPairs() {
  // Writes v as four bytes, lowest first, whatever the width of size_t.
  auto le32 = [](size_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  std::string bytes;
  for (int i = 0; i < 100; ++i) {
    std::string key = "key" + std::to_string(i), value = "old value " + std::to_string(i);
    bytes += le32(key.size()) + key + le32(value.size()) + value;
  }
  // Four 0xFF bytes, a length of -1, end the list of pairs.
  return bytes + "\xFF\xFF\xFF\xFF";
}

GameOnSmallDisk::GameOnSmallDisk(const GameFolder& outer, const std::string& scriptEnd)
    : disk(outer.PathOf("small"),
           "size=" + std::to_string(fs::file_size(outer.PathOf("halvrin")) + (512 << 10)) +
               ",nr_inodes=64") {
  // Nothing is copied onto a file system that was not mounted.
  if (!disk.Unavailable().empty()) return;
  fs::copy_file(outer.PathOf("halvrin"), outer.PathOf("small/halvrin"));
  // The copy must stay executable by its owner for the test to run it from "small".
  fs::permissions(outer.PathOf("small/halvrin"), fs::perms::owner_all);
  outer.Write("small/data/root.rb", "Database.set('big', 'x' * 200_000)\n" + scriptEnd);
  outer.Write("small/Halvrin.database", HundredPairs());
}
