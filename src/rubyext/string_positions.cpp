#include "rubyext/string_positions.h"

#include <mruby/array.h>
#include <mruby/data.h>
#include <mruby/string.h>
#include <mruby/variable.h>

#include <cstdlib>

#include "rubyext/utf8.h"

namespace {

// Below this many bytes walking from the start costs no more than looking a String up.
constexpr mrb_int kShortest = 64;
constexpr int kRemembered = 4;

// The marks of an interpreter's last few long Strings. Each is valid only while its String has
// the same bytes: a copy of the String that shares its bytes is kept with it, so that as long as
// the mark is kept those bytes are never changed (the String itself writes into a copy of its own
// once it changes) nor freed, and a String whose text pointer and length are the mark's has the
// mark's text.
struct Cache {
  mrb_state* mrb;
  mrb_value pins;  // [the cache's own object, the copy of each mark's String...]
  CharPositions::Mark marks[kRemembered];
  int next;
};

// The cache of the interpreter used last on this thread, so that finding it costs no lookup. It
// is forgotten when that interpreter frees it (as it closes), before another can take its place.
thread_local Cache* tLastUsed = nullptr;

void FreeCache(mrb_state* mrb, void* cache) {
  if (tLastUsed == cache) tLastUsed = nullptr;
  mrb_free(mrb, cache);
}

const mrb_data_type kCacheType = {"CharPositionCache", FreeCache};

CharPositions::Mark Counted(const char* text, mrb_int length) {
  return CharPositions::Mark{text, length, Utf8CharCount(text, length), 0, 0};
}

// The interpreter's cache, kept (with the copies) in a hidden instance variable of String.
Cache* GetCache(mrb_state* mrb) {
  if (tLastUsed != nullptr && tLastUsed->mrb == mrb) return tLastUsed;
  mrb_value string_class = mrb_obj_value(mrb->string_class);
  mrb_sym name = mrb_intern_lit(mrb, "__char_positions");
  mrb_value pins = mrb_iv_get(mrb, string_class, name);
  if (mrb_array_p(pins)) return tLastUsed = static_cast<Cache*>(DATA_PTR(RARRAY_PTR(pins)[0]));
  auto* cache = static_cast<Cache*>(mrb_calloc(mrb, 1, sizeof(Cache)));
  RData* holder = mrb_data_object_alloc(mrb, mrb->object_class, cache, &kCacheType);
  pins = mrb_ary_new_capa(mrb, 1 + kRemembered);
  mrb_ary_push(mrb, pins, mrb_obj_value(holder));
  for (int i = 0; i < kRemembered; ++i) mrb_ary_push(mrb, pins, mrb_nil_value());
  mrb_iv_set(mrb, string_class, name, pins);
  cache->mrb = mrb;
  cache->pins = pins;
  return tLastUsed = cache;
}

}  // namespace

CharPositions::CharPositions(mrb_state* mrb, mrb_value string) : mark_(&local_) {
  if (RSTRING_LEN(string) < kShortest) {
    local_ = Counted(RSTRING_PTR(string), RSTRING_LEN(string));
    return;
  }
  Cache* cache = GetCache(mrb);
  for (Mark& mark : cache->marks) {
    if (mark.text == RSTRING_PTR(string) && mark.length == RSTRING_LEN(string)) {
      mark_ = &mark;
      return;
    }
  }
  mrb_value copy = mrb_str_dup(mrb, string);
  local_ = Counted(RSTRING_PTR(string), RSTRING_LEN(string));
  if (RSTRING_PTR(copy) != RSTRING_PTR(string)) return;  // bytes that cannot be shared
  int slot = cache->next;
  cache->next = (slot + 1) % kRemembered;
  mrb_ary_set(mrb, cache->pins, 1 + slot, copy);
  cache->marks[slot] = local_;
  mark_ = &cache->marks[slot];
}

mrb_int CharPositions::ByteOffset(mrb_int index) {
  if (index < 0 || index > Count()) return -1;
  if (Count() == Length()) return index;
  MoveTo(&Mark::char_index, index);
  return mark_->byte_offset;
}

mrb_int CharPositions::CharIndex(mrb_int offset) {
  if (Count() == Length()) return offset;
  MoveTo(&Mark::byte_offset, offset);
  // An offset inside a character, reached from after it, stops at that character's start.
  return mark_->char_index + (mark_->byte_offset < offset ? 1 : 0);
}

void CharPositions::MoveTo(mrb_int Mark::*coordinate, mrb_int target) {
  Mark& mark = *mark_;
  mrb_int last = coordinate == &Mark::char_index ? mark.count : mark.length;
  if (target < std::abs(target - mark.*coordinate)) mark.char_index = mark.byte_offset = 0;
  if (last - target < std::abs(target - mark.*coordinate)) {
    mark.char_index = mark.count;
    mark.byte_offset = mark.length;
  }
  const char* end = mark.text + mark.length;
  for (; mark.*coordinate < target; ++mark.char_index) {
    mark.byte_offset += Utf8CharLength(mark.text + mark.byte_offset, end);
  }
  for (; mark.*coordinate > target; --mark.char_index) {
    mark.byte_offset = Utf8PrevCharStart(mark.text, mark.byte_offset);
  }
}
