// MatchData: the byte offsets of one search, with the string searched (a frozen copy) and the
// Regexp. Positions given to scripts count characters.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "rubyext/regexp.h"

#include <mruby/array.h>
#include <mruby/class.h>
#include <mruby/data.h>
#include <mruby/numeric.h>
#include <mruby/string.h>
#include <mruby/variable.h>
#include <pcre2.h>

#include "rubyext/string_positions.h"

namespace {

// offsets[0] is the number of groups (the whole match included), then a begin and an end byte
// offset per group, -1 for a group that took no part.
void FreeMatch(mrb_state* mrb, void* pointer) { mrb_free(mrb, pointer); }

// GetOffsets checks objects against this tag, and FreeMatch releases the offsets array that
// NewMatchData attached once the object is collected.
const mrb_data_type kMatchType = {"MatchData", FreeMatch};

// Every method reaches the offsets through here, so an object whose data pointer is still null
// raises TypeError instead of being read through null.
const mrb_int* GetOffsets(mrb_state* mrb, mrb_value self) {
  auto* offsets = static_cast<const mrb_int*>(mrb_data_get_ptr(mrb, self, &kMatchType));
  if (offsets == nullptr) mrb_raise(mrb, E_TYPE_ERROR, "uninitialized MatchData");
  return offsets;
}

// This is the stored copy made by NewMatchData, and every byte offset indexes it.
mrb_value Subject(mrb_state* mrb, mrb_value self) {
  return mrb_iv_get(mrb, self, mrb_intern_lit(mrb, "string"));
}

mrb_value Pattern(mrb_state* mrb, mrb_value self) {
  return mrb_iv_get(mrb, self, mrb_intern_lit(mrb, "regexp"));
}

// A group named by number (negative counts from the last) or by name; IndexError outside.
mrb_int GroupArgument(mrb_state* mrb, mrb_value self, mrb_value which) {
  if (mrb_string_p(which) || mrb_symbol_p(which)) {
    return RegexpGroupNumber(mrb, Pattern(mrb, self), which);
  }
  mrb_int group = mrb_as_int(mrb, which);
  if (group < 0 || group >= MatchGroupCount(mrb, self)) {
    mrb_raisef(mrb, E_INDEX_ERROR, "index %i out of matches", group);
  }
  return group;
}

mrb_value CharOffset(mrb_state* mrb, mrb_value self, mrb_int byte_offset) {
  return CharIndexValue(mrb, Subject(mrb, self), byte_offset);
}

// Returns the group strings from index first up to the count, with nil for any group that took no
// part. A first of 0 gives to_a and a first of 1 gives captures; with a count of 3 and a first of
// 1 the array holds 2 entries.
mrb_value GroupsFrom(mrb_state* mrb, mrb_value self, mrb_int first) {
  mrb_int count = MatchGroupCount(mrb, self);
  mrb_value groups = mrb_ary_new_capa(mrb, count - first);
  for (mrb_int i = first; i < count; ++i) mrb_ary_push(mrb, groups, MatchGroupString(mrb, self, i));
  return groups;
}

// A name or symbol goes through GroupArgument and may raise. An Integer is wrapped once from the
// end and gives nil if it is still out of range, so with a count of 3, -1 reads group 2 and -4
// gives nil.
mrb_value MatchData_aref(mrb_state* mrb, mrb_value self) {
  mrb_value* argv;
  mrb_int argc;
  mrb_get_args(mrb, "*", &argv, &argc);
  if (argc == 1 && (mrb_string_p(argv[0]) || mrb_symbol_p(argv[0]))) {
    return MatchGroupString(mrb, self, GroupArgument(mrb, self, argv[0]));
  }
  if (argc == 1 && mrb_integer_p(argv[0])) {
    mrb_int group = mrb_integer(argv[0]);
    if (group < 0) group += MatchGroupCount(mrb, self);
    if (group < 0 || group >= MatchGroupCount(mrb, self)) return mrb_nil_value();
    return MatchGroupString(mrb, self, group);
  }
  // Ranges and (start, length) select from to_a.
  return mrb_funcall_argv(mrb, GroupsFrom(mrb, self, 0), mrb_intern_lit(mrb, "[]"), argc, argv);
}

// Begin (side 0) or end (side 1) of a group as a character position; nil when it took no part.
mrb_value GroupEdge(mrb_state* mrb, mrb_value self, int side) {
  // GroupArgument raises for an unknown group before MatchGroupBytes runs. A group that took no
  // part gives nil, and side picks its begin or end.
  mrb_value which;
  mrb_get_args(mrb, "o", &which);
  mrb_int edges[2];
  if (!MatchGroupBytes(mrb, self, GroupArgument(mrb, self, which), &edges[0], &edges[1])) {
    return mrb_nil_value();
  }
  return CharOffset(mrb, self, edges[side]);
}

mrb_value MatchData_begin(mrb_state* mrb, mrb_value self) { return GroupEdge(mrb, self, 0); }

mrb_value MatchData_end(mrb_state* mrb, mrb_value self) { return GroupEdge(mrb, self, 1); }

// Returns a two-element array [begin, end] in characters, or [nil, nil] when the group took no
// part.
mrb_value MatchData_offset(mrb_state* mrb, mrb_value self) {
  mrb_value which;
  mrb_get_args(mrb, "o", &which);
  mrb_int begin, end;
  if (!MatchGroupBytes(mrb, self, GroupArgument(mrb, self, which), &begin, &end)) {
    return mrb_assoc_new(mrb, mrb_nil_value(), mrb_nil_value());
  }
  return mrb_assoc_new(mrb, CharOffset(mrb, self, begin), CharOffset(mrb, self, end));
}

mrb_value MatchData_captures(mrb_state* mrb, mrb_value self) { return GroupsFrom(mrb, self, 1); }

mrb_value MatchData_to_a(mrb_state* mrb, mrb_value self) { return GroupsFrom(mrb, self, 0); }

mrb_value MatchData_size(mrb_state* mrb, mrb_value self) {
  return mrb_int_value(mrb, MatchGroupCount(mrb, self));
}

mrb_value MatchData_to_s(mrb_state* mrb, mrb_value self) { return MatchGroupString(mrb, self, 0); }

// offsets[1] is the begin byte of the whole match, so this copies the bytes of the stored copy
// that come before it.
mrb_value MatchData_pre_match(mrb_state* mrb, mrb_value self) {
  mrb_int begin = GetOffsets(mrb, self)[1];
  return mrb_str_new(mrb, RSTRING_PTR(Subject(mrb, self)), begin);
}

// offsets[2] is the end byte of the whole match, and the rest of the stored copy follows it.
mrb_value MatchData_post_match(mrb_state* mrb, mrb_value self) {
  mrb_int end = GetOffsets(mrb, self)[2];
  mrb_value subject = Subject(mrb, self);
  return mrb_str_new(mrb, RSTRING_PTR(subject) + end, RSTRING_LEN(subject) - end);
}

// GetOffsets is called only for its check, so an uninitialized object raises TypeError here as
// well.
mrb_value MatchData_string(mrb_state* mrb, mrb_value self) {
  GetOffsets(mrb, self);
  return Subject(mrb, self);
}

mrb_value MatchData_regexp(mrb_state* mrb, mrb_value self) {
  GetOffsets(mrb, self);
  return Pattern(mrb, self);
}

// RegexpNamesByGroup gives one entry per capture group, nil where the group is unnamed. Only the
// names are kept, in group order.
mrb_value MatchData_names(mrb_state* mrb, mrb_value self) {
  GetOffsets(mrb, self);
  mrb_value by_group = RegexpNamesByGroup(mrb, Pattern(mrb, self));
  mrb_value names = mrb_ary_new(mrb);
  for (mrb_int i = 0; i < RARRAY_LEN(by_group); ++i) {
    mrb_value name = mrb_ary_ref(mrb, by_group, i);
    if (!mrb_nil_p(name)) mrb_ary_push(mrb, names, name);
  }
  return names;
}

// #<MatchData "whole" 1:"group" name:"group">
mrb_value MatchData_inspect(mrb_state* mrb, mrb_value self) {
  GetOffsets(mrb, self);
  mrb_value names = RegexpNamesByGroup(mrb, Pattern(mrb, self));
  mrb_value out = mrb_str_new_lit(mrb, "#<MatchData ");
  mrb_int count = MatchGroupCount(mrb, self);
  for (mrb_int i = 0; i < count; ++i) {
    if (i > 0) {
      mrb_str_cat_lit(mrb, out, " ");
      // Group i takes its label from names[i - 1], since capture groups start at 1. An unnamed
      // group shows its number, and a group that took no part shows nil, the inspect of
      // MatchGroupString's nil.
      mrb_value name = i - 1 < RARRAY_LEN(names) ? mrb_ary_ref(mrb, names, i - 1) : mrb_nil_value();
      mrb_str_cat_str(mrb, out,
                      mrb_nil_p(name) ? mrb_integer_to_str(mrb, mrb_int_value(mrb, i), 10) : name);
      mrb_str_cat_lit(mrb, out, ":");
    }
    mrb_str_cat_str(mrb, out, mrb_inspect(mrb, MatchGroupString(mrb, self, i)));
  }
  mrb_str_cat_lit(mrb, out, ">");
  return out;
}

}  // namespace

// Copies the first pairs begin/end pairs of the ovector into one block of 1 + 2 * pairs mrb_ints,
// which is 5 for a whole match and one group. The block is attached before the string copy and
// instance variables are made, so from then on FreeMatch frees it along with the object.
mrb_value NewMatchData(mrb_state* mrb, mrb_value regexp, mrb_value string, const size_t* ovector,
                       mrb_int pairs) {
  RClass* match_class = mrb_class_get(mrb, "MatchData");
  mrb_value match = mrb_obj_value(mrb_data_object_alloc(mrb, match_class, nullptr, &kMatchType));
  auto* offsets = static_cast<mrb_int*>(mrb_malloc(mrb, sizeof(mrb_int) * (1 + 2 * pairs)));
  offsets[0] = pairs;
  for (mrb_int i = 0; i < 2 * pairs; i += 2) {
    // If either end is unset, both become -1, so MatchGroupBytes only needs to test the begin.
    bool unset = ovector[i] == PCRE2_UNSET || ovector[i + 1] == PCRE2_UNSET;
    offsets[1 + i] = unset ? -1 : static_cast<mrb_int>(ovector[i]);
    offsets[2 + i] = unset ? -1 : static_cast<mrb_int>(ovector[i + 1]);
  }
  DATA_PTR(match) = offsets;
  // The copy is frozen, so later changes to the caller's string cannot shift the bytes the offsets
  // point at.
  mrb_value subject = mrb_obj_freeze(mrb, mrb_str_dup(mrb, string));
  mrb_iv_set(mrb, match, mrb_intern_lit(mrb, "string"), subject);
  mrb_iv_set(mrb, match, mrb_intern_lit(mrb, "regexp"), regexp);
  return match;
}

mrb_int MatchGroupCount(mrb_state* mrb, mrb_value match) { return GetOffsets(mrb, match)[0]; }

bool MatchGroupBytes(mrb_state* mrb, mrb_value match, mrb_int group, mrb_int* begin, mrb_int* end) {
  const mrb_int* offsets = GetOffsets(mrb, match);
  // Returns false for a group outside 0..count-1 or for one that took no part.
  if (group < 0 || group >= offsets[0] || offsets[1 + 2 * group] < 0) return false;
  *begin = offsets[1 + 2 * group];
  *end = offsets[2 + 2 * group];
  if (*end < *begin) *end = *begin;  // \K in a lookahead can end a match before its start
  return true;
}

// Gives nil when MatchGroupBytes returns false, and otherwise a new String holding the group's
// bytes from the stored copy.
mrb_value MatchGroupString(mrb_state* mrb, mrb_value match, mrb_int group) {
  mrb_int begin, end;
  if (!MatchGroupBytes(mrb, match, group, &begin, &end)) return mrb_nil_value();
  return mrb_str_new(mrb, RSTRING_PTR(Subject(mrb, match)) + begin, end - begin);
}

// Sets $~ and $1 through $9. A nil match sets all of them to nil, and groups past the count read
// nil through the range check in MatchGroupBytes.
void SetLastMatch(mrb_state* mrb, mrb_value match) {
  mrb_gv_set(mrb, mrb_intern_lit(mrb, "$~"), match);
  char name[] = "$0";
  for (mrb_int group = 1; group <= 9; ++group) {
    // One buffer serves every name, and only its digit changes.
    name[1] = static_cast<char>('0' + group);
    mrb_value text = mrb_nil_p(match) ? match : MatchGroupString(mrb, match, group);
    mrb_gv_set(mrb, mrb_intern_cstr(mrb, name), text);
  }
}

void RegisterMatchData(mrb_state* mrb) {
  RClass* match = mrb_define_class(mrb, "MatchData", mrb->object_class);
  // Instances carry a data pointer. With new removed, scripts cannot construct one through it.
  MRB_SET_INSTANCE_TT(match, MRB_TT_DATA);
  mrb_undef_class_method(mrb, match, "new");
  mrb_define_method(mrb, match, "[]", MatchData_aref, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "begin", MatchData_begin, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "end", MatchData_end, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "offset", MatchData_offset, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "captures", MatchData_captures, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "names", MatchData_names, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "pre_match", MatchData_pre_match, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "post_match", MatchData_post_match, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "to_a", MatchData_to_a, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "size", MatchData_size, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "length", MatchData_size, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "to_s", MatchData_to_s, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "string", MatchData_string, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "regexp", MatchData_regexp, MRB_ARGS_ANY());
  mrb_define_method(mrb, match, "inspect", MatchData_inspect, MRB_ARGS_ANY());
}
