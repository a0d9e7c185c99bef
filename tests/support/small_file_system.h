// A small tmpfs mounted on a folder for one test, to meet a really full disk. The mount is
// made in a mount namespace of the test process's own, so nothing outside sees it and it
// cannot outlive the process, whatever happens to the test.
#pragma once

#include <string>

class SmallFileSystem {
 public:
  // Mounts a tmpfs with the given options (e.g. "size=64k,nr_inodes=16") on the folder,
  // which is made if missing.
  SmallFileSystem(const std::string& folder, const std::string& options);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  // Empty once mounted; otherwise why the mount could not be made, for GTEST_SKIP.
  const std::string& Unavailable() const { return unavailable_; }

  // Takes every free inode by making empty files in the folder; false if that failed.
  bool UseUpInodes() const;
  // Takes all the free space but `left` bytes with one file; false if that failed.
  bool UseUpSpace(size_t left) const;

 private:
  std::string folder_;
  std::string unavailable_;
};
