// JSON.parse over nlohmann-json. The text is parsed completely into a C++ document before any
// Ruby object is made; the conversion runs under mrb_protect_error so that the document is
// destroyed before an error (ours or an allocation failure) is raised into the script.
#include "rubyext/json.h"

#include <mruby/array.h>
#include <mruby/error.h>
#include <mruby/hash.h>
#include <mruby/string.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Document = nlohmann::ordered_json;

// Builds the document from the parser's events; stops the parse at the first error or when the
// nesting gets deeper than kMaxJsonDepth. Objects keep their members in text order, as Ruby's
// Hash does.
class DocumentBuilder {
 public:
  Document root;
  std::string error;
  std::size_t error_offset = 0;  // of the byte at which the parse failed

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(Document::number_integer_t value) { return Add(value); }
  bool number_unsigned(Document::number_unsigned_t value) { return Add(value); }
  bool number_float(Document::number_float_t value, const std::string&) { return Add(value); }
  bool string(std::string& value) { return Add(std::move(value)); }
  bool binary(Document::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Document::object()); }
  bool key(std::string& name) {
    key_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Document::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) {
    error_offset = position > 0 ? position - 1 : 0;
    // The library's message names the line, column and what was found there.
    std::string message = ex.what();
    auto tag_end = message.find("] ");
    error = tag_end == std::string::npos ? message : message.substr(tag_end + 2);
    return false;
  }

 private:
  std::vector<Document*> open_;  // containers being filled, innermost last
  std::string key_;

  Document* Place(Document&& value) {
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    Document& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Document& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Add(Document&& value) {
    Place(std::move(value));
    return true;
  }
  bool Open(Document&& container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      error = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }
};

struct ParseJob {
  const char* text;
  mrb_int length;
  DocumentBuilder builder;
};

mrb_value ToRuby(mrb_state* mrb, const Document& node) {
  switch (node.type()) {
    case Document::value_t::null:
      return mrb_nil_value();
    case Document::value_t::boolean:
      return mrb_bool_value(node.get<bool>());
    case Document::value_t::number_integer:
      return mrb_int_value(mrb, node.get<Document::number_integer_t>());
    case Document::value_t::number_unsigned: {
      auto value = node.get<Document::number_unsigned_t>();
      if (value > static_cast<Document::number_unsigned_t>(MRB_INT_MAX)) {
        return mrb_float_value(mrb, static_cast<mrb_float>(value));
      }
      return mrb_int_value(mrb, static_cast<mrb_int>(value));
    }
    case Document::value_t::number_float:
      return mrb_float_value(mrb, node.get<Document::number_float_t>());
    case Document::value_t::string: {
      const auto& text = node.get_ref<const Document::string_t&>();
      return mrb_str_new(mrb, text.data(), static_cast<mrb_int>(text.size()));
    }
    case Document::value_t::array: {
      const auto& items = node.get_ref<const Document::array_t&>();
      mrb_value array = mrb_ary_new_capa(mrb, static_cast<mrb_int>(items.size()));
      int arena = mrb_gc_arena_save(mrb);
      for (const Document& item : items) {
        mrb_ary_push(mrb, array, ToRuby(mrb, item));
        mrb_gc_arena_restore(mrb, arena);
      }
      return array;
    }
    case Document::value_t::object: {
      const auto& members = node.get_ref<const Document::object_t&>();
      mrb_value hash = mrb_hash_new_capa(mrb, static_cast<mrb_int>(members.size()));
      int arena = mrb_gc_arena_save(mrb);
      for (const auto& member : members) {
        mrb_value key = mrb_str_new(mrb, member.first.data(), member.first.size());
        mrb_hash_set(mrb, hash, key, ToRuby(mrb, member.second));
        mrb_gc_arena_restore(mrb, arena);
      }
      return hash;
    }
    default:
      return mrb_nil_value();
  }
}

bool ParseDocument(ParseJob& job) {
  try {
    return Document::sax_parse(job.text, job.text + job.length, &job.builder);
  } catch (const std::exception& ex) {
    job.builder.error = ex.what();
    return false;
  }
}

// The library ends its input at a NUL byte (as it would a C string), which would accept the
// text before it. A NUL is never JSON text, so the first one is an error of its own, unless the
// text was already wrong before it.
bool RefuseNul(ParseJob& job, bool parsed) {
  const auto* nul = static_cast<const char*>(std::memchr(job.text, '\0', job.length));
  if (nul == nullptr) return parsed;
  std::size_t offset = nul - job.text;
  if (!parsed && job.builder.error_offset < offset) return false;
  const char* line_start = job.text;
  int line = 1;
  for (const char* p = job.text; p < nul; ++p) {
    if (*p == '\n') {
      ++line;
      line_start = p + 1;
    }
  }
  job.builder.error = "parse error at line " + std::to_string(line) + ", column " +
                      std::to_string(nul - line_start + 1) + ": NUL byte (U+0000) in the text";
  return false;
}

mrb_value ParseAndConvert(mrb_state* mrb, void* userdata) {
  auto& job = *static_cast<ParseJob*>(userdata);
  if (!RefuseNul(job, ParseDocument(job))) {
    mrb_raisef(mrb, E_RUNTIME_ERROR, "JSON parse error: %s", job.builder.error.c_str());
  }
  return ToRuby(mrb, job.builder.root);
}

}  // namespace

// Hash, Array, String, Integer (Float beyond the Integer range), Float, true, false or nil.
mrb_value JSON_parse(mrb_state* mrb, mrb_value) {
  const char* text;
  mrb_int length;
  mrb_get_args(mrb, "s", &text, &length);
  mrb_bool failed = false;
  mrb_value result;
  {
    ParseJob job{text, length, {}};
    result = mrb_protect_error(mrb, ParseAndConvert, &job, &failed);
  }
  if (failed) mrb_exc_raise(mrb, result);
  return result;
}
