#include "rubyext/string_positions.h"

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
// the same bytes: a frozen copy of the String that shares its bytes is kept with it, so that as
// long as the mark is kept those bytes are never changed (the String itself writes into a copy of
// its own once it changes) nor freed, and a String whose text pointer and length are the mark's
// has the mark's text. The copies are hidden instance variables of the cache's own object, which
// scripts cannot reach by name.
//
// A String is remembered only when it is asked about twice in a row with the same text pointer
// and length: a String that grows between calls (s << c; s.size) would otherwise be copied whole
// at every append, its bytes being shared with the copy.
struct Cache {
  mrb_state* mrb;
  RData* holder;
  mrb_sym copy_names[kRemembered];
  CharPositions::Mark marks[kRemembered];
  int next;
  const char* last_text;  // the String asked about last that is not remembered
  mrb_int last_length;
};

// The cache of the interpreter used last on this thread, so that finding it costs no lookup. It
// is forgotten when that interpreter frees it (as it closes), before another can take its place.
thread_local Cache* tLastUsed = nullptr;

void FreeCache(mrb_state* mrb, void* cache) {
  if (tLastUsed == cache) tLastUsed = nullptr;
  mrb_free(mrb, cache);
}

const mrb_data_type kCacheType = {"CharPositionCache", FreeCache};

mrb_sym CacheName(mrb_state* mrb) { return mrb_intern_lit(mrb, "__char_positions"); }

CharPositions::Mark Counted(const char* text, mrb_int length) {
  return CharPositions::Mark{text, length, Utf8CharCount(text, length), 0, 0};
}

// The interpreter's cache, null when it has none or a script froze its object.
Cache* GetCache(mrb_state* mrb) {
  if (tLastUsed == nullptr || tLastUsed->mrb != mrb) {
    mrb_value holder = mrb_iv_get(mrb, mrb_obj_value(mrb->string_class), CacheName(mrb));
    auto* cache = static_cast<Cache*>(mrb_data_check_get_ptr(mrb, holder, &kCacheType));
    if (cache == nullptr) return nullptr;
    tLastUsed = cache;
  }
  return MRB_FROZEN_P(tLastUsed->holder) ? nullptr : tLastUsed;
}

}  // namespace

void RegisterCharPositions(mrb_state* mrb) {
  auto* cache = static_cast<Cache*>(mrb_calloc(mrb, 1, sizeof(Cache)));
  cache->mrb = mrb;
  cache->holder = mrb_data_object_alloc(mrb, mrb->object_class, cache, &kCacheType);
  for (int i = 0; i < kRemembered; ++i) {
    char name[] = "__char_positions_copy0";
    name[sizeof name - 2] = static_cast<char>('0' + i);
    cache->copy_names[i] = mrb_intern_cstr(mrb, name);
  }
  mrb_iv_set(mrb, mrb_obj_value(mrb->string_class), CacheName(mrb), mrb_obj_value(cache->holder));
}

CharPositions::CharPositions(mrb_state* mrb, mrb_value string) : mark_(&local_) {
  Cache* cache = RSTRING_LEN(string) < kShortest ? nullptr : GetCache(mrb);
  mrb_value copy = mrb_nil_value();
  if (cache != nullptr) {
    for (Mark& mark : cache->marks) {
      if (mark.text == RSTRING_PTR(string) && mark.length == RSTRING_LEN(string)) {
        mark_ = &mark;
        return;
      }
    }
    bool again =
        cache->last_text == RSTRING_PTR(string) && cache->last_length == RSTRING_LEN(string);
    cache->last_text = RSTRING_PTR(string);
    cache->last_length = RSTRING_LEN(string);
    if (again) copy = mrb_str_dup(mrb, string);  // may move the String's bytes: read them after
  }
  local_ = Counted(RSTRING_PTR(string), RSTRING_LEN(string));
  // Not remembered: short, no cache, asked about once, or bytes that cannot be shared.
  if (!mrb_string_p(copy) || RSTRING_PTR(copy) != RSTRING_PTR(string)) return;
  int slot = cache->next;
  cache->next = (slot + 1) % kRemembered;
  mrb_iv_set(mrb, mrb_obj_value(cache->holder), cache->copy_names[slot], mrb_obj_freeze(mrb, copy));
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

mrb_int CharPositionToByte(mrb_state* mrb, mrb_value string, mrb_int position) {
  CharPositions positions(mrb, string);
  if (position < 0) position += positions.Count();
  return positions.ByteOffset(position);
}

mrb_value CharIndexValue(mrb_state* mrb, mrb_value string, mrb_int offset) {
  return mrb_int_value(mrb, CharPositions(mrb, string).CharIndex(offset));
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
