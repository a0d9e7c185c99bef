/*
 * Polls the file every 10 ms, up to 500 times (about five seconds), until it holds `count`
 * newlines, returning its last text either way.
 */
#include "support/file_lines.h"

#include <algorithm>
#include <chrono>
#include <thread>

std::string WaitForLines(const TempDir& dir, const std::string& relative, size_t count) {
  std::string text;
  for (int i = 0; i < 500; ++i) {
    text = dir.Read(relative);
    if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return text;
}
