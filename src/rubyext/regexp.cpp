// The Regexp class. Each Regexp owns its compiled pattern and one PCRE2 match block that every
// search reuses: a search's offsets are copied into a MatchData before any Ruby code runs.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "rubyext/regexp.h"

#include <mruby/array.h>
#include <mruby/class.h>
#include <mruby/data.h>
#include <mruby/string.h>
#include <mruby/variable.h>
#include <pcre2.h>

#include <cstring>

#include "rubyext/regexp_inline_options.h"
#include "rubyext/string_positions.h"

namespace {

// The option bits, exposed as Regexp::IGNORECASE, EXTENDED and MULTILINE; they combine by OR, so
// all three together make 7, the value Regexp_to_s tests for.
constexpr mrb_int kIgnoreCase = 1;
constexpr mrb_int kExtended = 2;
constexpr mrb_int kMultiline = 4;

// Compiling for the JIT costs several times what compiling the pattern did, which a Regexp made
// for one short search (a literal in a loop is made anew each time round) would never earn
// back: it is done once the Regexp's searches have covered this many bytes. Until then, and
// where the JIT refuses a pattern, the interpreter matches.
constexpr mrb_int kJitAfterBytes = 4096;

// Owned by one Regexp object through DATA_PTR and freed by FreeRegexp. match is sized from code's
// groups, so the two are made and replaced together. options holds only the three option bits.
// bytes_before_jit counts down with each unanchored search and stays at or below zero once the JIT
// compile has been asked for.
struct RegexpRecord {
  pcre2_code* code;
  pcre2_match_data* match;
  mrb_int options;
  mrb_int bytes_before_jit;
};

// Takes a null pointer: a Regexp whose first compile raised, and the first CompileInto on a fresh
// object, which frees the empty slot it replaces, both reach here with none.
void FreeRegexp(mrb_state* mrb, void* pointer) {
  auto* record = static_cast<RegexpRecord*>(pointer);
  if (record == nullptr) return;
  pcre2_match_data_free(record->match);
  pcre2_code_free(record->code);
  mrb_free(mrb, record);
}

const mrb_data_type kRegexpType = {"Regexp", FreeRegexp};

// mrb_data_get_ptr gives null both for an object of another data type and for a Regexp never
// initialized, so either raises TypeError here rather than being dereferenced.
RegexpRecord* GetRegexp(mrb_state* mrb, mrb_value self) {
  auto* record = static_cast<RegexpRecord*>(mrb_data_get_ptr(mrb, self, &kRegexpType));
  if (record == nullptr) mrb_raise(mrb, E_TYPE_ERROR, "uninitialized Regexp");
  return record;
}

// The JIT's stack for every search of a thread: it grows as a search needs, up to a size that
// a repetition over a few hundred thousand characters fits in. A search that needs more runs
// again in the interpreter. The match limit (PCRE2's default) holds for both.
class MatchResources {
 public:
  // Either creation may fail; the stack is assigned only when both exist, and a null context
  // passed to pcre2_match means PCRE2's defaults.
  MatchResources()
      : context_(pcre2_match_context_create(nullptr)),
        stack_(pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr)) {
    if (context_ != nullptr && stack_ != nullptr) pcre2_jit_stack_assign(context_, nullptr, stack_);
  }
  ~MatchResources() {
    pcre2_match_context_free(context_);
    pcre2_jit_stack_free(stack_);
  }
  MatchResources(const MatchResources&) = delete;
  MatchResources& operator=(const MatchResources&) = delete;

  pcre2_match_context* context() const { return context_; }

 private:
  pcre2_match_context* context_;
  pcre2_jit_stack* stack_;
};

// thread_local gives each thread its own context and JIT stack, so two threads never search with
// the same JIT stack at once.
thread_local MatchResources gMatchResources;

mrb_sym SourceName(mrb_state* mrb) { return mrb_intern_lit(mrb, "source"); }

// Calls GetRegexp only for its check, so an uninitialized Regexp raises instead of answering with
// a nil source.
mrb_value GetSource(mrb_state* mrb, mrb_value self) {
  GetRegexp(mrb, self);
  return mrb_iv_get(mrb, self, SourceName(mrb));
}

// Ruby's ^ and $ always work on lines, and its m lets . match a newline.
uint32_t CompileFlags(mrb_int options) {
  // NEVER_UTF and NEVER_UCP also make PCRE2 refuse a pattern that tries to switch them on with a
  // leading (*UTF) or (*UCP), so every pattern stays byte-wise.
  uint32_t flags = PCRE2_MULTILINE | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;
  if (options & kIgnoreCase) flags |= PCRE2_CASELESS;
  if (options & kExtended) flags |= PCRE2_EXTENDED;
  if (options & kMultiline) flags |= PCRE2_DOTALL;
  return flags;
}

// Compiles `source` into self, replacing what self held before.
void CompileInto(mrb_state* mrb, mrb_value self, mrb_value source, mrb_int options) {
  // The pattern is copied because RubyInlineOptionsToPcre rewrites letters in place, while the
  // stored source must keep Ruby's m for source, to_s and inspect.
  mrb_value pattern = mrb_str_new(mrb, RSTRING_PTR(source), RSTRING_LEN(source));
  RubyInlineOptionsToPcre(RSTRING_PTR(pattern), RSTRING_LEN(pattern), options & kExtended);
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(RSTRING_PTR(pattern)), RSTRING_LEN(pattern),
                    CompileFlags(options), &error, &error_offset, nullptr);
  // On a compile error nothing of self has been touched yet, so a Regexp being reinitialized keeps
  // the pattern it held.
  if (code == nullptr) {
    char message[256];
    pcre2_get_error_message(error, reinterpret_cast<PCRE2_UCHAR*>(message), sizeof message);
    mrb_raisef(mrb, RegexpErrorClass(mrb), "%s at offset %i: /%v/", message,
               static_cast<mrb_int>(error_offset), source);
  }
  // The match block is sized from this pattern's group count, so it is made here with each new
  // code rather than kept across compiles.
  pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
  // mrb_malloc_simple returns null instead of raising, which lets code and match be freed before
  // the error is raised.
  auto* record = static_cast<RegexpRecord*>(mrb_malloc_simple(mrb, sizeof(RegexpRecord)));
  if (match == nullptr || record == nullptr) {
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    mrb_free(mrb, record);
    mrb_raise(mrb, E_RUNTIME_ERROR, "out of memory compiling a Regexp");
  }
  *record = {code, match, options, kJitAfterBytes};
  // The new record is installed before the old one is freed, so self never points at freed memory
  // at any step.
  void* old = DATA_PTR(self);
  DATA_TYPE(self) = &kRegexpType;
  DATA_PTR(self) = record;
  FreeRegexp(mrb, old);
  // The source is stored as a frozen copy, so later changes to the caller's String cannot alter
  // what source, to_s and inspect report.
  mrb_iv_set(mrb, self, SourceName(mrb), mrb_obj_freeze(mrb, mrb_str_dup(mrb, source)));
}

// Options as Regexp.new takes them: Integer bits, a String of i, m and x (as literals pass
// them), nil or false for none, anything else for ignore-case.
mrb_int ParseOptions(mrb_state* mrb, mrb_value value) {
  // Bits outside the three are dropped: 13 (8|4|1) gives 5. true or any other object gives 1; nil
  // and false give 0. A String raises on the first letter other than i, m or x, naming the whole
  // String.
  if (mrb_integer_p(value)) return mrb_integer(value) & (kIgnoreCase | kExtended | kMultiline);
  if (!mrb_string_p(value)) return mrb_test(value) ? kIgnoreCase : 0;
  mrb_int options = 0;
  for (mrb_int i = 0; i < RSTRING_LEN(value); ++i) {
    switch (RSTRING_PTR(value)[i]) {
      case 'i':
        options |= kIgnoreCase;
        break;
      case 'x':
        options |= kExtended;
        break;
      case 'm':
        options |= kMultiline;
        break;
      default:
        mrb_raisef(mrb, E_ARGUMENT_ERROR, "unknown regexp option: %v", value);
    }
  }
  return options;
}

mrb_value EscapeSource(mrb_state* mrb, const char* text, mrb_int length) {
  mrb_value out = mrb_str_new_capa(mrb, length);
  mrb_int run_start = 0;
  for (mrb_int i = 0; i < length; ++i) {
    const char* escaped;
    switch (text[i]) {
      case '\n':
        escaped = "\\n";
        break;
      case '\t':
        escaped = "\\t";
        break;
      case '\r':
        escaped = "\\r";
        break;
      case '\f':
        escaped = "\\f";
        break;
      case '\v':
        escaped = "\\v";
        break;
      case ' ':
        escaped = "\\ ";
        break;
      default:
        // strchr also finds the list's terminating NUL, so without the second test a NUL byte
        // would count as special; such bytes, like any byte not listed, stay in the current run.
        if (std::strchr("[]{}()|-*.\\?+^$#", text[i]) == nullptr || text[i] == '\0') continue;
        escaped = nullptr;
    }
    mrb_str_cat(mrb, out, text + run_start, i - run_start);
    if (escaped != nullptr) {
      mrb_str_cat_cstr(mrb, out, escaped);
    } else {
      char pair[2] = {'\\', text[i]};
      mrb_str_cat(mrb, out, pair, 2);
    }
    run_start = i + 1;
  }
  mrb_str_cat(mrb, out, text + run_start, length - run_start);
  return out;
}

mrb_value NewRegexp(mrb_state* mrb, mrb_value source, mrb_int options) {
  RClass* regexp_class = mrb_class_get(mrb, "Regexp");
  // The object starts with a null pointer and the Regexp data type, so if CompileInto raises, the
  // collector frees it through FreeRegexp's null case.
  mrb_value regexp = mrb_obj_value(mrb_data_object_alloc(mrb, regexp_class, nullptr, &kRegexpType));
  CompileInto(mrb, regexp, source, options);
  return regexp;
}

// The subject of a match: nil stays nil, a Symbol matches its name.
mrb_value MatchSubject(mrb_state* mrb, mrb_value value) {
  // nil is passed on so SearchFrom can answer nil without raising; anything that is neither nil, a
  // Symbol nor convertible to a String raises TypeError.
  if (mrb_nil_p(value)) return value;
  if (mrb_symbol_p(value)) return mrb_sym_str(mrb, mrb_symbol(value));
  return mrb_ensure_string_type(mrb, value);
}

// The MatchData of a search from a character position, or nil.
mrb_value SearchFrom(mrb_state* mrb, mrb_value self, mrb_value subject, mrb_int position) {
  if (mrb_nil_p(subject)) return subject;
  // position counts characters while PCRE2 needs a byte offset; a negative result from the
  // conversion ends the search with nil before PCRE2 is called.
  mrb_int start = CharPositionToByte(mrb, subject, position);
  if (start < 0) return mrb_nil_value();
  return RegexpSearch(mrb, self, subject, start);
}

mrb_value Regexp_initialize(mrb_state* mrb, mrb_value self) {
  mrb_value pattern, options = mrb_nil_value(), encoding;
  mrb_get_args(mrb, "o|oo", &pattern, &options, &encoding);
  // From a Regexp the source and options are copied and the options argument goes unread; the
  // pattern is compiled anew because each record owns its own code and match block.
  if (IsRegexp(mrb, pattern)) {
    CompileInto(mrb, self, GetSource(mrb, pattern), GetRegexp(mrb, pattern)->options);
  } else {
    CompileInto(mrb, self, mrb_ensure_string_type(mrb, pattern), ParseOptions(mrb, options));
  }
  return self;
}

mrb_value Regexp_initialize_copy(mrb_state* mrb, mrb_value self) {
  mrb_value other;
  mrb_get_args(mrb, "o", &other);
  if (!IsRegexp(mrb, other)) mrb_raise(mrb, E_TYPE_ERROR, "initialize_copy should take a Regexp");
  // A fresh record is compiled for the copy, since sharing the other's record would leave two
  // objects whose FreeRegexp calls both free it.
  CompileInto(mrb, self, GetSource(mrb, other), GetRegexp(mrb, other)->options);
  return self;
}

mrb_value Regexp_match(mrb_state* mrb, mrb_value self) {
  mrb_value subject, block;
  mrb_int position = 0;
  mrb_get_args(mrb, "o|i&", &subject, &position, &block);
  mrb_value match = SearchFrom(mrb, self, MatchSubject(mrb, subject), position);
  // $~ is set even on a miss, which clears it; the block runs only on a match, and its value is
  // returned instead of the MatchData.
  SetLastMatch(mrb, match);
  if (!mrb_nil_p(match) && !mrb_nil_p(block)) return mrb_yield(mrb, block, match);
  return match;
}

mrb_value Regexp_match_p(mrb_state* mrb, mrb_value self) {
  mrb_value subject;
  mrb_int position = 0;
  mrb_get_args(mrb, "o|i", &subject, &position);
  // Unlike match, this leaves $~ as it was.
  return mrb_bool_value(!mrb_nil_p(SearchFrom(mrb, self, MatchSubject(mrb, subject), position)));
}

mrb_value Regexp_match_operator(mrb_state* mrb, mrb_value self) {
  mrb_value subject;
  mrb_get_args(mrb, "o", &subject);
  subject = MatchSubject(mrb, subject);
  mrb_value match = SearchFrom(mrb, self, subject, 0);
  SetLastMatch(mrb, match);
  if (mrb_nil_p(match)) return match;
  mrb_int begin, end;
  // The match's start is a byte offset; CharIndexValue turns it into the character index that =~
  // returns.
  MatchGroupBytes(mrb, match, 0, &begin, &end);
  return CharIndexValue(mrb, subject, begin);
}

mrb_value Regexp_case_equal(mrb_state* mrb, mrb_value self) {
  mrb_value subject;
  mrb_get_args(mrb, "o", &subject);
  // Only Strings and Symbols are tried; any other object is false at once with $~ unchanged, where
  // MatchSubject would otherwise raise TypeError.
  if (!mrb_string_p(subject) && !mrb_symbol_p(subject)) return mrb_false_value();
  mrb_value match = SearchFrom(mrb, self, MatchSubject(mrb, subject), 0);
  SetLastMatch(mrb, match);
  return mrb_bool_value(!mrb_nil_p(match));
}

mrb_value Regexp_source(mrb_state* mrb, mrb_value self) {
  // A copy of the frozen stored source, so the caller gets a String it can change.
  return mrb_str_dup(mrb, GetSource(mrb, self));
}

mrb_value Regexp_options(mrb_state* mrb, mrb_value self) {
  return mrb_int_value(mrb, GetRegexp(mrb, self)->options);
}

// "(?i-mx:source)": the pattern with its options, fit to be embedded in another.
mrb_value Regexp_to_s(mrb_state* mrb, mrb_value self) {
  // Letters that are on come first in m, i, x order, then a dash and the letters that are off; the
  // dash is left out only when all three bits are set. Options 1 give (?i-mx:src), 0 give
  // (?-mix:src), 7 give (?mix:src).
  mrb_int options = GetRegexp(mrb, self)->options;
  mrb_value out = mrb_str_new_lit(mrb, "(?");
  const struct {
    mrb_int bit;
    char letter;
  } kLetters[] = {{kMultiline, 'm'}, {kIgnoreCase, 'i'}, {kExtended, 'x'}};
  for (auto [bit, letter] : kLetters) {
    if (options & bit) mrb_str_cat(mrb, out, &letter, 1);
  }
  if ((options & 7) != 7) mrb_str_cat_lit(mrb, out, "-");
  for (auto [bit, letter] : kLetters) {
    if (!(options & bit)) mrb_str_cat(mrb, out, &letter, 1);
  }
  mrb_str_cat_lit(mrb, out, ":");
  mrb_str_cat_str(mrb, out, GetSource(mrb, self));
  mrb_str_cat_lit(mrb, out, ")");
  return out;
}

// "/source/mix", with each "/" that is not already escaped escaped.
mrb_value Regexp_inspect(mrb_state* mrb, mrb_value self) {
  mrb_int options = GetRegexp(mrb, self)->options;
  mrb_value source = GetSource(mrb, self);
  const char* text = RSTRING_PTR(source);
  mrb_int length = RSTRING_LEN(source);
  mrb_value out = mrb_str_new_lit(mrb, "/");
  for (mrb_int i = 0; i < length; ++i) {
    // A backslash is copied with the byte after it, so an already escaped slash stays \/ rather
    // than becoming \\/; a lone backslash at the very end falls to the other branch. Source a/b\/c
    // gives /a\/b\/c/.
    if (text[i] == '\\' && i + 1 < length) {
      mrb_str_cat(mrb, out, text + i, 2);
      ++i;
    } else {
      if (text[i] == '/') mrb_str_cat_lit(mrb, out, "\\");
      mrb_str_cat(mrb, out, text + i, 1);
    }
  }
  mrb_str_cat_lit(mrb, out, "/");
  if (options & kMultiline) mrb_str_cat_lit(mrb, out, "m");
  if (options & kIgnoreCase) mrb_str_cat_lit(mrb, out, "i");
  if (options & kExtended) mrb_str_cat_lit(mrb, out, "x");
  return out;
}

mrb_value Regexp_escape(mrb_state* mrb, mrb_value) {
  mrb_value text;
  mrb_get_args(mrb, "o", &text);
  // A Symbol is escaped by its name.
  if (mrb_symbol_p(text)) text = mrb_sym_str(mrb, mrb_symbol(text));
  text = mrb_ensure_string_type(mrb, text);
  return EscapeSource(mrb, RSTRING_PTR(text), RSTRING_LEN(text));
}

mrb_value Regexp_last_match(mrb_state* mrb, mrb_value) {
  mrb_value group = mrb_nil_value();
  mrb_get_args(mrb, "|o", &group);
  mrb_value match = mrb_gv_get(mrb, mrb_intern_lit(mrb, "$~"));
  // With no argument, or when $~ is nil, $~ itself is returned; otherwise the argument is handed
  // to MatchData#[].
  if (mrb_nil_p(group) || mrb_nil_p(match)) return match;
  return mrb_funcall_argv(mrb, match, mrb_intern_lit(mrb, "[]"), 1, &group);
}

}  // namespace

// Looked up by name on each call, so RegisterRegexp must have defined RegexpError first.
RClass* RegexpErrorClass(mrb_state* mrb) { return mrb_class_get(mrb, "RegexpError"); }

bool IsRegexp(mrb_state* mrb, mrb_value value) {
  return mrb_obj_is_kind_of(mrb, value, mrb_class_get(mrb, "Regexp"));
}

mrb_value RegexpForPattern(mrb_state* mrb, mrb_value pattern) {
  if (IsRegexp(mrb, pattern)) return pattern;
  pattern = mrb_ensure_string_type(mrb, pattern);
  // The String is escaped first, so "1.5" matches only those three characters and not "125".
  return NewRegexp(mrb, EscapeSource(mrb, RSTRING_PTR(pattern), RSTRING_LEN(pattern)), 0);
}

mrb_value RegexpFromSource(mrb_state* mrb, mrb_value pattern) {
  if (IsRegexp(mrb, pattern)) return pattern;
  return NewRegexp(mrb, mrb_ensure_string_type(mrb, pattern), 0);
}

mrb_value RegexpSearch(mrb_state* mrb, mrb_value regexp, mrb_value string, mrb_int start,
                       bool anchored) {
  RegexpRecord* record = GetRegexp(mrb, regexp);
  mrb_int length = RSTRING_LEN(string);
  // start equal to the length is allowed, so an empty match at the end can be found; a start
  // outside 0..length gives nil without searching.
  if (start < 0 || start > length) return mrb_nil_value();
  auto subject = reinterpret_cast<PCRE2_SPTR>(RSTRING_PTR(string));
  uint32_t options = anchored ? PCRE2_ANCHORED : 0;
  // Searches of 1500 bytes from byte 0 leave 2596, then 1096, then -404, so the third search
  // JIT-compiles and itself runs compiled; the count then stays at or below zero and this block is
  // skipped from then on.
  if (!anchored && record->bytes_before_jit > 0) {  // the JIT serves no anchored search
    record->bytes_before_jit -= length - start;
    if (record->bytes_before_jit <= 0) pcre2_jit_compile(record->code, PCRE2_JIT_COMPLETE);
  }
  pcre2_match_context* context = gMatchResources.context();
  int result = pcre2_match(record->code, subject, length, start, options, record->match, context);
  // Only a JIT-compiled search reports this; the retry runs in the interpreter with the same
  // subject, start and match block.
  if (result == PCRE2_ERROR_JIT_STACKLIMIT) {
    result = pcre2_match(record->code, subject, length, start, options | PCRE2_NO_JIT,
                         record->match, context);
  }
  if (result == PCRE2_ERROR_NOMATCH) return mrb_nil_value();
  // Other negative results, such as the match limit being reached, raise RegexpError with PCRE2's
  // own message.
  if (result < 0) {
    char message[256];
    pcre2_get_error_message(result, reinterpret_cast<PCRE2_UCHAR*>(message), sizeof message);
    mrb_raise(mrb, RegexpErrorClass(mrb), message);
  }
  return NewMatchData(mrb, regexp, string, pcre2_get_ovector_pointer(record->match),
                      pcre2_get_ovector_count(record->match));
}

mrb_int RegexpGroupNumber(mrb_state* mrb, mrb_value regexp, mrb_value name) {
  if (mrb_symbol_p(name)) name = mrb_sym_str(mrb, mrb_symbol(name));
  const char* text = mrb_string_value_cstr(mrb, &name);
  int number = pcre2_substring_number_from_name(GetRegexp(mrb, regexp)->code,
                                                reinterpret_cast<PCRE2_SPTR>(text));
  // A negative number also comes back when the name belongs to more than one group, so that too
  // raises IndexError.
  if (number < 0) mrb_raisef(mrb, E_INDEX_ERROR, "undefined group name reference: %v", name);
  return number;
}

mrb_value RegexpNamesByGroup(mrb_state* mrb, mrb_value regexp) {
  const pcre2_code* code = GetRegexp(mrb, regexp)->code;
  uint32_t groups = 0, name_count = 0, entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &name_count);
  pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  // One slot per capturing group, group 1 at index 0, each nil until a name fills it: an entry of
  // bytes 0, 2 and then "year" sets index 1.
  mrb_value names = mrb_ary_new_capa(mrb, groups);
  for (uint32_t i = 0; i < groups; ++i) mrb_ary_push(mrb, names, mrb_nil_value());
  // Each entry: the group number in two bytes, high first, then the name ending in NUL.
  for (uint32_t i = 0; i < name_count; ++i) {
    PCRE2_SPTR entry = table + i * entry_size;
    mrb_int group = (entry[0] << 8) | entry[1];
    mrb_ary_set(mrb, names, group - 1,
                mrb_str_new_cstr(mrb, reinterpret_cast<const char*>(entry + 2)));
  }
  return names;
}

// RegexpError is defined here under StandardError, and Regexp's instances are made data objects so
// that Regexp.new allocates one CompileInto can fill.
void RegisterRegexp(mrb_state* mrb) {
  mrb_define_class(mrb, "RegexpError", mrb->eStandardError_class);
  RClass* regexp = mrb_define_class(mrb, "Regexp", mrb->object_class);
  MRB_SET_INSTANCE_TT(regexp, MRB_TT_DATA);
  mrb_define_const(mrb, regexp, "IGNORECASE", mrb_int_value(mrb, kIgnoreCase));
  mrb_define_const(mrb, regexp, "EXTENDED", mrb_int_value(mrb, kExtended));
  mrb_define_const(mrb, regexp, "MULTILINE", mrb_int_value(mrb, kMultiline));
  mrb_define_method(mrb, regexp, "initialize", Regexp_initialize, MRB_ARGS_ANY());
  mrb_define_method(mrb, regexp, "initialize_copy", Regexp_initialize_copy, MRB_ARGS_ANY());
  mrb_define_method(mrb, regexp, "match", Regexp_match, MRB_ARGS_ANY());
  mrb_define_method(mrb, regexp, "match?", Regexp_match_p, MRB_ARGS_ANY());
  mrb_define_method(mrb, regexp, "=~", Regexp_match_operator, MRB_ARGS_ANY());
  mrb_define_method(mrb, regexp, "===", Regexp_case_equal, MRB_ARGS_ANY());
  mrb_define_method(mrb, regexp, "source", Regexp_source, MRB_ARGS_ANY());
  mrb_define_method(mrb, regexp, "options", Regexp_options, MRB_ARGS_ANY());
  mrb_define_method(mrb, regexp, "to_s", Regexp_to_s, MRB_ARGS_ANY());
  mrb_define_method(mrb, regexp, "inspect", Regexp_inspect, MRB_ARGS_ANY());
  // escape and quote run the same function.
  mrb_define_class_method(mrb, regexp, "escape", Regexp_escape, MRB_ARGS_ANY());
  mrb_define_class_method(mrb, regexp, "quote", Regexp_escape, MRB_ARGS_ANY());
  mrb_define_class_method(mrb, regexp, "last_match", Regexp_last_match, MRB_ARGS_ANY());
  // Regexp literals are made at run time through Regexp.compile.
  mrb_define_alias(mrb, mrb_class_ptr(mrb_singleton_class(mrb, mrb_obj_value(regexp))), "compile",
                   "new");
}
