// The licence notices, the console banner that shows them, and the notices page.
#include "services/license_notices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "ansi_text.h"
#include "host/app_paths.h"
#include "services/console.h"
#include "services/license_page.h"
#include "support/file_lines.h"
#include "support/temp_dir.h"

namespace {

// kSeparator is the 75-dash line between notice blocks; kRule is the 39-dash line that frames the
// banner titles.
const std::string kSeparator = std::string(75, '-') + "\n";
const std::string kRule = std::string(39, '-') + "\n";

// What a writer puts into a stream.
std::string Written(void (*write)(FILE*)) {
  // The writer takes only a FILE*, so it writes into a temporary file, which is flushed and
  // rewound before being read back byte by byte.
  FILE* file = std::tmpfile();
  write(file);
  std::fflush(file);
  std::rewind(file);
  std::string bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(file);
  return bytes;
}

TEST(LicenseNotices, WrittenPieceByPieceAsTheWholeText) {
  EXPECT_EQ(Written(WriteLicenseNotices), LicenseNoticesText());
}

// The text must start with the mruby notice and end with the JPEG acknowledgement. The separator
// check starts one byte later because the acknowledgement's leading newline is the one that ends
// the separator line.
TEST(LicenseNotices, BlocksStandBetweenSeparatorsAndEndWithTheJpegAcknowledgement) {
  std::string text = LicenseNoticesText();
  EXPECT_EQ(text.rfind("mruby is used by this software.\n\n", 0), 0u);
  const std::string jpeg =
      "\nThis software is based in part on the work of the Independent JPEG Group.\n";
  ASSERT_GE(text.size(), jpeg.size());
  EXPECT_EQ(text.substr(text.size() - jpeg.size()), jpeg);
  EXPECT_EQ(text.substr(text.size() - jpeg.size() - kSeparator.size() + 1, kSeparator.size()),
            kSeparator);
  // Each of these blocks must follow a separator directly.
  for (const char* first :
       {"libpng is used by this software.\n", "zlib is used by this software.\n",
        "Ogg Vorbis is used by this software.\n\n",
        "JSON for Modern C++ is used by this software.\n\n",
        "PCRE2 is used by this software.\n\n"}) {
    EXPECT_NE(text.find(kSeparator + first), std::string::npos) << first;
  }
}

// The notices page places this text inside <pre> as it is, which is why no line may contain <, >
// or &.
TEST(LicenseNotices, LinesArePrintableAsciiOfAtMost75CharactersWithNothingToEscape) {
  std::istringstream lines(LicenseNoticesText());
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 75u) << line;
    for (unsigned char c : line) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
      EXPECT_EQ(std::strchr("<>&", c), nullptr) << line;
    }
  }
}

TEST(ConsoleBanner, TheNoticesComeFirstOnlyWhenAsked) {
  // The banner is rule, title in the system code page, rule, blank line. When the notices are
  // asked for, a block with its own title, the notices and a blank line comes before it.
  std::string console = kRule + Ansi("-- Halvrin コンソール\n") + kRule + "\n";
  EXPECT_EQ(Written([](FILE* f) { WriteConsoleBanner(f, false); }), console);
  EXPECT_EQ(
      Written([](FILE* f) { WriteConsoleBanner(f, true); }),
      kRule + Ansi("-- Halvrin 外部ライセンス\n") + kRule + LicenseNoticesText() + "\n" + console);
}

TEST(LicensePage, HoldsTheNoticesWithCarriageReturnLineEnds) {
  std::string page = LicensePageBytes();
  const std::string head = "<HTML><HEAD><TITLE>License</TITLE></HEAD><BODY><H1>License</H1><pre>";
  const std::string tail = "</pre></BODY></HTML>";
  ASSERT_EQ(page.rfind(head, 0), 0u);
  ASSERT_EQ(page.substr(page.size() - tail.size()), tail);
  std::string notices = page.substr(head.size(), page.size() - head.size() - tail.size());
  std::string unix;
  // Every \r must be followed by \n, and every \n must be preceded by \r; dropping the \r bytes
  // must give the notices text back exactly.
  for (size_t i = 0; i < notices.size(); ++i) {
    if (notices[i] == '\r') {
      EXPECT_EQ(notices[i + 1], '\n');
      continue;
    }
    EXPECT_TRUE(notices[i] != '\n' || (i > 0 && notices[i - 1] == '\r'));
    unix += notices[i];
  }
  EXPECT_EQ(unix, LicenseNoticesText());
}

class ShownPage : public ::testing::Test {
 protected:
  // A fake xdg-open placed first on PATH appends its argument to the file "opened", and gTempDir
  // points at the test folder, ending in a slash. TearDown restores PATH and the whole gTempDir
  // array.
  void SetUp() override {
    folder.Write("bin/xdg-open",
                 "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/../opened\"\n");
    std::string opener = folder.Path() + "/bin/xdg-open";
    ASSERT_EQ(chmod(opener.c_str(), 0700), 0);
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder.Path() + "/bin:" + savedPath).c_str(), 1);
    std::memcpy(savedTempDir, gTempDir, sizeof savedTempDir);
    std::snprintf(gTempDir, sizeof gTempDir, "%s/", folder.Path().c_str());
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    std::memcpy(gTempDir, savedTempDir, sizeof savedTempDir);
  }
  TempDir folder;
  std::string savedPath;
  char savedTempDir[sizeof gTempDir];
};

// The first call writes the page. The second finds it already present and leaves its content, yet
// opens it again, so "opened" gets the path twice. No ".part" file is left behind.
TEST_F(ShownPage, IsWrittenOnceAndOpenedEveryTime) {
  std::string path = folder.Path() + "/halvrin_license.html";
  ShowLicensePage();
  EXPECT_EQ(folder.Read("halvrin_license.html"), LicensePageBytes());
  folder.Write("halvrin_license.html", "kept from before");
  ShowLicensePage();
  EXPECT_EQ(WaitForLines(folder, "opened", 2), path + "\n" + path + "\n");
  EXPECT_EQ(folder.Read("halvrin_license.html"), "kept from before");
  EXPECT_FALSE(folder.Exists("halvrin_license.html.part"));
}

// Two temporary folders are refused: one whose path is MAX_FULL_PATH - 7 bytes long, leaving no
// room for the page name, and an empty one. The current folder is moved into the test folder so
// that a page written by a relative path would show up there.
TEST_F(ShownPage, WithoutARoomyTemporaryFolderThePageIsNeitherWrittenNorOpened) {
  std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // the boxes answer at once
  setenv("HALVRIN_MSGBOX_LOG", (folder.Path() + "/boxes").c_str(), 1);
  std::string deep = folder.Path() + "/";
  deep += std::string(MAX_FULL_PATH - 8 - deep.size(), 'd') + "/";
  for (const std::string& dir : {deep, std::string()}) {
    std::snprintf(gTempDir, sizeof gTempDir, "%s", dir.c_str());
    char path[MAX_FULL_PATH];
    EXPECT_FALSE(LicensePagePath(path, sizeof path)) << dir.size();
    ShowLicensePage();
  }
  std::filesystem::current_path(cwd);
  unsetenv("HALVRIN_MSGBOX_LOG");
  std::string box = "ライセンス情報のページを書き込む一時フォルダがありません。";
  std::string boxes = folder.Read("boxes");
  // find and rfind differ only when the text appears at least twice, once for each refused folder.
  EXPECT_NE(boxes.find(box), boxes.rfind(box)) << boxes;  // one box for each
  EXPECT_FALSE(folder.Exists("opened"));
  EXPECT_FALSE(folder.Exists("halvrin_license.html"));  // never in the current folder
}

}  // namespace
