// Copies a C++ source file, writing every non-ASCII character of its plain (unprefixed) string and
// character literals as the octal escapes of its CP932 bytes. The program's own messages are
// CP932 bytes; GCC makes them so with -fexec-charset=CP932, which clang does not offer, so a clang
// build compiles these copies instead. Comments and u8/u/U/L literals are copied as they are.
// Usage: cp932_literals SOURCE OUTPUT
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Converter {
 public:
  Converter(const std::string& text, const std::string& path) : in_(text), path_(path) {
    cd_ = iconv_open("CP932", "UTF-8");
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no UTF-8 to CP932 iconv");
  }
  ~Converter() { iconv_close(cd_); }

  std::string Run() {
    // Diagnostics and __FILE__ keep naming the original file.
    out_ = "#line 1 \"" + path_ + "\"\n";
    while (pos_ < in_.size()) Step();
    return out_;
  }

 private:
  void Step() {
    char c = in_[pos_];
    if (in_.compare(pos_, 2, "//") == 0) return CopyUntil("\n", false);
    if (in_.compare(pos_, 2, "/*") == 0) return CopyUntil("*/", true);
    if (IsDigit(c)) return CopyNumber();
    if (IsIdentifierChar(c)) return Identifier();
    if (c == '"' || c == '\'') return Literal(c, true);
    Copy(1);
  }

  void Copy(size_t count) {
    out_.append(in_, pos_, count);
    pos_ += count;
  }

  void CopyUntil(const std::string& end, bool include_end) {
    size_t found = in_.find(end, pos_ + 2);
    size_t stop = found == std::string::npos ? in_.size() : found + (include_end ? end.size() : 0);
    Copy(stop - pos_);
  }

  // A number may hold ' as a digit separator, which must not start a character literal.
  void CopyNumber() {
    size_t end = pos_;
    while (end < in_.size() &&
           (IsIdentifierChar(in_[end]) || in_[end] == '.' ||
            (in_[end] == '\'' && end + 1 < in_.size() && IsIdentifierChar(in_[end + 1])))) {
      ++end;
    }
    Copy(end - pos_);
  }

  // A word, or the encoding prefix of the literal that follows it.
  void Identifier() {
    size_t end = pos_;
    while (end < in_.size() && IsIdentifierChar(in_[end])) ++end;
    std::string word = in_.substr(pos_, end - pos_);
    char next = end < in_.size() ? in_[end] : '\0';
    bool raw = !word.empty() && word.back() == 'R';
    std::string encoding = raw ? word.substr(0, word.size() - 1) : word;
    bool prefix = encoding.empty() || encoding == "u8" || encoding == "u" || encoding == "U" ||
                  encoding == "L";
    if (!prefix || !(next == '"' || (next == '\'' && !raw))) return Copy(end - pos_);
    Copy(end - pos_);
    if (raw) return RawString(encoding.empty());
    Literal(next, encoding.empty());
  }

  // A quoted literal from its opening quote; escapes are copied as they are.
  void Literal(char quote, bool convert) {
    Copy(1);
    while (pos_ < in_.size() && in_[pos_] != quote && in_[pos_] != '\n') {
      if (in_[pos_] == '\\') {
        Copy(pos_ + 1 < in_.size() ? 2 : 1);
      } else if (convert && static_cast<unsigned char>(in_[pos_]) >= 0x80) {
        out_ += OctalCp932(TakeNonAscii());
      } else {
        Copy(1);
      }
    }
    if (pos_ < in_.size()) Copy(1);
  }

  // R"delim(...)delim"; escapes mean nothing inside, so converted text goes into a plain literal
  // placed between two parts of the raw one.
  void RawString(bool convert) {
    size_t open = in_.find('(', pos_);
    if (open == std::string::npos) throw Error("raw string without (");
    std::string delimiter = in_.substr(pos_ + 1, open - pos_ - 1);
    std::string close = ")" + delimiter + "\"";
    size_t end = in_.find(close, open);
    if (end == std::string::npos) throw Error("unterminated raw string");
    end += close.size();
    Copy(open + 1 - pos_);
    while (pos_ < end) {
      if (convert && static_cast<unsigned char>(in_[pos_]) >= 0x80) {
        out_ += close + " \"" + OctalCp932(TakeNonAscii()) + "\" R\"" + delimiter + "(";
      } else {
        Copy(1);
      }
    }
  }

  std::string TakeNonAscii() {
    size_t end = pos_;
    while (end < in_.size() && static_cast<unsigned char>(in_[end]) >= 0x80) ++end;
    std::string text = in_.substr(pos_, end - pos_);
    pos_ = end;
    return text;
  }

  // Three octal digits each, so that a following digit can never extend an escape.
  std::string OctalCp932(const std::string& utf8) {
    std::string converted(utf8.size() * 2, '\0');
    char* from = const_cast<char*>(utf8.data());
    size_t from_left = utf8.size();
    char* to = converted.data();
    size_t to_left = converted.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &from, &from_left, &to, &to_left) == static_cast<size_t>(-1)) {
      throw Error("\"" + utf8 + "\" has no CP932 form");
    }
    converted.resize(converted.size() - to_left);
    std::string octal;
    for (unsigned char byte : converted) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      octal += escape;
    }
    return octal;
  }

  std::runtime_error Error(const std::string& what) const {
    size_t line = 1;
    for (size_t i = 0; i < pos_ && i < in_.size(); ++i) line += in_[i] == '\n';
    return std::runtime_error(path_ + ":" + std::to_string(line) + ": " + what);
  }

  const std::string& in_;
  const std::string path_;
  std::string out_;
  size_t pos_ = 0;
  iconv_t cd_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cp932_literals SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream source(argv[1], std::ios::binary);
  if (!source) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::ostringstream text;
  text << source.rdbuf();
  try {
    std::string converted = Converter(text.str(), argv[1]).Run();
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << converted;
    if (!output.flush()) throw std::runtime_error(std::string(argv[2]) + ": cannot write");
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
