// A game folder made for one test: the built executable beside a data/ folder, run headless
// with SDL's dummy drivers, a message-box log, a private temporary folder and a fake xdg-open
// that records what it was asked to open.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

struct GameExit {
  bool exited;  // false when a signal ended it, or it had to be killed after the time limit
  int status;   // the exit status (0..255) when it exited
};

class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_; }
  std::filesystem::path TempDir() const { return folder_ / "tmp"; }
  // Writes data/<name>.
  void WriteData(const std::string& name, const std::string& text) const;

  // Runs on that X display instead of SDL's dummy video driver.
  void UseDisplay(const std::string& display) { display_ = display; }
  // Starts the game with the message-box answers given ("yes,no", or empty for none).
  void Start(const std::string& answers = "");
  // Waits at most `seconds` for the game to end; kills it when it does not.
  GameExit Wait(int seconds = 30);
  GameExit Run(const std::string& answers = "", int seconds = 30);
  void Signal(int signal) const;

  // The message-box log: one JSON line per box.
  std::string MessageBoxLog() const;
  // Waits at most `seconds` for the log to hold `text`.
  bool WaitForMessageBox(const std::string& text, int seconds = 30) const;
  // What the fake xdg-open was asked to open, one target per line.
  std::string Opened() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::string display_;
};

std::string ReadFile(const std::filesystem::path& path);
