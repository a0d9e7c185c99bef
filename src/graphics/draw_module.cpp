// Raising is a longjmp: the bindings read their arguments before anything with a destructor
// exists, and DrawTexture raises nothing into the script.
#include "graphics/draw_module.h"

#include <mruby.h>
#include <mruby/compile.h>
#include <mruby/data.h>

#include "graphics/blend_mode.h"
#include "graphics/draw_caches.h"
#include "graphics/draw_geometry.h"
#include "graphics/draw_state.h"
#include "graphics/draw_tiles.h"
#include "graphics/texture_class.h"
#include "script/args.h"
#include "window/device_state.h"
#include "window/window_state.h"

namespace {

// Passes the vertices from user memory; a four-vertex strip is two primitives.
void DrawStrip(const ScreenVertex* vertices, UINT primitives, D3DPRIMITIVETYPE type) {
  gDevice->DrawPrimitiveUP(type, primitives, vertices, sizeof(ScreenVertex));
}

void RaiseArgumentCount(mrb_state* mrb, mrb_int given, mrb_int expected) {
  mrb_raisef(mrb, E_ARGUMENT_ERROR, "wrong number of arguments (given %i, expected %i)", given,
             expected);
}

// Reads the arguments one after the other into `targets`, as the argument parser does: those
// read before a failure stay stored, and a wrong count is raised after the ones there are.
void ReadInt32Arguments(mrb_state* mrb, int32_t* const* targets, mrb_int count) {
  const mrb_int given = mrb_get_argc(mrb);
  const mrb_value* argv = mrb_get_argv(mrb);
  for (mrb_int i = 0; i < given && i < count; ++i) {
    *targets[i] = ToInt32(mrb, mrb_as_int(mrb, argv[i]));
  }
  // The count is checked only after reading, so Draw.to(5) stores toX = 5 and then raises.
  if (given != count) RaiseArgumentCount(mrb, given, count);
}

void ReadFloatArguments(mrb_state* mrb, double* const* targets, mrb_int count) {
  const mrb_int given = mrb_get_argc(mrb);
  const mrb_value* argv = mrb_get_argv(mrb);
  for (mrb_int i = 0; i < given && i < count; ++i) {
    *targets[i] = mrb_float(mrb_ensure_float_type(mrb, argv[i]));
  }
  if (given != count) RaiseArgumentCount(mrb, given, count);
}

// The only argument of a binding taking one.
mrb_value OneArgument(mrb_state* mrb) {
  const mrb_int given = mrb_get_argc(mrb);
  if (given != 1) RaiseArgumentCount(mrb, given, 1);
  return mrb_get_argv(mrb)[0];
}

// The pending parameters are reset after every put, so each put must set its own parameters again.
mrb_value Draw_put(mrb_state* mrb, mrb_value) {
  auto* record =
      static_cast<TextureObject*>(mrb_data_get_ptr(mrb, OneArgument(mrb), &gTextureDataType));
  // A Texture made without initialize is one without a texture.
  TextureObject none{};
  // `none` is a zeroed record with no texture, so an uninitialized Texture only binds a null
  // texture and draws.
  DrawTexture(record ? *record : none);
  ResetDrawState();
  return mrb_nil_value();
}

mrb_value Draw_reset(mrb_state*, mrb_value) {
  ResetDrawState();
  return mrb_nil_value();
}

mrb_value Draw_to(mrb_state* mrb, mrb_value) {
  int32_t* const targets[] = {&gDrawState.toX, &gDrawState.toY};
  ReadInt32Arguments(mrb, targets, 2);
  return mrb_nil_value();
}

mrb_value Draw_from(mrb_state* mrb, mrb_value) {
  int32_t* const targets[] = {&gDrawState.fromX, &gDrawState.fromY, &gDrawState.fromW,
                              &gDrawState.fromH};
  ReadInt32Arguments(mrb, targets, 4);
  return mrb_nil_value();
}

mrb_value Draw_lt(mrb_state* mrb, mrb_value) {
  double* const targets[] = {&gDrawState.scaleX, &gDrawState.scaleY, &gDrawState.angle};
  ReadFloatArguments(mrb, targets, 3);
  // Set only after all three are read: a raise leaves any values already stored but does not turn
  // on transform mode.
  gDrawState.transform = true;
  return mrb_nil_value();
}

mrb_value Draw_fill(mrb_state*, mrb_value) {
  // Ignored when lt was also called, since DrawTexture checks transform first.
  gDrawState.tile = true;
  return mrb_nil_value();
}

mrb_value Draw_blend(mrb_state* mrb, mrb_value) {
  int32_t* const targets[] = {&gDrawState.blendMode};
  ReadInt32Arguments(mrb, targets, 1);
  return mrb_nil_value();
}

mrb_value Draw_alpha(mrb_state* mrb, mrb_value) {
  // Only the low 8 bits survive the shift: 128 gives 0x80FFFFFF for every corner, and 256 gives
  // 0x00FFFFFF.
  const uint32_t alpha = static_cast<uint32_t>(ToInt32(mrb, mrb_as_int(mrb, OneArgument(mrb))));
  const uint32_t color = (alpha << 24) | 0x00FFFFFFu;
  for (uint32_t& c : gDrawState.colors) c = color;
  return mrb_nil_value();
}

mrb_value Draw_color(mrb_state* mrb, mrb_value) {
  const mrb_int given = mrb_get_argc(mrb);
  if (given != 4) RaiseArgumentCount(mrb, given, 4);
  const mrb_value* argv = mrb_get_argv(mrb);
  uint32_t c[4];
  // All four colours are converted before any is stored, so a raise on the fourth leaves every
  // corner unchanged, unlike to and from.
  for (int i = 0; i < 4; ++i)
    c[i] = ColorFromNumber(mrb_float(mrb_ensure_float_type(mrb, argv[i])));
  for (int i = 0; i < 4; ++i) gDrawState.colors[i] = c[i];
  return mrb_nil_value();
}

}  // namespace

void DrawTexture(TextureObject& t) {
  // Only a Texture that never got a device texture can come here before the window exists.
  if (gDevice == nullptr) return;
  // A null texture is sent every time, even when the cache already holds null.
  if (gBoundTexture != t.texture || t.texture == nullptr) {
    gDevice->SetTexture(0, t.texture);
    gBoundTexture = t.texture;
  }
  // The -1 marker is replaced in gDrawState itself, so the geometry and the tile grid see the real
  // size.
  if (gDrawState.fromW == -1) gDrawState.fromW = t.width;
  if (gDrawState.fromH == -1) gDrawState.fromH = t.height;
  SetBlendMode(gDrawState.blendMode);

  DrawTextureSize size{t.allocatedWidth, t.allocatedHeight, t.width, t.height};
  // Transform mode wins over tile mode; either single-quad case is a two-triangle strip.
  if (gDrawState.transform || !gDrawState.tile) {
    ScreenVertex quad[4];
    if (gDrawState.transform) {
      TransformQuad(gDrawState, size, quad);
    } else {
      PlainQuad(gDrawState, size, quad);
    }
    DrawStrip(quad, 2, D3DPT_TRIANGLESTRIP);
    return;
  }
  // PlanTileGrid divides by these sizes, so a texture with no positive size draws no tiles.
  if (t.width <= 0 || t.height <= 0) return;
  DrawTileGrid(PlanTileGrid(gDrawState, size, gScreenWidth, gScreenHeight), t.texture);
}

void RegisterDrawModule(mrb_state* mrb) {
  RClass* draw = mrb_define_module(mrb, "Draw");
  // Every binding accepts any count here and checks the count itself.
  mrb_define_module_function(mrb, draw, "put", Draw_put, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, draw, "reset", Draw_reset, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, draw, "to", Draw_to, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, draw, "from", Draw_from, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, draw, "lt", Draw_lt, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, draw, "fill", Draw_fill, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, draw, "blend", Draw_blend, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, draw, "alpha", Draw_alpha, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, draw, "color", Draw_color, MRB_ARGS_ANY());
}

void DefineDrawConstants(mrb_state* mrb) {
  // Keep these numbers equal to kBlendModeDefault, kBlendModeAdd and kBlendModeNega, since
  // Draw.blend stores its argument unchanged.
  mrb_load_string(mrb, "module Draw\n  DEFAULT=0\n  ADD=100;NEGA=102\nend\n");
}
