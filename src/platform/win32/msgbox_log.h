// The log of message boxes: one line of JSON per box (caption, text, buttons, icon, answer),
// appended to the file named by HALVRIN_MSGBOX_LOG, else written to standard error. A box's
// line is written when it is answered; one still open when the process ends is written then,
// with a null answer, so that the log misses no box that was on screen.
#pragma once

#include <string>

#include "platform/win32/types.h"

// One box, from just before it is shown until it is answered.
class LoggedBox {
 public:
  LoggedBox(const std::string& caption, const std::string& text, UINT type);
  ~LoggedBox();
  LoggedBox(const LoggedBox&) = delete;
  LoggedBox& operator=(const LoggedBox&) = delete;

  // `unseen`: the box could not be shown on the display there is, so its line also goes to
  // standard error where the log is a file.
  void Answered(int answer, bool unseen = false);

 private:
  const std::string caption_;
  const std::string text_;
  const UINT type_;
  int slot_ = -1;
};

// Writes the line of every box still open. Safe in a signal handler. Does nothing in a copy of
// the process made by fork, whose boxes are the program's.
void LogUnansweredBoxes();
