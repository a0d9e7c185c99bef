// The script module Game: the window and its frame loop, the screen mode, message boxes, the
// shell, the notices page, the timer, sleeping and full-screen movies.
#pragma once

#include <mruby.h>

void RegisterGameModule(mrb_state* mrb);
