// File names in messages: UTF-8 names are put in the system code page, other bytes kept.
#include "host/message_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(MessageNameTest, Utf8NamesAreConvertedOtherBytesKept) {
  struct Case {
    std::string name;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{
           {"img.png", "img.png"},
           {"dir\\a b.jpg", "dir\\a b.jpg"},
           {"画像.jpg", "\x89\xE6\x91\x9C.jpg"},
           {"\x89\xE6\x91\x9C.jpg", "\x89\xE6\x91\x9C.jpg"},  // already code-page bytes
           {"\xFF\xFE.png", "\xFF\xFE.png"},
       }) {
    EXPECT_EQ(std::string(FileNameForMessage(c.name.c_str()).text), c.shown) << c.name;
  }
}

TEST(MessageNameTest, OnlyWellFormedUtf8IsValid) {
  struct Case {
    std::string text;
    bool valid;
  };
  for (const Case& c : std::vector<Case>{
           {"", true},
           {"abc", true},
           {"画像", true},
           {"\xF0\x9F\x8E\xAE", true},   // U+1F3AE
           {"\xC0\xAF", false},          // overlong
           {"\xED\xA0\x80", false},      // surrogate
           {"\xF4\x90\x80\x80", false},  // past U+10FFFF
           {"\xE7\x94", false},          // cut short
           {"\x80", false},
       }) {
    EXPECT_EQ(IsValidUtf8(c.text.data(), c.text.size()), c.valid) << c.text;
  }
}

}  // namespace
