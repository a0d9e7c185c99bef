// The script class Font.
#pragma once

#include <mruby.h>
#include <mruby/data.h>

// Instances hold a FontObject allocated with the interpreter's allocator.
extern const mrb_data_type gFontDataType;

// Destroys and frees the record; a null record is ignored.
void FreeFontData(mrb_state* mrb, void* record);

void RegisterFontClass(mrb_state* mrb);

// The class methods Font.escape and Font.split (font_escape_functions.cpp).
mrb_value Font_escape(mrb_state* mrb, mrb_value self);
mrb_value Font_split(mrb_state* mrb, mrb_value self);
