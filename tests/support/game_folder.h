// Runs the real executable on a game folder made by a test, headless, as a player would.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.h"

struct GameRun {
  int status = -1;                    // exit status; -1 when killed by a signal
  std::vector<nlohmann::json> boxes;  // every message box shown, in order
  std::string output;                 // what the program wrote to standard output
  std::string errors;                 // what it wrote to standard error
};

struct RunOptions {
  std::string answers;  // scripted message-box answers, e.g. "no,yes"
  std::vector<std::string> args;
  // Extra NAME=value entries, which replace those of that name; a bare NAME removes it.
  std::vector<std::string> env;
  int timeoutSeconds = 60;
  // Another copy of the game inside the folder (executable and data/), run there instead.
  std::string subfolder;
};

class GameFolder : public TempDir {
 public:
  // A fresh temporary folder holding a copy of the executable and an empty data/ folder.
  GameFolder();

  std::string PathOf(const std::string& relative) const { return Path() + "/" + relative; }

  // Starts the game in its folder and waits (bounded) for it to end. Its standard input is
  // the file .env/stdin when the test wrote one, else empty.
  GameRun Run(const RunOptions& options = {}) const;

  // Starts the game without waiting; Finish() waits for it and collects the run.
  pid_t Start(const RunOptions& options = {}) const;
  GameRun Finish(pid_t pid, int timeoutSeconds = 60) const;

  // The setting (NAME=value) that leaves the game no font at all: fontconfig reads a
  // configuration of an empty font folder.
  std::string WithoutFonts() const;
  // The processes running this folder's executable: the game, and any copy of it made by fork.
  std::vector<pid_t> Processes() const;

  // The messages boxes logged so far.
  std::vector<nlohmann::json> Boxes() const;
  // Waits (bounded) until a box with exactly that text has been logged.
  bool WaitForBox(const std::string& text, int timeoutSeconds = 30) const;
};
