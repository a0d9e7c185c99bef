// Every text the program shows or raises (its Japanese messages, and the English RuntimeError
// texts of the interpreter extensions) must stand in the message table of docs/scripting.md, so
// that a game author can look up any box or error the program gives. The texts are read from
// the program's sources, outside the platform layer, whose few Japanese texts are font names
// and the console's own prompt.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SourceText {
  std::string where;  // "src/file.cpp:line"
  std::string text;   // as the program writes it, printf conversions turned into "…"
};

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Length of the printf conversion (%s, %-3d, %02X, %lld, ...) that starts at text[at], which is
// a '%'; 0 when none does.
size_t ConversionLength(const std::string& text, size_t at) {
  size_t i = at + 1;
  auto skip = [&](auto accepts) {
    while (i < text.size() && accepts(text[i])) ++i;
  };
  skip([](char c) { return std::strchr("-+ #0", c) != nullptr && c != '\0'; });
  skip([](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  if (i + 1 < text.size() && text[i] == '.' &&
      std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
    ++i;
    skip([](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  }
  auto letterAt = [&text](size_t j) {
    return j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]));
  };
  // A length modifier (ll, l, z, h) goes before the conversion letter; without one after it,
  // the modifier's own letter ends the conversion.
  for (const char* modifier : {"ll", "l", "z", "h"}) {
    const size_t length = std::strlen(modifier);
    if (text.compare(i, length, modifier) == 0 && letterAt(i + length)) return i + length + 1 - at;
  }
  return letterAt(i) ? i + 1 - at : 0;
}

// A conversion such as %s, %d or %02X stands for whatever the program fills in; the table
// writes "…" for it. Trailing line ends are not part of the message.
std::string Normalised(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
    } else if (text.compare(i, 2, "%%") == 0) {
      out += '%';
      ++i;
    } else if (size_t length = ConversionLength(text, i); length > 0) {
      out += "…";
      i += length - 1;
    } else {
      out += '%';
    }
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

char Unescaped(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    default:
      return c;
  }
}

bool HasNonAscii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return true;
  }
  return false;
}

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The code before a literal ends in a call that makes its first text argument a fatal error, a
// script error or a RuntimeError: "FatalError(", "ScriptError(" or "E_RUNTIME_ERROR,".
bool RaisesItsFirstArgument(std::string code) {
  auto trimmed = [&code] {
    while (!code.empty() && std::isspace(static_cast<unsigned char>(code.back()))) code.pop_back();
    return code.empty() ? '\0' : code.back();
  };
  auto endsWithWord = [&code](const std::string& word) {
    return code.ends_with(word) &&
           (code.size() == word.size() || !IsWordCharacter(code[code.size() - word.size() - 1]));
  };
  const char last = trimmed();
  if (last != ',' && last != '(') return false;
  code.pop_back();
  trimmed();
  return last == ',' ? code.ends_with("E_RUNTIME_ERROR")
                     : endsWithWord("FatalError") || endsWithWord("ScriptError");
}

// The string literals of one C++ source whose text is a message: those holding non-ASCII
// characters, and the formats of fatal and script errors and of RuntimeErrors raised by name,
// unless they are a bare conversion that passes on a text made elsewhere. Adjacent literals
// count as one.
void CollectMessages(const std::string& source, const std::string& name,
                     std::vector<SourceText>* out) {
  std::string literal;
  bool open = false;      // a literal was read and may still continue
  size_t codeBefore = 0;  // where the code before the open literal ends
  size_t literalLine = 0;
  auto close = [&] {
    if (!open) return;
    open = false;
    const size_t from = codeBefore > 64 ? codeBefore - 64 : 0;
    const std::string text = Normalised(literal);
    if (HasNonAscii(literal) ||
        (text != "…" && RaisesItsFirstArgument(source.substr(from, codeBefore - from)))) {
      out->push_back({name + ":" + std::to_string(literalLine), text});
    }
  };
  size_t line = 1;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\n') ++line;
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      i = source.find('\n', i) - 1;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      size_t end = source.find("*/", i + 2);
      for (size_t j = i; j < end; ++j) line += source[j] == '\n';
      i = end + 1;
    } else if (c == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(source[i - 1])))) {
      // A character literal (u'0' too); after a digit, a quote separates digits (1'000).
      for (++i; source[i] != '\''; ++i) i += source[i] == '\\';
    } else if (c == '"' && i > 0 && source[i - 1] == 'R') {
      // Raw literals hold the licence texts, never a message.
      close();
      std::string delimiter = ")";
      delimiter.append(source, i + 1, source.find('(', i) - i - 1).push_back('"');
      size_t end = source.find(delimiter, i);
      for (size_t j = i; j < end; ++j) line += source[j] == '\n';
      i = end + delimiter.size() - 1;
    } else if (c == '"') {
      if (!open) {
        size_t start = i;
        while (start > 0 && std::isalnum(static_cast<unsigned char>(source[start - 1]))) --start;
        codeBefore = start;
        literalLine = line;
        literal.clear();
        open = true;
      }
      for (++i; source[i] != '"'; ++i) {
        if (source[i] == '\\') {
          literal += Unescaped(source[++i]);
        } else {
          literal += source[i];
        }
      }
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      close();
    }
  }
  close();
}

std::vector<SourceText> ProgramMessages() {
  const fs::path root = fs::path(HALVRIN_SOURCE_DIR) / "src";
  std::vector<SourceText> messages;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const fs::path relative = fs::relative(entry.path(), root);
    if (*relative.begin() == "platform" || !entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    CollectMessages(ReadFile(entry.path()), "src/" + relative.string(), &messages);
  }
  return messages;
}

// The code spans of the table rows under the reference's "Messages" heading, each row's
// first one apart (the message itself; the others are examples).
struct Table {
  std::set<std::string> messages;
  std::set<std::string> examples;
};

Table MessageTable() {
  std::ifstream file(HALVRIN_SOURCE_DIR "/docs/scripting.md");
  Table table;
  std::string text;
  bool inSection = false;
  while (std::getline(file, text)) {
    if (text.starts_with("## ")) inSection = text == "## Messages";
    if (!inSection || !text.starts_with("| `")) continue;
    const std::string firstCell = text.substr(0, text.find(" |", 2));
    bool first = true;
    for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
      const size_t close = text.find('`', open + 1);
      if (close == std::string::npos) break;
      if (close == open + 1) {  // an empty span: the second backtick may open one
        open = close;
        continue;
      }
      const bool inFirstCell = open < firstCell.size();
      (first && inFirstCell ? table.messages : table.examples)
          .insert(text.substr(open + 1, close - open - 1));
      first = false;
      open = close + 1;
    }
  }
  return table;
}

TEST(MessageTable, ListsEveryMessageOfTheProgram) {
  const std::vector<SourceText> messages = ProgramMessages();
  ASSERT_FALSE(messages.empty());
  const Table table = MessageTable();
  for (const SourceText& message : messages) {
    EXPECT_TRUE(table.messages.contains(message.text))
        << message.where << ": \"" << message.text
        << "\" is not in the message table of docs/scripting.md";
  }
}

TEST(MessageTable, ListsOnlyMessagesTheProgramHas) {
  std::set<std::string> texts;
  for (const SourceText& message : ProgramMessages()) texts.insert(message.text);
  for (const std::string& listed : MessageTable().messages) {
    EXPECT_TRUE(texts.contains(listed))
        << "docs/scripting.md lists \"" << listed << "\", which the program no longer has";
  }
}

// The lexer must see through what the program's sources use around their messages.
TEST(MessageTable, ReadsMessagesAsTheCompilerDoes) {
  const std::string source =
      "// \"コメント\" is no message\n"
      "/* neither is \"これ\" */\n"
      "char quote = '\"'; char16_t digit = u'0'; int n = 1'000;\n"
      "FatalError(\"ファイル\\\"%s\\\"が\" \"ありません。\\n\", name);\n"
      "MessageBoxW(window, text, u\"エラー\", 0);\n"
      "mrb_raisef(mrb, E_RUNTIME_ERROR, \"parse error: %d%%\", n);\n"
      "mrb_raise(mrb, E_TYPE_ERROR, \"not a Font\");\n"
      "ScriptError(\"%s\", made); FatalError(\"no %s\", what);\n"
      "const char kText[] = R\"x(\"ライセンス\" isn't one)x\";\n"
      "ScriptError(\"最後\");\n";
  std::vector<SourceText> found;
  CollectMessages(source, "x.cpp", &found);
  ASSERT_EQ(found.size(), 5u);
  EXPECT_EQ(found[0].text, "ファイル\"…\"がありません。");
  EXPECT_EQ(found[0].where, "x.cpp:4");
  EXPECT_EQ(found[1].text, "エラー");
  EXPECT_EQ(found[2].text, "parse error: …%");
  EXPECT_EQ(found[3].text, "no …");
  EXPECT_EQ(found[4].text, "最後");
  EXPECT_EQ(found[4].where, "x.cpp:10");
}

}  // namespace
