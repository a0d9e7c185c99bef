#include "platform/win32/msgbox_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/win32/main_thread.h"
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

// Appends the line to the log, or to standard error when there is none or it cannot be opened;
// whether it went to standard error. Async-signal-safe. `waitForReader` false: a log nobody
// reads yet (a FIFO) is not waited for.
bool AppendLine(const std::string& line, const std::string& logPath, bool waitForReader) {
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | (waitForReader ? 0 : O_NONBLOCK);
  const int opened = logPath.empty() ? -1 : open(logPath.c_str(), flags, 0666);
  const int fd = opened >= 0 ? opened : STDERR_FILENO;
  size_t done = 0;
  while (done < line.size()) {
    ssize_t wrote = write(fd, line.data() + done, line.size() - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  if (opened >= 0) close(opened);
  return opened < 0;
}

// The process is ending: its line is not held up by a log nobody reads.
void WriteOnce(PendingLine& pending) {
  if (!pending.written.exchange(true)) AppendLine(pending.line, pending.logPath, false);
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

void LoggedBox::Answered(int answer, bool unseen) {
  const std::string line = LineOf(caption_, text_, type_, answer);
  if (!AppendLine(line, LogPath(), true) && unseen) AppendLine(line, "", true);
  // Only once the line is out: a process ending meanwhile still writes the open one.
  ReleaseSlot(slot_);
  slot_ = -1;
}

// An exit during a box's modal loop (a fatal error on another thread, a quit before the game's
// window exists) and the quit signal that ends the process at once both come here; the lines
// stay in their slots, since the process is ending.
void LogUnansweredBoxes() {
  if (InForkedCopy()) return;
  for (std::atomic<PendingLine*>& slot : gOpenBoxes) {
    if (PendingLine* pending = slot.load()) WriteOnce(*pending);
  }
}
