// Raising is a longjmp: no binding here holds anything with a destructor while it reads its
// arguments, calls into scripts or raises.
#include "text/font_class.h"

#include <mruby/class.h>
#include <mruby/variable.h>

#include <new>

#include "graphics/texture_class.h"
#include "host/codepage.h"
#include "host/datafile.h"
#include "host/fatal.h"
#include "script/args.h"
#include "script/script_error.h"
#include "text/font_object.h"
#include "text/font_text.h"

const mrb_data_type gFontDataType = {"Font", FreeFontData};

void FreeFontData(mrb_state* mrb, void* record) {
  if (record == nullptr) return;
  static_cast<FontObject*>(record)->~FontObject();
  mrb_free(mrb, record);
}

namespace {

// The receiver's record. An object made without initialize (Class#allocate, a subclass that
// skips super) has none, and no font to work with.
FontObject* Record(mrb_state* mrb, mrb_value self) {
  auto* record = static_cast<FontObject*>(mrb_data_check_get_ptr(mrb, self, &gFontDataType));
  if (record == nullptr) mrb_raise(mrb, E_TYPE_ERROR, "uninitialized Font");
  return record;
}

// Frees a record a repeated initialize leaves behind, then attaches a new, constructed one.
FontObject* AttachNewRecord(mrb_state* mrb, mrb_value self) {
  if (mrb_type(self) != MRB_TT_DATA) mrb_raise(mrb, E_TYPE_ERROR, "not a Font");
  if (DATA_TYPE(self) == &gFontDataType) FreeFontData(mrb, DATA_PTR(self));
  DATA_TYPE(self) = &gFontDataType;
  DATA_PTR(self) = nullptr;
  auto* record = new (mrb_malloc(mrb, sizeof(FontObject))) FontObject;
  DATA_PTR(self) = record;
  return record;
}

// The Texture to draw into; any other object raises TypeError. A Texture made without
// initialize (Class#allocate) has no record: it is one without a texture.
TextureObject* TextureArgument(mrb_state* mrb, mrb_value value) {
  auto* texture =
      static_cast<TextureObject*>(mrb_data_check_get_ptr(mrb, value, &gTextureDataType));
  if (texture) return texture;
  const bool bareTexture = mrb_type(value) == MRB_TT_DATA && DATA_TYPE(value) == nullptr &&
                           mrb_obj_is_kind_of(mrb, value, mrb_class_get(mrb, "Texture"));
  if (!bareTexture) mrb_data_check_type(mrb, value, &gTextureDataType);
  static TextureObject noTexture;
  noTexture = TextureObject{};
  return &noTexture;
}

mrb_value Font_initialize(mrb_state* mrb, mrb_value self) {
  AttachNewRecord(mrb, self);
  mrb_int cellWidth = 0, height = 0, weight = 0;
  const char* face = nullptr;
  mrb_int count = mrb_get_args(mrb, "ii|iz", &cellWidth, &height, &weight, &face);
  FontObject* record = Record(mrb, self);
  const int32_t width32 = ToInt32(mrb, cellWidth);
  const int32_t height32 = ToInt32(mrb, height);
  const int32_t weight32 = count >= 3 ? ToInt32(mrb, weight) : 0;
  if (count < 4) {
    record->Create(width32, height32, weight32, "");
    return self;
  }
  char* ansi = Utf8ToAnsi(face);
  record->Create(width32, height32, weight32, ansi);
  delete[] ansi;
  return self;
}

mrb_value Font_delete(mrb_state* mrb, mrb_value self) {
  FontObject* record = Record(mrb, self);
  if (record->font) {
    DeleteObject(record->font);
    record->font = nullptr;
  }
  return mrb_nil_value();
}

mrb_value Font_put(mrb_state* mrb, mrb_value self) {
  mrb_value textureValue = mrb_nil_value();
  const char* utf8 = nullptr;
  mrb_int x = 0, y = 0;
  mrb_get_args(mrb, "ozii", &textureValue, &utf8, &x, &y);
  FontObject* record = Record(mrb, self);
  TextureObject* texture = TextureArgument(mrb, textureValue);
  const int32_t x32 = ToInt32(mrb, x);
  const int32_t y32 = ToInt32(mrb, y);
  const char16_t* text = ToUtf16(mrb, utf8);

  int32_t result = 0;
  switch (record->style) {
    case FontObject::kNormal:
      result = record->DrawPlain(*texture, text, x32, y32, record->color1, true);
      break;
    case FontObject::kShadow:
      result = record->DrawPlain(*texture, text, int64_t{x32} + record->shadowDx,
                                 int64_t{y32} + record->shadowDy, record->color2, false);
      record->DrawPlain(*texture, text, x32, y32, record->color1, false);
      break;
    case FontObject::kOutline:
      result = record->DrawOutline(*texture, text, x32, y32);
      break;
    case FontObject::kGradation:
      result = record->DrawGradation(*texture, text, x32, y32, record->color1, record->color2);
      break;
    case FontObject::kFancy:
      result = record->DrawFancy(*texture, text, x32, y32);
      break;
    default:
      break;
  }
  return mrb_fixnum_value(result);
}

// The arguments each style takes after the style number, and its message when the count is
// wrong.
struct StyleShape {
  int colors;
  bool offsets;
  const char* countError;
};

constexpr StyleShape kStyles[] = {
    {1, false, "フォントパラメータのエラーです。NORMALには1つの引数が必要です。"},
    {2, true, "フォントパラメータのエラーです。SHADOWには4つの引数が必要です。"},
    {2, false, "フォントパラメータのエラーです。OUTLINEには2つの引数が必要です。"},
    {2, false, "フォントパラメータのエラーです。GRADATIONには2つの引数が必要です。"},
    {3, false, "フォントパラメータのエラーです。FANCYには3つの引数が必要です。"},
};

// A colour given as any number: its to_f, by the colour rule.
uint32_t ColorValue(mrb_state* mrb, mrb_value value) {
  mrb_value number = mrb_funcall(mrb, value, "to_f", 0);
  return ColorFromNumber(mrb_as_float(mrb, number));
}

int32_t OffsetValue(mrb_state* mrb, mrb_value value) {
  if (!mrb_integer_p(value)) mrb_raise(mrb, E_TYPE_ERROR, "shadow offsets must be Integers");
  return ToInt32(mrb, mrb_integer(value));
}

mrb_value Font_style(mrb_state* mrb, mrb_value self) {
  mrb_int style = 0;
  mrb_value values[4] = {mrb_nil_value(), mrb_nil_value(), mrb_nil_value(), mrb_nil_value()};
  const mrb_int count =
      mrb_get_args(mrb, "io|ooo", &style, &values[0], &values[1], &values[2], &values[3]);
  FontObject* record = Record(mrb, self);
  record->style = ToInt32(mrb, style);
  if (record->style < FontObject::kNormal || record->style > FontObject::kFancy) {
    return mrb_nil_value();
  }
  const StyleShape& shape = kStyles[record->style];
  if (count != 1 + shape.colors + (shape.offsets ? 2 : 0)) ScriptError("%s", shape.countError);
  // Every value is converted before any is stored, so a value that cannot be converted
  // leaves the settings as they were.
  uint32_t colors[3] = {};
  for (int i = 0; i < shape.colors; ++i) colors[i] = ColorValue(mrb, values[i]);
  int32_t dx = 0, dy = 0;
  if (shape.offsets) {
    dx = OffsetValue(mrb, values[2]);
    dy = OffsetValue(mrb, values[3]);
  }
  // The conversions ran script code, which may have given the receiver a new record.
  record = Record(mrb, self);
  if (shape.offsets) {
    record->shadowDx = dx;
    record->shadowDy = dy;
  }
  uint32_t* fields[3] = {&record->color1, &record->color2, &record->color3};
  for (int i = 0; i < shape.colors; ++i) *fields[i] = colors[i];
  return mrb_nil_value();
}

mrb_value Font_getwidth(mrb_state* mrb, mrb_value self) {
  return mrb_fixnum_value(Record(mrb, self)->cellWidth);
}

mrb_value Font_getheight(mrb_state* mrb, mrb_value self) {
  return mrb_fixnum_value(Record(mrb, self)->height);
}

// Loads a gaiji or icon image; a name of another kind than png, jpg or jpeg keeps the old one.
void LoadImage(mrb_state* mrb, mrb_value self, Bitmap FontObject::*image, const char* missing) {
  const char* name = nullptr;
  mrb_get_args(mrb, "z", &name);
  FontObject* record = Record(mrb, self);
  char path[MAX_FULL_PATH];
  uint32_t offset = 0, size = 0;
  if (!ResolveDataFile(name, path, &offset, &size)) FatalError(missing, name);
  (record->*image).Load(path, name, offset, size);
}

mrb_value Font_ext(mrb_state* mrb, mrb_value self) {
  LoadImage(mrb, self, &FontObject::gaijiBitmap, "外字ファイル\"%s\"が見つかりません。");
  return mrb_nil_value();
}

mrb_value Font_icon(mrb_state* mrb, mrb_value self) {
  LoadImage(mrb, self, &FontObject::iconBitmap, "アイコンファイル\"%s\"が見つかりません。");
  return mrb_nil_value();
}

}  // namespace

void RegisterFontClass(mrb_state* mrb) {
  RClass* font = mrb_define_class(mrb, "Font", mrb->object_class);
  MRB_SET_INSTANCE_TT(font, MRB_TT_DATA);
  mrb_define_method(mrb, font, "initialize", Font_initialize, MRB_ARGS_ANY());
  mrb_define_class_method(mrb, font, "escape", Font_escape, MRB_ARGS_ANY());
  mrb_define_class_method(mrb, font, "split", Font_split, MRB_ARGS_ANY());
  mrb_define_method(mrb, font, "style", Font_style, MRB_ARGS_ANY());
  mrb_define_method(mrb, font, "getwidth", Font_getwidth, MRB_ARGS_ANY());
  mrb_define_method(mrb, font, "getheight", Font_getheight, MRB_ARGS_ANY());
  mrb_define_method(mrb, font, "delete", Font_delete, MRB_ARGS_ANY());
  mrb_define_method(mrb, font, "put", Font_put, MRB_ARGS_ANY());
  mrb_define_method(mrb, font, "ext", Font_ext, MRB_ARGS_ANY());
  mrb_define_method(mrb, font, "icon", Font_icon, MRB_ARGS_ANY());
  mrb_define_const(mrb, font, "NORMAL", mrb_fixnum_value(FontObject::kNormal));
  mrb_define_const(mrb, font, "SHADOW", mrb_fixnum_value(FontObject::kShadow));
  mrb_define_const(mrb, font, "OUTLINE", mrb_fixnum_value(FontObject::kOutline));
  mrb_define_const(mrb, font, "GRADATION", mrb_fixnum_value(FontObject::kGradation));
  mrb_define_const(mrb, font, "FANCY", mrb_fixnum_value(FontObject::kFancy));
}
