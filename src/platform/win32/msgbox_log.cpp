#include "platform/win32/msgbox_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/win32/msgbox.h"
#include "platform/win32/msgbox_buttons.h"

namespace {

const char* IconName(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR:
      return "error";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONWARNING:
      return "warning";
    case MB_ICONINFORMATION:
      return "information";
    default:
      return "none";
  }
}

const char* AnswerName(int answer) {
  switch (answer) {
    case IDYES:
      return "yes";
    case IDNO:
      return "no";
    case IDCANCEL:
      return "cancel";
    default:
      return "ok";
  }
}

std::string LineOf(const std::string& caption, const std::string& text, UINT type,
                   std::optional<int> answer) {
  nlohmann::json line = {{"caption", caption},
                         {"text", text},
                         {"buttons", ButtonSetOf(type).name},
                         {"icon", IconName(type)},
                         {"answer", nullptr}};
  if (answer) line["answer"] = AnswerName(*answer);
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// What a signal handler needs to write the line of an open box: made before the box is shown
// and not changed after, but for the mark that it has been written.
struct PendingLine {
  std::string line;
  std::string logPath;  // empty: standard error
  std::atomic<bool> written{false};
};

// Boxes nest only a few deep (a fatal error's box over a game's box).
constexpr int kSlots = 8;
std::atomic<PendingLine*> gOpenBoxes[kSlots];
static_assert(std::atomic<PendingLine*>::is_always_lock_free);

std::string LogPath() {
  const char* path = std::getenv("HALVRIN_MSGBOX_LOG");
  return path ? path : "";
}

// Async-signal-safe. A log nobody reads yet (a FIFO) is skipped rather than waited for: the
// process is ending.
void WriteOnce(PendingLine& pending) {
  if (pending.written.exchange(true)) return;
  const int fd = pending.logPath.empty()
                     ? STDERR_FILENO
                     : open(pending.logPath.c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return;
  size_t done = 0;
  while (done < pending.line.size()) {
    ssize_t wrote = write(fd, pending.line.data() + done, pending.line.size() - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  if (fd != STDERR_FILENO) close(fd);
}

int TakeSlot(PendingLine* pending) {
  for (int i = 0; i < kSlots; ++i) {
    PendingLine* empty = nullptr;
    if (gOpenBoxes[i].compare_exchange_strong(empty, pending)) return i;
  }
  return -1;
}

void ReleaseSlot(int slot) {
  if (slot >= 0) delete gOpenBoxes[slot].exchange(nullptr);
}

}  // namespace

LoggedBox::LoggedBox(const std::string& caption, const std::string& text, UINT type)
    : caption_(caption), text_(text), type_(type) {
  // Registered with the first box, so that at exit it runs before the exit sequence, which
  // was registered earlier: the lines are out whatever that sequence does.
  static const bool writtenAtExit = std::atexit(LogUnansweredBoxes) == 0;
  (void)writtenAtExit;
  auto* pending = new PendingLine{LineOf(caption, text, type, std::nullopt), LogPath()};
  slot_ = TakeSlot(pending);
  if (slot_ < 0) delete pending;
}

LoggedBox::~LoggedBox() { ReleaseSlot(slot_); }

void LoggedBox::Answered(int answer) {
  std::string out = LineOf(caption_, text_, type_, answer);
  const std::string path = LogPath();
  FILE* log = path.empty() ? nullptr : std::fopen(path.c_str(), "ae");
  std::fputs(out.c_str(), log ? log : stderr);
  if (log) std::fclose(log);
  // Only once the line is out: a process ending meanwhile still writes the open one.
  ReleaseSlot(slot_);
  slot_ = -1;
}

// An exit during a box's modal loop (a fatal error on another thread, a quit before the game's
// window exists) and the quit signal that ends the process at once both come here; the lines
// stay in their slots, since the process is ending.
void LogUnansweredBoxes() {
  for (std::atomic<PendingLine*>& slot : gOpenBoxes) {
    if (PendingLine* pending = slot.load()) WriteOnce(*pending);
  }
}
