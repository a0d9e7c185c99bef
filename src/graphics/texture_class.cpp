// Raising is a longjmp: no binding here holds anything with a destructor while it reads its
// arguments or raises.
#include "graphics/texture_class.h"

#include <mruby.h>
#include <mruby/class.h>
#include <mruby/data.h>
#include <mruby/string.h>

#include <cstring>

#include "graphics/texture_texels.h"
#include "host/message_name.h"
#include "script/args.h"
#include "script/script_error.h"

// The interpreter calls FreeTextureData with the record when a Texture object is collected.
const mrb_data_type gTextureDataType = {"Texture", FreeTextureData};

void FreeTextureData(mrb_state* mrb, void* record) {
  if (record == nullptr) return;
  static_cast<TextureObject*>(record)->Release();
  mrb_free(mrb, record);
}

namespace {

constexpr const char* kArgumentError = "Texture.new 引数エラー.";

// The receiver's record. An object made without initialize (Class#allocate, a subclass that
// skips super) has none; it behaves as a Texture without a texture.
TextureObject* Record(mrb_state* mrb, mrb_value self) {
  // One shared empty record is zeroed again on every call, so writes from a previous caller never
  // show. The pointer is meaningful only until the next call.
  static TextureObject empty;
  auto* record = static_cast<TextureObject*>(mrb_data_check_get_ptr(mrb, self, &gTextureDataType));
  if (record) return record;
  empty = TextureObject{};
  return &empty;
}

// Frees a record a repeated initialize leaves behind, then attaches a new, zeroed one.
TextureObject* AttachNewRecord(mrb_state* mrb, mrb_value self) {
  // Only data objects can hold a record; the class sets that instance type when it is registered.
  if (mrb_type(self) != MRB_TT_DATA) mrb_raise(mrb, E_TYPE_ERROR, "not a Texture");
  // A record of another data type is left alone; only this type's record is released and freed.
  if (DATA_TYPE(self) == &gTextureDataType) FreeTextureData(mrb, DATA_PTR(self));
  DATA_TYPE(self) = &gTextureDataType;
  // Cleared before allocating, so an allocation that raises leaves no pointer to the freed record.
  DATA_PTR(self) = nullptr;
  auto* record = static_cast<TextureObject*>(mrb_malloc(mrb, sizeof(TextureObject)));
  // The zeroed record has no texture and zero size until LoadFile or Create fills it.
  std::memset(record, 0, sizeof(TextureObject));
  DATA_PTR(self) = record;
  return record;
}

// A size argument: an Integer within 32 bits, else the argument error.
int32_t SizeArgument(mrb_value value) {
  if (!mrb_integer_p(value)) ScriptError("%s", kArgumentError);
  mrb_int number = mrb_integer(value);
  // An Integer beyond 32 bits, such as 2^32, raises the same argument error as a non-Integer.
  if (number < INT32_MIN || number > INT32_MAX) ScriptError("%s", kArgumentError);
  return static_cast<int32_t>(number);
}

TexelArea LockedArea(TextureObject* record) {
  return TexelArea{static_cast<uint8_t*>(record->lock.pBits), record->lock.Pitch, record->width,
                   record->height};
}

// One argument loads a file by name; two give a width and a height. The argument parser raises on
// none or more than two.
mrb_value Texture_initialize(mrb_state* mrb, mrb_value self) {
  TextureObject* record = AttachNewRecord(mrb, self);
  mrb_value first = mrb_nil_value(), second = mrb_nil_value();
  mrb_int count = mrb_get_args(mrb, "o|o", &first, &second);
  if (count == 1) {
    if (!mrb_string_p(first)) ScriptError("%s", kArgumentError);
    record->LoadFile(mrb_string_value_cstr(mrb, &first));
  } else {
    int32_t width = SizeArgument(first);
    int32_t height = SizeArgument(second);
    record->Create(width, height);
  }
  return self;
}

mrb_value Texture_initialize_copy(mrb_state* mrb, mrb_value self) {
  mrb_value other = mrb_nil_value();
  mrb_get_args(mrb, "o", &other);
  auto* found = static_cast<TextureObject*>(mrb_data_get_ptr(mrb, other, &gTextureDataType));
  // A by-value copy of the source record; a non-Texture or empty source reads as zero-sized with
  // no texture.
  TextureObject source = found ? *found : TextureObject{};
  // The source may be the receiver itself, whose record goes first.
  if (source.texture) source.texture->AddRef();
  // Attaching frees the receiver's old record and texture. When the source is the receiver, the
  // extra reference taken above keeps the texture alive for the copy.
  TextureObject* record = AttachNewRecord(mrb, self);
  record->Create(source.width, source.height);
  if (source.texture) {
    record->Lock();
    // Locks through the local copy, so the lock lands in `source`, not in the original record.
    source.Lock();
    CopyTexels(LockedArea(record), LockedArea(&source));
    source.Unlock();
    record->Unlock();
    // Drops the extra reference taken before the receiver's record was replaced.
    source.texture->Release();
  }
  return self;
}

// Runs a texel operation over the requested area, under one lock; nothing without a texture.
template <typename Operation>
mrb_value WithTexels(mrb_state* mrb, mrb_value self, Operation operation) {
  // A Texture with no texture returns nil without locking and without running the operation.
  TextureObject* record = Record(mrb, self);
  if (record->texture == nullptr) return mrb_nil_value();
  record->Lock();
  operation(LockedArea(record));
  record->Unlock();
  return mrb_nil_value();
}

// One numeric argument, read as a float and turned into a colour.
uint32_t ColorArgument(mrb_state* mrb) {
  mrb_float value = 0;
  mrb_get_args(mrb, "f", &value);
  return ColorFromNumber(value);
}

mrb_value Texture_fill(mrb_state* mrb, mrb_value self) {
  uint32_t color = ColorArgument(mrb);
  return WithTexels(mrb, self, [color](const TexelArea& area) { FillTexels(area, color); });
}

mrb_value Texture_monotone(mrb_state* mrb, mrb_value self) {
  uint32_t color = ColorArgument(mrb);
  return WithTexels(mrb, self, [color](const TexelArea& area) { MonotoneTexels(area, color); });
}

mrb_value Texture_mask(mrb_state* mrb, mrb_value self) {
  return WithTexels(mrb, self, [](const TexelArea& area) { MaskTexels(area); });
}

// The object stays usable: width and height read 0 and the texel methods do nothing.
mrb_value Texture_delete(mrb_state* mrb, mrb_value self) {
  Record(mrb, self)->Release();
  return mrb_nil_value();
}

mrb_value Texture_render(mrb_state* mrb, mrb_value self) {
  Record(mrb, self)->CaptureScreen();
  return mrb_nil_value();
}

// A texture that cannot be saved raises a script error naming the file; a Texture with no texture
// is fatal inside SavePng.
mrb_value Texture_save(mrb_state* mrb, mrb_value self) {
  const char* path = nullptr;
  mrb_get_args(mrb, "z", &path);
  if (!Record(mrb, self)->SavePng(path)) {
    ScriptError("ファイル\"%s\"を保存できませんでした。", FileNameForMessage(path).text);
  }
  return mrb_nil_value();
}

// 0 for a deleted or uninitialized Texture.
mrb_value Texture_getwidth(mrb_state* mrb, mrb_value self) {
  return mrb_fixnum_value(Record(mrb, self)->width);
}

mrb_value Texture_getheight(mrb_state* mrb, mrb_value self) {
  return mrb_fixnum_value(Record(mrb, self)->height);
}

}  // namespace

void RegisterTextureClass(mrb_state* mrb) {
  RClass* texture = mrb_define_class(mrb, "Texture", mrb->object_class);
  // Makes instances data objects, which AttachNewRecord requires.
  MRB_SET_INSTANCE_TT(texture, MRB_TT_DATA);
  mrb_define_method(mrb, texture, "initialize", Texture_initialize, MRB_ARGS_ANY());
  mrb_define_method(mrb, texture, "initialize_copy", Texture_initialize_copy, MRB_ARGS_ANY());
  mrb_define_method(mrb, texture, "fill", Texture_fill, MRB_ARGS_ANY());
  mrb_define_method(mrb, texture, "delete", Texture_delete, MRB_ARGS_ANY());
  mrb_define_method(mrb, texture, "render", Texture_render, MRB_ARGS_ANY());
  mrb_define_method(mrb, texture, "save", Texture_save, MRB_ARGS_ANY());
  mrb_define_method(mrb, texture, "monotone", Texture_monotone, MRB_ARGS_ANY());
  mrb_define_method(mrb, texture, "mask", Texture_mask, MRB_ARGS_ANY());
  mrb_define_method(mrb, texture, "getwidth", Texture_getwidth, MRB_ARGS_ANY());
  mrb_define_method(mrb, texture, "getheight", Texture_getheight, MRB_ARGS_ANY());
}
