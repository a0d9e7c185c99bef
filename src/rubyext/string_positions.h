// Character counts of Strings and the byte offsets of their character positions. The long Strings
// used last (sixteen of them) keep their count and the last position asked for, so that a script
// stepping through a String (s[i] for each i below s.size), or through several side by side, takes
// time in proportion to its length, not to its square; a String that grows by String#<< keeps
// them too.
#pragma once

#include <mruby.h>

// Gives the interpreter its cache of positions; run before scripts do, as they may freeze String.
void RegisterCharPositions(mrb_state* mrb);

class CharPositions {
 public:
  CharPositions(mrb_state* mrb, mrb_value string);

  const char* Text() const { return mark_->text; }
  mrb_int Length() const { return mark_->length; }
  mrb_int Count() const { return mark_->count; }

  // The byte offset where character `index` begins (Length() for index == Count()); -1 for an
  // index outside 0..Count().
  mrb_int ByteOffset(mrb_int index);

  // The characters that begin before byte `offset` (0..Length()).
  mrb_int CharIndex(mrb_int offset);

  // A String's text as counted, with one position in it known.
  struct Mark {
    const char* text;
    mrb_int length;
    mrb_int count;
    mrb_int char_index;
    mrb_int byte_offset;
  };

 private:
  // Moves the known position to where its `coordinate` (char_index or byte_offset) is `target`,
  // walking character by character from the nearest of the start, the known position and the end.
  void MoveTo(mrb_int Mark::*coordinate, mrb_int target);

  Mark local_;
  Mark* mark_;
};

// A character position as scripts give it (negative counts from the end) as a byte offset into
// `string`; -1 when it lies outside.
mrb_int CharPositionToByte(mrb_state* mrb, mrb_value string, mrb_int position);

// The characters of `string` that begin before byte `offset`, as an Integer.
mrb_value CharIndexValue(mrb_state* mrb, mrb_value string, mrb_int offset);

// Appends `text` to `string` as String#<< does. A String whose positions are remembered keeps them,
// counting only the characters the new bytes can change, and its bytes are extended where they
// are rather than copied.
void AppendKeepingPositions(mrb_state* mrb, mrb_value string, mrb_value text);
