/*
 * Answers each lookup by reading the whole file again, with nothing cached. ReadFile loads the
 * bytes, FindValue scans the lines once for the section and key, and the two exported readers turn
 * the result into an int or a copied string, or fall back to the caller's default.
 */
#include "platform/win32/profile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/files.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Only ASCII A to Z are folded; any other byte, such as part of a CP932 character, must match
  // exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view Unquote(std::string_view value) {
  // Both ends must carry the same quote: 'abc' gives abc, while "abc' and a lone quote stay as
  // they are.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<std::string> ReadFile(LPCSTR fileName) {
  if (!fileName) return std::nullopt;
  FILE* file = FileOpen(fileName, "rb");
  if (!file) return std::nullopt;
  std::string text;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  std::fclose(file);
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

// The value of the first matching key in the first matching section.
std::optional<std::string> FindValue(LPCSTR appName, LPCSTR keyName, LPCSTR fileName) {
  if (!appName || !keyName) return std::nullopt;
  const std::optional<std::string> text = ReadFile(fileName);
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  bool inSection = false, sectionSeen = false;
  while (!rest.empty()) {
    // The last line may have no '\n'; find then gives npos and min takes the rest of the text.
    const size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = Trim(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // Once the wanted section has been entered, the next header ends the search, so a key that
      // appears only in a later section of the same name is never found.
      if (sectionSeen) return std::nullopt;
      // The name runs to the first ']'. Without one, find gives npos, npos - 1 wraps, and substr
      // takes the rest of the line, so "[Main" still names Main.
      const std::string_view name = line.substr(1, line.find(']') - 1);
      inSection = sectionSeen = EqualIgnoringCase(Trim(name), appName);
      continue;
    }
    // The first '=' splits key from value, so "a=b=c" gives key a and value b=c.
    const size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    if (EqualIgnoringCase(Trim(line.substr(0, equals)), keyName)) {
      return std::string(Unquote(Trim(line.substr(equals + 1))));
    }
  }
  return std::nullopt;
}

DWORD CopyOut(std::string_view value, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  // Room is kept for the NUL: "hello" copied with size 4 writes "hel" and returns 3.
  const DWORD count = static_cast<DWORD>(std::min<size_t>(value.size(), size - 1));
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return count;
}

int ParseInt(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Capping at INT_MAX + 1 keeps value * 10 from overflowing and lets "-2147483648" come out
    // exact; "99999999999" saturates to INT_MAX.
    value = std::min(value * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, int defaultValue, LPCSTR fileName) {
  const std::optional<std::string> value = FindValue(appName, keyName, fileName);
  // A present value with no digits, such as "abc", gives 0 rather than the default; a negative
  // result wraps through UINT, so -1 becomes 4294967295.
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  return static_cast<UINT>(ParseInt(*value));
}

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue,
                               LPSTR returnedString, DWORD size, LPCSTR fileName) {
  // A value that is found wins even when it is empty: "" is copied and 0 is returned.
  if (const std::optional<std::string> value = FindValue(appName, keyName, fileName)) {
    return CopyOut(*value, returnedString, size);
  }
  // Only spaces are stripped from the end of the default, not tabs.
  std::string_view fallback = defaultValue ? defaultValue : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  return CopyOut(fallback, returnedString, size);
}
