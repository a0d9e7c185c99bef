// The script module Develop: tools for game authors that run inside the engine.
#pragma once

#include <mruby.h>

void RegisterDevelopModule(mrb_state* mrb);
