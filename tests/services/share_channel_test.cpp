// The shared-memory channel between two channels of one process and between processes.
#include "services/share_channel.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "child_process.h"
#include "platform/win32/filemapping.h"
#include "platform/win32/mutex.h"
#include "private_runtime_dir.h"

namespace {

// Every test uses the private runtime folder; TearDown deletes a, b and the global channel, which
// is harmless for any left closed, since deleting a closed channel does nothing.
class ShareChannel : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(UsePrivateRuntimeDir().empty()); }
  void TearDown() override {
    DeleteSharedChannel(a);
    DeleteSharedChannel(b);
    DeleteSharedChannel(gSharedChannel);
  }
  // Value-initialised, so mapping and createdMutex start null.
  SharedChannel a{};
  SharedChannel b{};
};

std::string Read(const SharedChannel& channel) {
  size_t length = 0;
  // ReadSharedChannel hands back a buffer of `length` bytes that the caller frees with delete[].
  char* text = ReadSharedChannel(channel, &length);
  std::string result(text, length);
  delete[] text;
  return result;
}

// The mapping's bytes as they are, NULs and all.
std::string RawBytes(const SharedChannel& channel, size_t count) {
  // A length of 0 maps the whole mapping, read-only.
  auto* view = static_cast<const char*>(MapViewOfFile(channel.mapping, FILE_MAP_READ, 0, 0, 0));
  std::string bytes(view, count);
  UnmapViewOfFile(view);
  return bytes;
}

TEST_F(ShareChannel, TextWrittenOnOneSideIsReadOnTheOther) {
  // Created with 1024 bytes, then opened by name; a fresh channel reads empty.
  ASSERT_TRUE(CreateSharedChannel(a, "pair", 1024));
  ASSERT_TRUE(OpenSharedChannel(b, "pair"));
  EXPECT_EQ(Read(a), "");
  WriteSharedChannel(b, "こんにちは");
  EXPECT_EQ(Read(a), "こんにちは");
  WriteSharedChannel(a, "back");
  EXPECT_EQ(Read(b), "back");
  // The mutex name is the channel name plus "_mutex", on both sides.
  EXPECT_STREQ(a.mutexName, "pair_mutex");
  EXPECT_STREQ(b.mutexName, "pair_mutex");
}

TEST_F(ShareChannel, AShorterTextLeavesTheOlderBytesBehindItsNul) {
  ASSERT_TRUE(CreateSharedChannel(a, "shorter", 8));
  WriteSharedChannel(a, "abc");
  WriteSharedChannel(a, "x");
  // "abc\0" then "x\0": bytes 2 and 3 keep 'c' and the first NUL.
  EXPECT_EQ(RawBytes(a, 4), std::string("x\0c\0", 4));
  EXPECT_EQ(Read(a), "x");
}

TEST_F(ShareChannel, ATextTooLongIsCutSoTheMappingEndsWithItsNul) {
  ASSERT_TRUE(CreateSharedChannel(a, "cut", 4));
  WriteSharedChannel(a, "abcdefgh");
  // A 4-byte mapping keeps only "abc" plus its NUL of the 8 letters.
  EXPECT_EQ(RawBytes(a, 4), std::string("abc\0", 4));
  EXPECT_EQ(Read(a), "abc");
}

TEST_F(ShareChannel, BytesWithoutANulAreReadUpToTheMappingsEnd) {
  ASSERT_TRUE(CreateSharedChannel(a, "unterminated", 5));
  // Fills all five bytes, leaving no NUL anywhere.
  auto* view = static_cast<char*>(MapViewOfFile(a.mapping, FILE_MAP_WRITE, 0, 0, 0));
  std::memset(view, 'z', 5);
  UnmapViewOfFile(view);
  EXPECT_EQ(Read(a), "zzzzz");
}

TEST_F(ShareChannel, CreatingJoinsAChannelThatExistsWithItsSize) {
  ASSERT_TRUE(CreateSharedChannel(a, "join", 16));
  WriteSharedChannel(a, "first");
  // The larger size asked for is ignored: b joins the existing 16-byte mapping, so 100 letters
  // keep 15 plus a NUL.
  ASSERT_TRUE(CreateSharedChannel(b, "join", 1024));
  EXPECT_EQ(Read(b), "first");
  WriteSharedChannel(b, std::string(100, 'y').c_str());
  EXPECT_EQ(Read(a), std::string(15, 'y'));
}

TEST_F(ShareChannel, NamesTooLongOrMappingsImpossibleFail) {
  // 254 bytes is refused; 253 works, as the next test shows.
  std::string longest(254, 'n');
  EXPECT_FALSE(CreateSharedChannel(a, longest.c_str(), 16));
  EXPECT_EQ(a.mapping, nullptr);
  EXPECT_FALSE(OpenSharedChannel(a, longest.c_str()));
  // A size of zero fails and leaves both handles null.
  EXPECT_FALSE(CreateSharedChannel(a, "zero", 0));
  EXPECT_EQ(a.mapping, nullptr);
  EXPECT_EQ(a.createdMutex, nullptr);
}

TEST_F(ShareChannel, TheLongestNamesWorkAndStayApart) {
  // "名" is 3 bytes in UTF-8, so the loop stops at 84 characters, 252 bytes.
  std::string one(253, 'n'), other = std::string(252, 'n') + "o", japanese;
  while (japanese.size() + 3 <= 253) japanese += "名";
  ASSERT_TRUE(CreateSharedChannel(a, one.c_str(), 16));
  ASSERT_TRUE(CreateSharedChannel(b, other.c_str(), 16));
  WriteSharedChannel(a, "one");
  WriteSharedChannel(b, "other");
  EXPECT_EQ(Read(a), "one");
  EXPECT_EQ(Read(b), "other");
  DeleteSharedChannel(b);
  ASSERT_TRUE(CreateSharedChannel(b, japanese.c_str(), 16));
  // The fresh channel reads empty, so it shares no mapping with the names used before.
  EXPECT_EQ(Read(b), "");
}

TEST_F(ShareChannel, AFailedOpenClosesTheChannelOpenBefore) {
  ASSERT_TRUE(CreateSharedChannel(a, "before", 16));
  ASSERT_TRUE(OpenSharedChannel(b, "before"));
  // A failed open closes b's previous mapping but leaves its old mutexName.
  EXPECT_FALSE(OpenSharedChannel(b, "nobody"));
  EXPECT_EQ(b.mapping, nullptr);
  EXPECT_STREQ(b.mutexName, "before_mutex");
}

TEST_F(ShareChannel, ReopeningTheOnlyHeldChannelKeepsIt) {
  ASSERT_TRUE(CreateSharedChannel(a, "only", 16));
  WriteSharedChannel(a, "kept");
  // Reopening a name the channel already holds keeps its contents.
  ASSERT_TRUE(OpenSharedChannel(a, "only"));
  EXPECT_EQ(Read(a), "kept");
}

TEST_F(ShareChannel, DeletingClosesBothHandlesAndWritesNothing) {
  ASSERT_TRUE(CreateSharedChannel(a, "deleted", 16));
  ASSERT_TRUE(OpenSharedChannel(b, "deleted"));
  WriteSharedChannel(b, "kept");
  DeleteSharedChannel(a);
  EXPECT_EQ(a.mapping, nullptr);
  EXPECT_EQ(a.createdMutex, nullptr);
  EXPECT_EQ(Read(b), "kept");
  DeleteSharedChannel(a);  // closed already: nothing happens
}

TEST_F(ShareChannel, WithoutItsMutexTheChannelStillWorks) {
  ASSERT_TRUE(CreateSharedChannel(a, "unguarded", 16));
  // No mutex has this name; writing and reading still succeed.
  std::strcpy(a.mutexName, "no such mutex");
  WriteSharedChannel(a, "still");
  EXPECT_EQ(Read(a), "still");
}

TEST_F(ShareChannel, TheExitStepWritesExitAndClosesTheChannel) {
  ASSERT_TRUE(CreateSharedChannel(gSharedChannel, "leaving", 64));
  ASSERT_TRUE(OpenSharedChannel(b, "leaving"));
  // Acts on gSharedChannel: writes "exit" where the other side reads it, then closes it.
  CloseSharedChannelAtExit();
  EXPECT_EQ(gSharedChannel.mapping, nullptr);
  EXPECT_EQ(gSharedChannel.createdMutex, nullptr);
  EXPECT_EQ(Read(b), "exit");
  CloseSharedChannelAtExit();  // closed: nothing to do
}

TEST_F(ShareChannel, AnotherProcessReadsWhatThisOneWroteAndTheExitWord) {
  ASSERT_TRUE(CreateSharedChannel(gSharedChannel, "processes", 1024));
  // Two pipes order the steps across fork: the child signals once it has written, the parent once
  // it has closed its channel.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  pid_t child = fork();
  if (child == 0) {
    SharedChannel peer{};
    // Exit codes 1, 2 and 3 tell which step of the child failed; only 0 passes.
    if (!OpenSharedChannel(peer, "processes")) _exit(1);
    WriteSharedChannel(peer, "from the child");
    char c;
    (void)!write(toParent[1], "w", 1);
    if (read(toChild[0], &c, 1) != 1) _exit(2);  // the parent has exited its channel
    _exit(Read(peer) == "exit" ? 0 : 3);
  }
  char c;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  EXPECT_EQ(Read(gSharedChannel), "from the child");
  CloseSharedChannelAtExit();
  ASSERT_EQ(write(toChild[1], "x", 1), 1);
  EXPECT_EQ(WaitForChild(child), 0);
  // All four pipe ends are closed in the parent once the child is done.
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

TEST_F(ShareChannel, AWriterWaitsWhileAnotherProcessHoldsTheMutex) {
  ASSERT_TRUE(CreateSharedChannel(a, "serial", 64));
  // The parent takes serial_mutex itself before forking, so the child's write must wait for it.
  HANDLE held = OpenMutexA(MUTEX_ALL_ACCESS, TRUE, "serial_mutex");
  ASSERT_EQ(WaitForSingleObject(held, INFINITE), WAIT_OBJECT_0);
  pid_t child = fork();
  if (child == 0) {
    SharedChannel peer{};
    if (!OpenSharedChannel(peer, "serial")) _exit(1);
    WriteSharedChannel(peer, "after");
    _exit(0);
  }
  // The child cannot have written while the mutex is held, however long it has had.
  usleep(100 * 1000);
  auto* view = static_cast<const char*>(MapViewOfFile(a.mapping, FILE_MAP_READ, 0, 0, 0));
  // Still empty after 100 ms, so the child is blocked on the mutex.
  EXPECT_STREQ(view, "");
  UnmapViewOfFile(view);
  // Releasing lets the child's write go through; it then exits 0 and its text is read.
  ReleaseMutex(held);
  CloseHandle(held);
  EXPECT_EQ(WaitForChild(child), 0);
  EXPECT_EQ(Read(a), "after");
}

}  // namespace
