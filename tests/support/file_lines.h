// Files that another process fills line by line (a stand-in program's record, for one).
#pragma once

#include <cstddef>
#include <string>

#include "support/temp_dir.h"

// The file's text once it holds `count` lines, or whatever it holds after a bounded wait.
std::string WaitForLines(const TempDir& dir, const std::string& relative, size_t count);
