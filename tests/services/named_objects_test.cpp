// Named mutexes and file mappings as the shared-memory channel uses them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/win32/filemapping.h"
#include "platform/win32/mutex.h"
#include "platform/win32/private_dir.h"
#include "private_runtime_dir.h"
#include "support/temp_dir.h"

namespace {

// Each test first sets up the private runtime folder for named objects and stops at once if its
// path is empty.
class NamedObjects : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(UsePrivateRuntimeDir().empty()); }
};

// The mapping is backed by no file (INVALID_HANDLE_VALUE), and its size goes in the low DWORD with
// a high DWORD of 0.
HANDLE NewMapping(const char* name, DWORD size) {
  return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
}

// Releasing before taking fails with ERROR_NOT_OWNER. first is then taken twice, so it takes two
// releases before second can take the mutex; until then, waits on second time out.
TEST_F(NamedObjects, AMutexIsReentrantAndOnlyItsOwnerReleasesIt) {
  HANDLE first = CreateMutexA(nullptr, FALSE, "reentrant");
  HANDLE second = OpenMutexA(MUTEX_ALL_ACCESS, TRUE, "reentrant");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(ReleaseMutex(first));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  EXPECT_EQ(WaitForSingleObject(first, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(first));
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);  // still owned once
  EXPECT_TRUE(ReleaseMutex(first));
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(second));
  CloseHandle(first);
  CloseHandle(second);
}

TEST_F(NamedObjects, OpeningAMutexNobodyMadeFails) {
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, TRUE, "never made"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The pipe holds the parent back until the child owns the mutex. The child then exits without
// releasing it, and the parent must still get it within 10 seconds.
TEST_F(NamedObjects, AMutexWhoseOwnerDiedIsTakenOver) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "abandoned");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    HANDLE own = OpenMutexA(MUTEX_ALL_ACCESS, TRUE, "abandoned");
    WaitForSingleObject(own, INFINITE);
    (void)!write(ready[1], "x", 1);
    _exit(0);  // ends holding it
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(WaitForChild(child), 0);
  EXPECT_EQ(WaitForSingleObject(mutex, 10000), WAIT_OBJECT_0);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  close(ready[0]);
  close(ready[1]);
}

// A new mapping reads as 100 zero bytes, and a write through one handle's view is seen through the
// other's. Queried at reader + 10, the region starts at the view and has the remaining 90 bytes; a
// stack address is not a view, so the query returns 0. Unmapping the same view twice fails the
// second time.
TEST_F(NamedObjects, AMappingIsZeroFilledAndSharedBetweenItsHandles) {
  HANDLE made = NewMapping("shared", 100);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE opened = OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, "shared");
  ASSERT_NE(opened, nullptr);
  auto* writer = static_cast<char*>(MapViewOfFile(made, FILE_MAP_WRITE, 0, 0, 0));
  auto* reader = static_cast<const char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(writer, nullptr);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(std::string(reader, 100), std::string(100, '\0'));
  std::strcpy(writer, "seen");
  EXPECT_STREQ(reader, "seen");

  MEMORY_BASIC_INFORMATION info{};
  ASSERT_EQ(VirtualQuery(reader + 10, &info, sizeof info), sizeof info);
  EXPECT_EQ(info.AllocationBase, reader);
  EXPECT_EQ(info.RegionSize, 90u);
  EXPECT_EQ(VirtualQuery(&info, &info, sizeof info), 0u);

  EXPECT_TRUE(UnmapViewOfFile(writer));
  EXPECT_TRUE(UnmapViewOfFile(reader));
  EXPECT_FALSE(UnmapViewOfFile(reader));
  CloseHandle(made);
  CloseHandle(opened);
}

// Creating a name that already exists returns the existing mapping with ERROR_ALREADY_EXISTS, and
// its 16-byte size wins over the 1024 asked for.
TEST_F(NamedObjects, CreatingAnExistingMappingJoinsItWithItsOwnSize) {
  HANDLE first = NewMapping("joined", 16);
  HANDLE second = NewMapping("joined", 1024);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  void* view = MapViewOfFile(second, FILE_MAP_READ, 0, 0, 0);
  MEMORY_BASIC_INFORMATION info{};
  ASSERT_EQ(VirtualQuery(view, &info, sizeof info), sizeof info);
  EXPECT_EQ(info.RegionSize, 16u);
  UnmapViewOfFile(view);
  CloseHandle(first);
  CloseHandle(second);
}

// Refused requests: a size of 0, opening a name never made, a view of 11 bytes on 10, an offset of
// 65536 past the end, and a null handle.
TEST_F(NamedObjects, BadMappingRequestsAreRefused) {
  EXPECT_EQ(NewMapping("empty", 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, "nobody made this"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  HANDLE mapping = NewMapping("small", 10);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 11), nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 0), nullptr);
  EXPECT_EQ(MapViewOfFile(nullptr, FILE_MAP_READ, 0, 0, 0), nullptr);
  CloseHandle(mapping);
}

// The name stays openable while any handle is open, even after the creator closes its own, and it
// is gone once the last handle closes.
TEST_F(NamedObjects, AMappingDiesWithItsLastHolder) {
  HANDLE first = NewMapping("mortal", 8);
  HANDLE second = OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, "mortal");
  CloseHandle(first);
  HANDLE third = OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, "mortal");
  EXPECT_NE(third, nullptr);
  CloseHandle(second);
  CloseHandle(third);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, "mortal"), nullptr);
}

// The child exits without closing or unmapping anything. The parent then must not find the first
// name, and creating the second anew must give ERROR_SUCCESS and zero bytes rather than the
// child's "left".
TEST_F(NamedObjects, AMappingWhoseHoldersCrashedIsGoneForTheNextComer) {
  pid_t child = fork();
  if (child == 0) {
    HANDLE mapping = NewMapping("crashed", 8);
    std::strcpy(static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)), "left");
    _exit(0);  // closes nothing
  }
  ASSERT_EQ(WaitForChild(child), 0);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, "crashed"), nullptr);

  child = fork();
  if (child == 0) {
    HANDLE mapping = NewMapping("crashed again", 8);
    std::strcpy(static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)), "left");
    _exit(0);
  }
  ASSERT_EQ(WaitForChild(child), 0);
  HANDLE fresh = NewMapping("crashed again", 8);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  auto* view = static_cast<const char*>(MapViewOfFile(fresh, FILE_MAP_READ, 0, 0, 0));
  EXPECT_EQ(std::string(view, 8), std::string(8, '\0'));
  UnmapViewOfFile(view);
  CloseHandle(fresh);
}

// Names containing "../" must not create anything outside the folder. The mapping and the mutex
// must each leave exactly one entry inside it whose name contains "escape", two in all.
TEST_F(NamedObjects, NamesStayInsideThePrivateFolder) {
  const std::string& dir = UsePrivateRuntimeDir();
  HANDLE mapping = NewMapping("../../escape/x", 8);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "../../escape/x");
  ASSERT_NE(mapping, nullptr);
  ASSERT_NE(mutex, nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir + "../../escape"));
  int inside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().find("escape") != std::string::npos) ++inside;
  }
  EXPECT_EQ(inside, 2);
  CloseHandle(mapping);
  CloseHandle(mutex);
}

// The folder for named objects is made closed to everyone else, and a folder that is not a
// real one is never used.
TEST(PrivateDirectory, IsMadeOrClosedAndNeverAFolderInDisguise) {
  // A new folder and an existing 0755 folder are usable and end up owned by the user with mode
  // 0700. A symlink to a folder, a plain file and a folder under a missing parent are refused;
  // lstat checks the path itself and does not follow a link.
  TempDir base;
  std::string open = base.Path() + "/open", link = base.Path() + "/link";
  ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
  ASSERT_EQ(symlink(open.c_str(), link.c_str()), 0);
  base.Write("file", "");
  struct Case {
    std::string path;
    bool usable;
  };
  for (const Case& c : std::vector<Case>{{base.Path() + "/new", true},
                                         {open, true},
                                         {link, false},
                                         {base.Path() + "/file", false},
                                         {base.Path() + "/missing/new", false}}) {
    EXPECT_EQ(EnsurePrivateDirectory(c.path), c.usable) << c.path;
    struct stat st {};
    if (c.usable && lstat(c.path.c_str(), &st) == 0) {
      EXPECT_EQ(st.st_mode & 0777, 0700u) << c.path;
      EXPECT_EQ(st.st_uid, getuid()) << c.path;
    }
  }
}

}  // namespace
