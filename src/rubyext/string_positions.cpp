#include "rubyext/string_positions.h"

#include <mruby/data.h>
#include <mruby/string.h>
#include <mruby/variable.h>

#include <cstdio>
#include <cstdlib>

#include "rubyext/utf8.h"

namespace {

// Below this many bytes walking from the start costs no more than looking a String up.
constexpr mrb_int kShortest = 64;
constexpr int kRemembered = 16;

// The marks of an interpreter's long Strings used last. Each is valid only while its String has the
// same bytes: a copy of the String that shares its bytes is kept with it, and since a String that
// shares its bytes writes into a copy of its own before it changes them, as long as the mark is
// kept those bytes are never changed nor freed, and a String whose text pointer and length are the
// mark's has the mark's text. The copies are hidden instance variables of the cache's own object,
// and have no class, so that scripts can reach them neither by name nor through ObjectSpace.
//
// Sharing must cost a growing String neither its spare capacity (the interpreter trims a buffer it
// starts to share) nor a copy at its next append: the String is told that its capacity is its
// length while the copy shares its bytes, and String#<< lets the copy go before it appends, so
// that the String extends its own bytes where they are, with its capacity given back.
struct Remembered {
  CharPositions::Mark mark;  // text is null in a free slot
  mrb_int capacity;          // the String's own capacity, or -1 when its bytes were not its own
  uint64_t last_use;
};

struct Cache {
  mrb_state* mrb;
  RData* holder;
  mrb_sym copy_names[kRemembered];
  Remembered slots[kRemembered];
  uint64_t clock;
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

// The interpreter's cache, null when it has none, a script froze its object, or `string` is too
// short to be remembered.
Cache* GetCache(mrb_state* mrb, mrb_value string) {
  if (RSTRING_LEN(string) < kShortest) return nullptr;
  if (tLastUsed == nullptr || tLastUsed->mrb != mrb) {
    mrb_value holder = mrb_iv_get(mrb, mrb_obj_value(mrb->string_class), CacheName(mrb));
    auto* cache = static_cast<Cache*>(mrb_data_check_get_ptr(mrb, holder, &kCacheType));
    if (cache == nullptr) return nullptr;
    tLastUsed = cache;
  }
  return MRB_FROZEN_P(tLastUsed->holder) ? nullptr : tLastUsed;
}

Remembered* Find(Cache* cache, mrb_value string) {
  for (Remembered& slot : cache->slots) {
    if (slot.mark.text == RSTRING_PTR(string) && slot.mark.length == RSTRING_LEN(string)) {
      slot.last_use = ++cache->clock;
      return &slot;
    }
  }
  return nullptr;
}

// A copy of `string` that shares its bytes, or nil when they cannot be shared. `capacity` gets the
// String's own capacity when the bytes were its own alone.
mrb_value SharingCopy(mrb_state* mrb, mrb_value string, mrb_int* capacity) {
  RString* s = RSTRING(string);
  *capacity = -1;
  if ((s->flags & MRB_STR_TYPE_MASK) == 0 && !MRB_FROZEN_P(s)) {
    *capacity = s->as.heap.aux.capa;
    s->as.heap.aux.capa = s->as.heap.len;
  }
  mrb_value copy = mrb_str_dup(mrb, string);
  if (RSTRING_PTR(copy) != RSTRING_PTR(string)) return mrb_nil_value();
  mrb_basic_ptr(copy)->c = nullptr;
  return copy;
}

// Takes the slot used least recently for `string`, whose mark the caller then sets from the text
// as it is afterwards; null when `string` cannot be remembered.
Remembered* Remember(mrb_state* mrb, Cache* cache, mrb_value string) {
  mrb_int capacity;
  mrb_value copy = SharingCopy(mrb, string, &capacity);
  if (mrb_nil_p(copy)) return nullptr;
  Remembered* slot = cache->slots;
  for (Remembered& other : cache->slots) {
    if (other.last_use < slot->last_use) slot = &other;
  }
  mrb_iv_set(mrb, mrb_obj_value(cache->holder), cache->copy_names[slot - cache->slots], copy);
  *slot = Remembered{{}, capacity, ++cache->clock};
  return slot;
}

// Drops `slot`, the mark of `string`, and lets its copy go, so that `string` can change its bytes
// where they are when nothing else shares them; it then has its own capacity back.
void Forget(mrb_state* mrb, Cache* cache, Remembered* slot, mrb_value string) {
  mrb_value holder = mrb_obj_value(cache->holder);
  mrb_sym name = cache->copy_names[slot - cache->slots];
  RString* copy = RSTRING(mrb_iv_get(mrb, holder, name));
  RString* s = RSTRING(string);
  mrb_iv_set(mrb, holder, name, mrb_nil_value());
  mrb_int capacity = slot->capacity;
  *slot = Remembered{};
  // The copy is reachable by nothing else: it can give up its share at once, left empty.
  if (RSTR_SHARED_P(copy) && RSTR_SHARED_P(s) &&
      copy->as.heap.aux.shared == s->as.heap.aux.shared) {
    mrb_gc_free_str(mrb, copy);
    RSTR_SET_TYPE_FLAG(copy, EMBED);
    RSTR_EMBED_PTR(copy)[0] = '\0';
  }
  const char* text = s->as.heap.ptr;
  mrb_str_modify(mrb, s);
  if (s->as.heap.ptr == text && capacity >= 0) s->as.heap.aux.capa = capacity;
}

// The mark of a text counted as `before` once bytes were appended to it: a character that begins
// four bytes or more before the old end is the same without the new bytes, so only the characters
// from the last such one on are counted anew.
CharPositions::Mark Extended(const CharPositions::Mark& before, const char* text, mrb_int length) {
  mrb_int index = before.count;
  mrb_int offset = before.length;
  while (offset > 0 && offset > before.length - 4) {
    offset = Utf8PrevCharStart(text, offset);
    --index;
  }
  mrb_int count = index + Utf8CharCount(text + offset, length - offset);
  if (before.byte_offset <= offset)
    return {text, length, count, before.char_index, before.byte_offset};
  return {text, length, count, index, offset};
}

}  // namespace

void RegisterCharPositions(mrb_state* mrb) {
  auto* cache = static_cast<Cache*>(mrb_calloc(mrb, 1, sizeof(Cache)));
  cache->mrb = mrb;
  cache->holder = mrb_data_object_alloc(mrb, mrb->object_class, cache, &kCacheType);
  for (int i = 0; i < kRemembered; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "__char_positions_copy%d", i);
    cache->copy_names[i] = mrb_intern_cstr(mrb, name);
  }
  mrb_iv_set(mrb, mrb_obj_value(mrb->string_class), CacheName(mrb), mrb_obj_value(cache->holder));
}

CharPositions::CharPositions(mrb_state* mrb, mrb_value string) : mark_(&local_) {
  Cache* cache = GetCache(mrb, string);
  if (Remembered* slot = cache == nullptr ? nullptr : Find(cache, string)) {
    mark_ = &slot->mark;
    return;
  }
  Remembered* slot = cache == nullptr ? nullptr : Remember(mrb, cache, string);
  if (slot != nullptr) mark_ = &slot->mark;
  *mark_ = Counted(RSTRING_PTR(string), RSTRING_LEN(string));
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

void AppendKeepingPositions(mrb_state* mrb, mrb_value string, mrb_value text) {
  mrb_check_frozen(mrb, mrb_basic_ptr(string));
  Cache* cache = GetCache(mrb, string);
  Remembered* slot = cache == nullptr ? nullptr : Find(cache, string);
  if (slot == nullptr) {
    mrb_str_cat_str(mrb, string, text);
    return;
  }
  CharPositions::Mark before = slot->mark;
  Forget(mrb, cache, slot, string);
  mrb_str_cat_str(mrb, string, text);
  slot = Remember(mrb, cache, string);
  if (slot != nullptr) slot->mark = Extended(before, RSTRING_PTR(string), RSTRING_LEN(string));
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
