// The Share script module: create, open, delete, read and write the shared-memory channel.
#pragma once

#include <mruby.h>

void RegisterShareModule(mrb_state* mrb);
