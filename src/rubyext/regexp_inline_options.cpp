#include "rubyext/regexp_inline_options.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Walks a pattern the way PCRE2 reads it, just far enough to tell an option group from the same
// characters inside a character class, after a backslash, in a \Q...\E quote or in a comment.
class InlineOptionRewriter {
 public:
  InlineOptionRewriter(char* pattern, size_t length, bool extended)
      : p_(pattern), end_(pattern + length), extended_{extended} {}

  void Run() {
    while (p_ < end_) {
      switch (*p_) {
        case '\\':
          SkipEscape();
          break;
        case '[':
          SkipClass();
          break;
        case '#':
          if (extended_.back()) {
            SkipComment();
          } else {
            ++p_;
          }
          break;
        case '(':
          OpenGroup();
          break;
        case ')':
          if (extended_.size() > 1) extended_.pop_back();
          ++p_;
          break;
        default:
          ++p_;
      }
    }
  }

 private:
  char* p_;
  char* end_;
  std::vector<bool> extended_;  // whether x is on, for each group open around p_

  bool At(size_t ahead, char c) const {
    return static_cast<size_t>(end_ - p_) > ahead && p_[ahead] == c;
  }

  void Advance(size_t count) { p_ += std::min(count, static_cast<size_t>(end_ - p_)); }

  // A backslash and what it escapes; \Q quotes everything up to \E, \c takes one more character.
  void SkipEscape() {
    if (At(1, 'Q')) {
      Advance(2);
      while (p_ < end_ && !(At(0, '\\') && At(1, 'E'))) ++p_;
      Advance(2);
    } else {
      Advance(At(1, 'c') ? 3 : 2);
    }
  }

  // From [ to the ] that closes it: a ] first in the class is a member, and [:alpha:] (or [.x.],
  // [=x=]) is a whole item.
  void SkipClass() {
    ++p_;
    if (At(0, '^')) ++p_;
    if (At(0, ']')) ++p_;
    while (p_ < end_ && *p_ != ']') {
      if (*p_ == '\\') {
        SkipEscape();
      } else if (!(*p_ == '[' && SkipPosixClass())) {
        ++p_;
      }
    }
    Advance(1);
  }

  bool SkipPosixClass() {
    if (end_ - p_ < 2 || p_[1] == '\0' || std::strchr(":.=", p_[1]) == nullptr) return false;
    char terminator = p_[1];
    for (char* q = p_ + 2; end_ - q >= 2; ++q) {
      if (*q == '\\' && (q[1] == ']' || q[1] == '\\')) {
        ++q;
      } else if ((*q == '[' && q[1] == terminator) || *q == ']') {
        return false;
      } else if (*q == terminator && q[1] == ']') {
        p_ = q + 2;
        return true;
      }
    }
    return false;
  }

  void SkipComment() {
    while (p_ < end_ && *p_ != '\n') ++p_;
  }

  void OpenGroup() {
    if (At(1, '?') && At(2, '#')) {  // (?#...) ends at the first )
      while (p_ < end_ && *p_ != ')') ++p_;
      Advance(1);
      return;
    }
    if (At(1, '?') && RewriteOptions()) return;
    extended_.push_back(extended_.back());
    ++p_;
  }

  // "(?letters)" changes the options of the rest of its group, "(?letters:" opens a group with
  // them. Ruby's m is PCRE2's s; x is followed to know where comments are.
  bool RewriteOptions() {
    char* letters = p_ + 2;
    char* q = letters;
    while (q < end_ && *q != '\0' && std::strchr("imnsxJU^-", *q) != nullptr) ++q;
    if (q == end_ || (*q != ')' && *q != ':')) return false;
    bool extended = extended_.back();
    bool turning_on = true;
    for (char* letter = letters; letter < q; ++letter) {
      switch (*letter) {
        case 'm':
          *letter = 's';
          break;
        case 'x':
          extended = turning_on;
          break;
        case '^':
          extended = false;
          break;
        case '-':
          turning_on = false;
          break;
      }
    }
    if (*q == ':') {
      extended_.push_back(extended);
    } else {
      extended_.back() = extended;
    }
    p_ = q + 1;
    return true;
  }
};

}  // namespace

void RubyInlineOptionsToPcre(char* pattern, size_t length, bool extended) {
  InlineOptionRewriter(pattern, length, extended).Run();
}
