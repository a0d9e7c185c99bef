/*
 * Calls the script's Game module hooks by name through gMrb.
 */
#include "window/game_hooks.h"

#include <mruby.h>

#include "script/engine.h"

void CallGameHook(const char* name) {
  mrb_funcall(gMrb, mrb_obj_value(mrb_module_get(gMrb, "Game")), name, 0);
}
