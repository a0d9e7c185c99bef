#include "support/stuck_game_report.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "support/x_client.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

// The fields of /proc/<pid>/stat after the command's name, which may itself hold blanks.
std::vector<std::string> StatFields(const std::string& stat) {
  std::vector<std::string> fields;
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return fields;
  std::string field;
  for (char c : stat.substr(nameEnd + 1)) {
    if (c == ' ') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

// One line a thread: id, name, state (R running, S sleeping, D in the kernel, Z...) and the
// kernel function it waits in.
std::string ThreadStates(pid_t pid) {
  std::string out;
  std::error_code error;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::vector<fs::path> threads;
  for (const fs::directory_entry& entry : fs::directory_iterator(tasks, error)) {
    threads.push_back(entry.path());
  }
  std::sort(threads.begin(), threads.end());
  for (const fs::path& thread : threads) {
    const std::vector<std::string> fields = StatFields(ReadAll(thread / "stat"));
    out += "  thread " + thread.filename().string() + " \"" + ReadAll(thread / "comm") +
           "\" state " + (fields.empty() ? "?" : fields[0]) + ", waits in " +
           ReadAll(thread / "wchan") + "\n";
  }
  return out;
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    pclose(pipe);
  }
  return out;
}

// Each thread's stack, read by a debugger that attaches for a moment.
std::string ThreadStacks(pid_t pid) {
  if (access("/usr/bin/gdb", X_OK) != 0) return "";
  return CommandOutput(
      "timeout 60 /usr/bin/gdb -batch -nx -q -p " + std::to_string(pid) +
      " -iex 'set print thread-events off' -ex 'set print frame-arguments none'"
      " -ex 'set print entry-values no' -ex 'thread apply all bt' 2>&1 </dev/null");
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::vector<std::string> fields = StatFields(ReadAll(entry.path() / "stat"));
    if (fields.size() > 1 && fields[1] == std::to_string(pid)) children.push_back(std::stoi(name));
  }
  return children;
}

// How the process ended, without reaping it; empty while it runs.
std::string EndOf(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid != pid) {
    return "";
  }
  return info.si_code == CLD_EXITED ? "ended with status " + std::to_string(info.si_status)
                                    : "ended by signal " + std::to_string(info.si_status);
}

// With each thread's stack where `withStacks`; a debugger may take seconds for each process.
std::string Describe(pid_t pid, bool withStacks) {
  std::string out = "Process " + std::to_string(pid) + ": ";
  const std::string end = EndOf(pid);
  if (!end.empty()) return out + end + "\n";
  const std::vector<std::string> fields =
      StatFields(ReadAll("/proc/" + std::to_string(pid) + "/stat"));
  if (fields.empty()) return out + "gone\n";
  out += "still running (state " + fields[0] + ")\n" + ThreadStates(pid) +
         (withStacks ? ThreadStacks(pid) : "");
  for (pid_t child : ChildrenOf(pid)) {
    out += "Its child " + std::to_string(child) + " \"" +
           ReadAll("/proc/" + std::to_string(child) + "/comm") + "\":\n" + ThreadStates(child);
  }
  return out;
}

std::mutex gLock;
std::set<pid_t> gGames;
std::set<std::string> gDisplays;
// What has been described since the test began: once each.
std::set<pid_t> gDescribed;
std::set<std::string> gDescribedDisplays;

// Each test runs in a process of its own, which begins with it.
const auto gTestStart = std::chrono::steady_clock::now();
// Before a test's time limit, long enough to describe a few games without their stacks.
constexpr int kWarningSeconds = 15;

// The games and servers still watched that were not described yet in this test.
std::string DescribeWatched(bool withStacks) {
  std::vector<pid_t> games;
  std::vector<std::string> displays;
  {
    std::lock_guard lock(gLock);
    for (pid_t pid : gGames) {
      if (gDescribed.insert(pid).second) games.push_back(pid);
    }
    for (const std::string& display : gDisplays) {
      if (gDescribedDisplays.insert(display).second) displays.push_back(display);
    }
  }
  std::string report;
  for (pid_t pid : games) report += Describe(pid, withStacks);
  for (const std::string& display : displays) {
    report += "Windows on " + display + ":\n" + XClient(display).WindowTree();
  }
  return report;
}

void Print(const std::string& heading, const std::string& report) {
  if (report.empty()) return;
  std::fputs(("--- " + heading + " ---\n" + report + "---\n").c_str(), stdout);
  std::fflush(stdout);
}

class FailureReporter : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    std::lock_guard lock(gLock);
    gDescribed.clear();
    gDescribedDisplays.clear();
  }

  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.failed()) Print("at this failure", DescribeWatched(true));
  }
};

// A test that reaches its time limit is killed without a word: shortly before, what it still
// waits for is described.
void WarnBeforeTheTimeLimit() {
  std::thread([] {
    std::this_thread::sleep_until(gTestStart +
                                  std::chrono::seconds(HALVRIN_TEST_TIME_LIMIT - kWarningSeconds));
    Print("the test nears its time limit of " + std::to_string(HALVRIN_TEST_TIME_LIMIT) + " s",
          DescribeWatched(false));
  }).detach();
}

void ListenOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FailureReporter);
    WarnBeforeTheTimeLimit();
  });
}

}  // namespace

std::string DescribeProcess(pid_t pid) { return Describe(pid, true); }

void WatchGame(pid_t pid) {
  ListenOnce();
  std::lock_guard lock(gLock);
  gGames.insert(pid);
}

void ForgetGame(pid_t pid) {
  std::lock_guard lock(gLock);
  gGames.erase(pid);
}

void WatchDisplay(const std::string& display) {
  ListenOnce();
  std::lock_guard lock(gLock);
  gDisplays.insert(display);
}

void ForgetDisplay(const std::string& display) {
  std::lock_guard lock(gLock);
  gDisplays.erase(display);
}
