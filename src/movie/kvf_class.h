// The script class KVF: a movie played into textures while the game goes on drawing.
#pragma once

#include <mruby.h>
#include <mruby/data.h>

// Instances hold a KvfMovie in memory from the interpreter's allocator.
extern const mrb_data_type gKvfDataType;

// Stops the movie (waiting for its decoder thread) and frees the record; null is ignored.
void FreeKvfData(mrb_state* mrb, void* record);

void RegisterKvfClass(mrb_state* mrb);
