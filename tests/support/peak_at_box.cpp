#include "support/peak_at_box.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/wait_until.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Exited(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Whether the main thread waits for a reader of a FIFO it opens. The system call alone would
// also match the opens of its libraries and files at start, which a loaded machine may catch.
bool WaitsAtFifo(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  if (!(syscall >> number) || number != SYS_openat) return false;
  std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
  std::string function;
  return wchan >> function && (function == "wait_for_partner" || function == "fifo_open");
}

// Reads the FIFO until a writer has come and gone with at least one line, or the process has
// ended, or the deadline has passed. Holding it open meanwhile keeps any writer from waiting.
std::string DrainLines(const std::string& fifo, pid_t pid, Clock::time_point deadline) {
  std::string lines;
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader < 0) return lines;
  for (;;) {
    char buffer[4096];
    ssize_t got = read(reader, buffer, sizeof buffer);
    if (got > 0) {
      lines.append(buffer, static_cast<size_t>(got));
      continue;
    }
    bool writerGone = got == 0;
    if ((writerGone && lines.find('\n') != std::string::npos) || Exited(pid) ||
        Clock::now() > deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  close(reader);
  return lines;
}

}  // namespace

long VmPeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string field; status >> field;) {
    long kb = -1;
    if (field == "VmPeak:" && status >> kb) return kb;
  }
  return -1;
}

PeakRun RunToFirstBox(const GameFolder& game, RunOptions options) {
  std::string fifo = game.PathOf(".env/msgbox.fifo");
  EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0) << errno;
  options.env.push_back("HALVRIN_MSGBOX_LOG=" + fifo);
  // One malloc arena: each thread's own would reserve 64 MB or more of address space, as many
  // as the threads that happened to allocate at once, and blur the peak by hundreds of MB.
  options.env.push_back("MALLOC_ARENA_MAX=1");
  auto deadline = Clock::now() + std::chrono::seconds(ScaledSeconds(options.timeoutSeconds));
  pid_t pid = game.Start(options);
  PeakRun result;
  while (!Exited(pid) && Clock::now() < deadline) {
    if (WaitsAtFifo(pid)) {
      result.peakKb = VmPeakKb(pid);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  game.Write(".env/msgbox.log", DrainLines(fifo, pid, deadline));
  result.run = game.Finish(pid, options.timeoutSeconds);
  return result;
}
