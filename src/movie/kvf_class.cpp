// Raising is a longjmp: no binding here holds anything with a destructor while it reads its
// arguments or raises.
#include "movie/kvf_class.h"

#include <mruby/class.h>

#include <new>

#include "graphics/texture_class.h"
#include "host/datafile.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "movie/kvf_movie.h"
#include "platform/win32/timer.h"
#include "script/script_error.h"

const mrb_data_type gKvfDataType = {"KVF", FreeKvfData};

void FreeKvfData(mrb_state* mrb, void* record) {
  if (record == nullptr) return;
  auto* movie = static_cast<KvfMovie*>(record);
  movie->~KvfMovie();
  mrb_free(mrb, movie);
}

namespace {

// The receiver's movie. An object made without initialize has none; it behaves as a movie
// that is not a KVF file.
KvfMovie* Movie(mrb_state* mrb, mrb_value self) {
  // Never destroyed: the exit sequence still frees KVF objects.
  static KvfMovie& unopened = *new KvfMovie;
  auto* movie = static_cast<KvfMovie*>(mrb_data_check_get_ptr(mrb, self, &gKvfDataType));
  return movie ? movie : &unopened;
}

// A Texture argument's record (anything else is a TypeError); a Texture without a record
// counts as one of size 0 x 0.
TextureObject* TextureArgument(mrb_state* mrb, mrb_value value) {
  static TextureObject empty;
  mrb_data_check_type(mrb, value, &gTextureDataType);
  auto* texture = static_cast<TextureObject*>(DATA_PTR(value));
  if (texture) return texture;
  empty = TextureObject{};
  return &empty;
}

// The checks both copies make first: sizes that match, then a movie that plays or has a last
// frame left from its run.
TextureObject* PlayingTarget(mrb_state* mrb, KvfMovie* movie) {
  mrb_value value;
  mrb_get_args(mrb, "o", &value);
  TextureObject* texture = TextureArgument(mrb, value);
  if (texture->width != movie->width || texture->height != movie->height) {
    ScriptError("テクスチャサイズとムービーの不整合です。: Texture=%d %d,movie=%d %d",
                texture->width, texture->height, movie->width, movie->height);
  }
  if (!movie->IsPlaying() && !movie->IsFrameReady()) {
    ScriptError("ムービーテクスチャはまだ再生されていません。");
  }
  return texture;
}

void CopyReadyFrame(KvfMovie* movie, TextureObject* texture) {
  if (!movie->IsFrameReady()) return;
  texture->Lock();
  auto* bits = static_cast<uint8_t*>(texture->lock.pBits);
  if (movie->alpha) {
    movie->CopyFrameWithAlpha(bits, texture->lock.Pitch);
  } else {
    movie->CopyFrameOpaque(bits, texture->lock.Pitch);
  }
  texture->Unlock();
}

mrb_value KVF_initialize(mrb_state* mrb, mrb_value self) {
  if (mrb_type(self) != MRB_TT_DATA) mrb_raise(mrb, E_TYPE_ERROR, "not a KVF");
  if (DATA_TYPE(self) == &gKvfDataType) FreeKvfData(mrb, DATA_PTR(self));
  DATA_TYPE(self) = &gKvfDataType;
  DATA_PTR(self) = nullptr;
  auto* movie = new (mrb_malloc(mrb, sizeof(KvfMovie))) KvfMovie;
  DATA_PTR(self) = movie;

  const char* name = nullptr;
  mrb_get_args(mrb, "z", &name);
  char path[MAX_FULL_PATH];
  uint32_t offset = 0, size = 0;
  if (!ResolveDataFile(name, path, &offset, &size)) {
    FatalError("ファイル\"%s\"が見つかりません。", FileNameForMessage(name).text);
  }
  movie->Open(path, offset);
  return self;
}

mrb_value KVF_play(mrb_state* mrb, mrb_value self) {
  KvfMovie* movie = Movie(mrb, self);
  mrb_value loop, alpha;
  mrb_get_args(mrb, "oo", &loop, &alpha);
  movie->Start(mrb_test(loop), mrb_test(alpha));
  return mrb_nil_value();
}

mrb_value KVF_delete(mrb_state* mrb, mrb_value self) {
  Movie(mrb, self)->Stop();
  return mrb_nil_value();
}

mrb_value KVF_totexture(mrb_state* mrb, mrb_value self) {
  KvfMovie* movie = Movie(mrb, self);
  CopyReadyFrame(movie, PlayingTarget(mrb, movie));
  return mrb_nil_value();
}

mrb_value KVF_totexturewait(mrb_state* mrb, mrb_value self) {
  KvfMovie* movie = Movie(mrb, self);
  TextureObject* texture = PlayingTarget(mrb, movie);
  while (!movie->IsFrameReady() && movie->IsPlaying()) Sleep(1);
  CopyReadyFrame(movie, texture);
  return mrb_nil_value();
}

mrb_value KVF_getwidth(mrb_state* mrb, mrb_value self) {
  return mrb_fixnum_value(Movie(mrb, self)->width);
}

mrb_value KVF_getheight(mrb_state* mrb, mrb_value self) {
  return mrb_fixnum_value(Movie(mrb, self)->height);
}

mrb_value KVF_isplaying(mrb_state* mrb, mrb_value self) {
  return mrb_bool_value(Movie(mrb, self)->IsPlaying());
}

}  // namespace

void RegisterKvfClass(mrb_state* mrb) {
  RClass* kvf = mrb_define_class(mrb, "KVF", mrb->object_class);
  MRB_SET_INSTANCE_TT(kvf, MRB_TT_DATA);
  mrb_define_method(mrb, kvf, "initialize", KVF_initialize, MRB_ARGS_ANY());
  mrb_define_method(mrb, kvf, "play", KVF_play, MRB_ARGS_ANY());
  mrb_define_method(mrb, kvf, "delete", KVF_delete, MRB_ARGS_ANY());
  mrb_define_method(mrb, kvf, "totexture", KVF_totexture, MRB_ARGS_ANY());
  mrb_define_method(mrb, kvf, "totexturewait", KVF_totexturewait, MRB_ARGS_ANY());
  mrb_define_method(mrb, kvf, "getwidth", KVF_getwidth, MRB_ARGS_ANY());
  mrb_define_method(mrb, kvf, "getheight", KVF_getheight, MRB_ARGS_ANY());
  mrb_define_method(mrb, kvf, "isplaying", KVF_isplaying, MRB_ARGS_ANY());
}
