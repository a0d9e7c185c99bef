/*
 * Exposes SoundObject to mruby scripts as the class Sound: each instance is a data object whose
 * record is a SoundObject built in mruby's heap by initialize and destroyed by FreeSoundData when
 * the object is collected or initialised again. Every method looks the record up with SoundOf and,
 * finding none, does nothing and returns nil (isplaying returns false), so calls on an object that
 * was never initialised do nothing. Arguments are read with mrb_get_args before the record is
 * checked.
 */
#include "audio/sound_class.h"

#include <new>

#include "audio/sound_object.h"
#include "script/args.h"

namespace {

// The data type's free function: the record was built with placement new, so its destructor is run
// by hand, which waits for any running fade, and then the memory goes back through mrb_free.
void FreeSoundData(mrb_state* mrb, void* record) {
  if (record == nullptr) return;
  static_cast<SoundObject*>(record)->~SoundObject();
  mrb_free(mrb, record);
}

// Null for an object that never went through initialize (allocate, dup).
SoundObject* SoundOf(mrb_state* mrb, mrb_value self) {
  // mrb_data_check_get_ptr also gives null, rather than raising, when the object's data type is
  // not gSoundDataType.
  return static_cast<SoundObject*>(mrb_data_check_get_ptr(mrb, self, &gSoundDataType));
}

// Only nil and false are false, so 0 and an empty string count as true.
bool Truthy(mrb_value value) { return mrb_test(value); }

mrb_value Sound_initialize(mrb_state* mrb, mrb_value self) {
  // A second initialize replaces the record, freeing the first.
  FreeSoundData(mrb, SoundOf(mrb, self));
  DATA_TYPE(self) = &gSoundDataType;
  // Cleared before the allocation, so that if mrb_malloc raises, the object does not keep pointing
  // at the record just freed.
  DATA_PTR(self) = nullptr;
  void* memory = mrb_malloc(mrb, sizeof(SoundObject));
  DATA_PTR(self) = new (memory) SoundObject;
  return self;
}

mrb_value Sound_load(mrb_state* mrb, mrb_value self) {
  char* name = nullptr;
  mrb_get_args(mrb, "z", &name);
  if (SoundObject* sound = SoundOf(mrb, self)) sound->Load(name);
  return mrb_nil_value();
}

mrb_value Sound_play(mrb_state* mrb, mrb_value self) {
  mrb_value loop = mrb_nil_value();
  mrb_value fadeIn = mrb_nil_value();
  mrb_int ms = 0;
  // The loop flag is required; the fade-in flag and its length are optional, and given counts what
  // was passed. play(x, true) fades over 0 ms, which SoundObject plays at the sound's volume at
  // once; play(x, true, 500) fades in over 500 ms.
  mrb_int given = mrb_get_args(mrb, "o|oi", &loop, &fadeIn, &ms);
  int32_t milliseconds = ToInt32(mrb, ms);
  SoundObject* sound = SoundOf(mrb, self);
  if (sound == nullptr) return mrb_nil_value();
  bool fade = given >= 2 && Truthy(fadeIn);
  sound->Play(Truthy(loop), fade, given >= 3 ? milliseconds : 0);
  return mrb_nil_value();
}

mrb_value Sound_stop(mrb_state* mrb, mrb_value self) {
  if (SoundObject* sound = SoundOf(mrb, self)) sound->Stop();
  return mrb_nil_value();
}

mrb_value Sound_fadeout(mrb_state* mrb, mrb_value self) {
  mrb_int ms = 0;
  mrb_get_args(mrb, "i", &ms);
  int32_t milliseconds = ToInt32(mrb, ms);
  if (SoundObject* sound = SoundOf(mrb, self)) sound->FadeOut(milliseconds);
  return mrb_nil_value();
}

mrb_value Sound_pause(mrb_state* mrb, mrb_value self) {
  if (SoundObject* sound = SoundOf(mrb, self)) sound->Pause();
  return mrb_nil_value();
}

mrb_value Sound_resume(mrb_state* mrb, mrb_value self) {
  if (SoundObject* sound = SoundOf(mrb, self)) sound->Resume();
  return mrb_nil_value();
}

mrb_value Sound_volume(mrb_state* mrb, mrb_value self) {
  mrb_float v = 0;
  mrb_get_args(mrb, "f", &v);
  if (SoundObject* sound = SoundOf(mrb, self)) sound->SetVolume(static_cast<float>(v));
  return mrb_nil_value();
}

mrb_value Sound_isplaying(mrb_state* mrb, mrb_value self) {
  SoundObject* sound = SoundOf(mrb, self);
  return mrb_bool_value(sound != nullptr && sound->IsPlaying());
}

}  // namespace

const mrb_data_type gSoundDataType = {"Sound", FreeSoundData};

void RegisterSoundClass(mrb_state* mrb) {
  RClass* sound = mrb_define_class(mrb, "Sound", mrb->object_class);
  // Instances are created as data objects, so initialize can set DATA_TYPE and DATA_PTR on them.
  MRB_SET_INSTANCE_TT(sound, MRB_TT_DATA);
  mrb_define_method(mrb, sound, "initialize", Sound_initialize, MRB_ARGS_ANY());
  // delete does the same as stop: the voice is released, and the record stays for a later load.
  mrb_define_method(mrb, sound, "delete", Sound_stop, MRB_ARGS_ANY());
  mrb_define_method(mrb, sound, "load", Sound_load, MRB_ARGS_ANY());
  mrb_define_method(mrb, sound, "play", Sound_play, MRB_ARGS_ANY());
  mrb_define_method(mrb, sound, "stop", Sound_stop, MRB_ARGS_ANY());
  mrb_define_method(mrb, sound, "fadeout", Sound_fadeout, MRB_ARGS_ANY());
  mrb_define_method(mrb, sound, "pause", Sound_pause, MRB_ARGS_ANY());
  mrb_define_method(mrb, sound, "resume", Sound_resume, MRB_ARGS_ANY());
  mrb_define_method(mrb, sound, "volume", Sound_volume, MRB_ARGS_ANY());
  mrb_define_method(mrb, sound, "isplaying", Sound_isplaying, MRB_ARGS_ANY());
}
