/*
 * Builds a throwaway game folder with a copy of the executable and a private .env home, runs the
 * game there headless with its standard streams redirected into .env files, and collects exit
 * status, output and logged message boxes. Start builds the environment and launches the process;
 * Finish polls for its end within a scaled deadline, kills it when late and reads the run back;
 * Run chains the two. Boxes parses the message-box log one JSON object per line, which WaitForBox
 * polls. Processes finds running copies of this folder's executable through /proc.
 */
#include "support/game_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/stuck_game_report.h"
#include "support/tied_process.h"
#include "support/wait_until.h"

namespace fs = std::filesystem;

GameFolder::GameFolder() {
  fs::copy_file(HALVRIN_EXE, PathOf("halvrin"));
  // The copy is given owner read, write and execute so it can be run.
  fs::permissions(PathOf("halvrin"), fs::perms::owner_all);
  fs::create_directories(PathOf("data"));
  // TMPDIR, XDG_RUNTIME_DIR and HOME in Start point into these folders.
  fs::create_directories(PathOf(".env/tmp"));
  fs::create_directories(PathOf(".env/run"));
  fs::create_directories(PathOf(".env/bin"));
  fs::permissions(PathOf(".env/run"), fs::perms::owner_all);
  // Stands in for the desktop's opener: records what it was asked to open.
  Write(".env/bin/xdg-open",
        "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/../opened\"\n");
  // Made executable so the game can run it as a program.
  fs::permissions(PathOf(".env/bin/xdg-open"), fs::perms::owner_all);
}

pid_t GameFolder::Start(const RunOptions& options) const {
  // Dummy SDL drivers keep the run headless unless a test overrides them.
  std::vector<std::string> env = {
      "SDL_VIDEODRIVER=dummy",
      "SDL_AUDIODRIVER=dummy",
      "HALVRIN_MSGBOX_LOG=" + PathOf(".env/msgbox.log"),
      "TMPDIR=" + PathOf(".env/tmp"),
      "XDG_RUNTIME_DIR=" + PathOf(".env/run"),
      "PATH=" + PathOf(".env/bin") + ":/usr/bin:/bin",
      "HOME=" + PathOf(".env"),
  };
  if (!options.answers.empty()) env.push_back("HALVRIN_MSGBOX_ANSWERS=" + options.answers);
  // "HOME=/x" drops the default "HOME=..." and appends the new one; a bare "HOME" has no '=', so
  // it only drops it. The '=' in the prefix keeps "HOME" from matching "HOMEDIR=".
  for (const std::string& setting : options.env) {
    size_t equals = setting.find('=');
    std::string name = setting.substr(0, equals) + "=";
    std::erase_if(env, [&](const std::string& old) { return old.starts_with(name); });
    if (equals != std::string::npos) env.push_back(setting);
  }

  std::string folder = options.subfolder.empty() ? Path() : PathOf(options.subfolder);
  std::vector<std::string> args = {folder + "/halvrin"};
  args.insert(args.end(), options.args.begin(), options.args.end());

  const std::string out = PathOf(".env/stdout"), errors = PathOf(".env/stderr"),
                    in = PathOf(".env/stdin");
  // Sets up the started process: its working folder, stdout and stderr appended to .env files,
  // stdin from .env/stdin or else /dev/null.
  const pid_t pid = StartTiedToTest(args, env, [&] {
    if (chdir(folder.c_str()) != 0) _exit(127);
    // Opened for appending, so output of several runs in one folder accumulates.
    int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (outFile >= 0) dup2(outFile, 1);
    int errorsFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (errorsFile >= 0) dup2(errorsFile, 2);
    int inFile = open(in.c_str(), O_RDONLY);
    if (inFile < 0) inFile = open("/dev/null", O_RDONLY);
    if (inFile >= 0) dup2(inFile, 0);
  });
  if (pid > 0) WatchGame(pid);
  return pid;
}

GameRun GameFolder::Finish(pid_t pid, int timeoutSeconds) const {
  GameRun run;
  // The scaled value sets the deadline and is the figure shown in the failure message.
  timeoutSeconds = ScaledSeconds(timeoutSeconds);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    // Polls without blocking, every 10 ms, until the process has ended or the deadline passes.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ForgetGame(pid);
      ADD_FAILURE() << "The game did not end within " << timeoutSeconds << " s.\n"
                    << DescribeProcess(pid);
      kill(pid, SIGKILL);
      // A blocking wait after SIGKILL reaps the process and fills status.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ForgetGame(pid);
  // A process killed by a signal reports -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.boxes = Boxes();
  run.output = Read(".env/stdout");
  run.errors = Read(".env/stderr");
  return run;
}

GameRun GameFolder::Run(const RunOptions& options) const {
  return Finish(Start(options), options.timeoutSeconds);
}

std::string GameFolder::WithoutFonts() const {
  fs::create_directories(PathOf(".env/fonts"));
  // The configuration names only the empty font folder and a private cache, so fontconfig finds no
  // fonts.
  Write(".env/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + PathOf(".env/fonts") +
                               "</dir>\n  <cachedir>" + PathOf(".env/fontcache") +
                               "</cachedir>\n</fontconfig>\n");
  return "FONTCONFIG_FILE=" + PathOf(".env/fonts.conf");
}

std::vector<pid_t> GameFolder::Processes() const {
  std::vector<pid_t> found;
  std::error_code error;
  // Each process's /proc/<pid>/exe target is compared with this canonical path.
  const fs::path exe = fs::canonical(PathOf("halvrin"), error);
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only entries with all-digit names are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that has ended but was not waited for yet has no executable any more.
    std::error_code unreadable;
    // Links that cannot be read, such as other users' processes, are skipped through the error
    // code.
    if (fs::read_symlink(entry.path() / "exe", unreadable) == exe) found.push_back(std::stoi(name));
  }
  return found;
}

std::vector<nlohmann::json> GameFolder::Boxes() const {
  std::vector<nlohmann::json> boxes;
  std::ifstream log(PathOf(".env/msgbox.log"));
  for (std::string line; std::getline(log, line);) {
    // Blank lines are skipped; nlohmann::json::parse throws on a line that is not valid JSON.
    if (!line.empty()) boxes.push_back(nlohmann::json::parse(line));
  }
  return boxes;
}

bool GameFolder::WaitForBox(const std::string& text, int timeoutSeconds) const {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(ScaledSeconds(timeoutSeconds));
  while (std::chrono::steady_clock::now() < deadline) {
    for (const nlohmann::json& box : Boxes()) {
      // Needs exactly the same text; a substring does not count.
      if (box["text"] == text) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}
