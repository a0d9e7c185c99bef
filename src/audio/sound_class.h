// The script class Sound.
#pragma once

#include <mruby.h>
#include <mruby/class.h>
#include <mruby/data.h>

extern const mrb_data_type gSoundDataType;

void RegisterSoundClass(mrb_state* mrb);
