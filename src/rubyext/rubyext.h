// Script features that scripts expect of the interpreter but Debian's mruby lacks.
#pragma once

#include <mruby.h>

// Defines them all in the interpreter; run right after it opens, before the script API.
void RegisterRubyExtensions(mrb_state* mrb);
