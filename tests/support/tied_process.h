// Programs the tests start that end with the test process: one killed by its time limit, or one
// that stopped at a failed assertion, would otherwise leave its games, display servers and window
// managers running, loading the machine for every test after it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Starts `argv` (the program found on PATH where it names no folder) with the environment `env`,
// tied to the calling thread, which is to wait for its end. `inChild` runs in the new process just
// before the program: calls that are safe after a fork only. -1 where it could not be started.
pid_t StartTiedToTest(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::function<void()>& inChild = {});

// This process's environment with the settings of `added` ("NAME=value") in place of its own.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& added);
