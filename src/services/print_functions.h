// uputs, uprint and uprintf: printing UTF-8 script strings in the system code page.
#pragma once

#include <mruby.h>

// Prints a value for uputs: arrays element by element (an array met again inside itself as
// "[...]"), anything else as its to_s text on a line of its own, whatever line ends it had.
void PutsValue(mrb_state* mrb, mrb_value value);

void RegisterPrintFunctions(mrb_state* mrb);
