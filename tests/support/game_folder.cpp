#include "support/game_folder.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

void SleepMs(int ms) {
  timespec pause{0, ms * 1000000L};
  nanosleep(&pause, nullptr);
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

GameFolder::GameFolder() {
  char folder[] = "/tmp/halvrin-game-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  std::filesystem::create_directories(folder_ / "data");
  std::filesystem::create_directories(folder_ / "tmp");
  std::filesystem::create_directories(folder_ / "bin");
  std::filesystem::copy_file(HALVRIN_EXE, folder_ / "halvrin");
  std::filesystem::path opener = folder_ / "bin" / "xdg-open";
  WriteText(opener,
            "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + (folder_ / "opened").string() + "\"\n");
  chmod(opener.c_str(), 0755);
}

GameFolder::~GameFolder() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void GameFolder::WriteData(const std::string& name, const std::string& text) const {
  WriteText(folder_ / "data" / name, text);
}

void GameFolder::Start(const std::string& answers) {
  std::vector<std::string> settings = {
      display_.empty() ? "SDL_VIDEODRIVER=dummy" : "DISPLAY=" + display_,
      "SDL_AUDIODRIVER=dummy",
      "HALVRIN_MSGBOX_LOG=" + (folder_ / "msgbox.log").string(),
      "TMPDIR=" + TempDir().string(),
      "PATH=" + (folder_ / "bin").string() + ":/usr/bin:/bin",
      "HOME=" + folder_.string(),
  };
  if (!answers.empty()) settings.push_back("HALVRIN_MSGBOX_ANSWERS=" + answers);
  std::vector<char*> environment;
  for (std::string& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);
  std::string program = (folder_ / "halvrin").string();
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environment.data()) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
}

GameExit GameFolder::Wait(int seconds) {
  if (pid_ <= 0) return GameExit{false, -1};
  int status = 0;
  for (int waited = 0; waited < seconds * 100; ++waited) {
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      if (WIFEXITED(status)) return GameExit{true, WEXITSTATUS(status)};
      return GameExit{false, -1};
    }
    SleepMs(10);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return GameExit{false, -1};
}

GameExit GameFolder::Run(const std::string& answers, int seconds) {
  Start(answers);
  return Wait(seconds);
}

void GameFolder::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

std::string GameFolder::MessageBoxLog() const { return ReadFile(folder_ / "msgbox.log"); }

bool GameFolder::WaitForMessageBox(const std::string& text, int seconds) const {
  for (int waited = 0; waited < seconds * 100; ++waited) {
    if (MessageBoxLog().find(text) != std::string::npos) return true;
    SleepMs(10);
  }
  return false;
}

std::string GameFolder::Opened() const { return ReadFile(folder_ / "opened"); }
