// The script class Texture.
#pragma once

#include <mruby.h>
#include <mruby/data.h>

#include "graphics/texture_object.h"

// Instances hold a TextureObject allocated with the interpreter's allocator.
extern const mrb_data_type gTextureDataType;

// Releases the texture and frees the record; a null record is ignored.
void FreeTextureData(mrb_state* mrb, void* record);

void RegisterTextureClass(mrb_state* mrb);
