// The script module Input: pads, vibration and the mouse.
#pragma once

#include <mruby.h>

// Defines the module with its functions, then its constants (the pad inputs, then the mouse
// values).
void RegisterInputModule(mrb_state* mrb);
