/*
 * Checks that ShellExecuteA opens a target by starting whatever xdg-open comes first on PATH,
 * passing the target as exactly one argument. SetUp writes a fake xdg-open script that records the
 * arguments it got into a fresh temporary folder and puts that folder at the front of PATH.
 * TearDown restores PATH and removes the folder. Opened waits for the script's record and returns
 * it, so each test compares the exact argument list.
 */
#include "platform/win32/shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/timer.h"

namespace {

// A fake xdg-open that writes its argument count and arguments to a file.
class ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/halvrin-shell-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    record_ = folder_ / "opened";
    std::ofstream script(folder_ / "xdg-open");
    // The script writes to "partial" and then renames it to "opened", so the record appears whole
    // at once and Opened never reads it half written. The first line is the argument count, then
    // one line per argument.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (folder_ / "partial").string()
           << "\"\nmv \"" << (folder_ / "partial").string() << "\" \"" << record_.string()
           << "\"\n";
    script.close();
    chmod((folder_ / "xdg-open").c_str(), 0755);
    const char* path = getenv("PATH");
    oldPath_ = path ? path : "";
    // The folder goes before the old PATH so that this fake is the xdg-open found first.
    setenv("PATH", (folder_.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }
  // What the fake handler got, after waiting for it at most five seconds.
  std::string Opened() {
    // 500 tries of 10 ms give the five-second bound, so a handler that never runs makes the
    // comparison fail rather than hang the test.
    for (int i = 0; i < 500 && !std::filesystem::exists(record_); ++i) Sleep(10);
    std::ifstream in(record_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path folder_;
  std::filesystem::path record_;
  std::string oldPath_;
};

// ShellExecuteA reports its result as an HINSTANCE holding a number, where values above 32 mean
// success, so it is turned into an integer to compare.
intptr_t Code(HINSTANCE result) { return reinterpret_cast<intptr_t>(result); }

TEST_F(ShellTest, TargetIsOneArgumentInUtf8) {
  // "ゲーム; rm -rf x.html" in CP932: no shell sees it.
  const char* target = "\x83\x51\x81\x5B\x83\x80; rm -rf $HOME x.html";
  EXPECT_GT(Code(ShellExecuteA(nullptr, "open", target, nullptr, nullptr, 5)), 32);
  EXPECT_EQ(Opened(), "1\nゲーム; rm -rf $HOME x.html\n");
}

TEST_F(ShellTest, LeadingDashIsNoOption) {
  EXPECT_GT(Code(ShellExecuteA(nullptr, "open", "--help", nullptr, nullptr, 5)), 32);
  // The "./" prefix keeps the handler from reading a target that starts with a dash as an option.
  EXPECT_EQ(Opened(), "1\n./--help\n");
}

TEST_F(ShellTest, OtherVerbsAndMissingHandlerFail) {
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "edit", "a.txt", nullptr, nullptr, 5)), 31);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, 5)), 2);
  // TearDown puts the saved PATH back, so this change does not reach later tests.
  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "a.txt", nullptr, nullptr, 5)), 2);
}

}  // namespace
