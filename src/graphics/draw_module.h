// The Draw script module: pending parameters, then one put of a Texture.
#pragma once

#include <mruby.h>

#include "graphics/texture_object.h"

// Draws the texture with the pending parameters (one draw call of the device).
void DrawTexture(TextureObject& texture);

void RegisterDrawModule(mrb_state* mrb);
// The module's constants, defined at their own place in the registration order.
void DefineDrawConstants(mrb_state* mrb);
