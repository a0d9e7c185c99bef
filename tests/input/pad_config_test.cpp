/*
 * Tests LoadPadConfig, which reads pad.ini from gExeDir into gKeyboardPad and gKeyMap, clears the
 * pad and mouse values and probes which pads are connected. The fixture points gExeDir at a
 * temporary folder. Fatal errors are checked in a child process that writes its message box as a
 * JSON line to the file named by HALVRIN_MSGBOX_LOG. FatalMessage returns the text of the first
 * line of that file.
 */
#include "input/pad_config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "fake_input_backend.h"
#include "host/app_paths.h"
#include "platform/win32/main_thread.h"
#include "support/temp_dir.h"

namespace {

class PadConfigTest : public FakeInputTest {
 protected:
  void SetUp() override {
    FakeInputTest::SetUp();
    // The old folder is kept as a string and written back with snprintf in TearDown.
    savedExeDir_ = gExeDir;
    std::snprintf(gExeDir, sizeof gExeDir, "%s/", dir_.Path().c_str());
  }
  void TearDown() override {
    std::snprintf(gExeDir, sizeof gExeDir, "%s", savedExeDir_.c_str());
    FakeInputTest::TearDown();
  }

  void WriteIni(const std::optional<std::string>& text) {
    // The old file is removed first so an earlier row's pad.ini cannot linger, and nullopt leaves
    // no file at all.
    std::filesystem::remove(dir_.Path() + "/pad.ini");
    if (text) dir_.Write("pad.ini", *text);
  }
  // The text of the message box of the fatal error that LoadPadConfig ends the process with.
  std::string FatalMessage() {
    const std::string log = dir_.Path() + "/msgbox.log";
    std::filesystem::remove(log);
    EXPECT_EXIT(
        {
          MarkMainThread();  // the forked child is the one to show the box
          setenv("HALVRIN_MSGBOX_LOG", log.c_str(), 1);
          LoadPadConfig();
        },
        ::testing::ExitedWithCode(255), "");
    // The child's output is not captured, so the message is read from the log file the child wrote
    // before exiting.
    const std::string written = dir_.Read("msgbox.log");
    const std::string line = written.substr(0, written.find('\n'));
    const nlohmann::json box = nlohmann::json::parse(line, nullptr, false);
    EXPECT_EQ(box.value("caption", ""), "エラー");
    return box.value("text", "");
  }

  TempDir dir_;
  std::string savedExeDir_;
};

TEST_F(PadConfigTest, ValidFilesMapSlots) {
  struct Row {
    std::optional<std::string> file;
    int32_t padno;
    std::map<int, int32_t> map;  // the slots mapped; every other slot is 0
  };
  // A missing or empty file leaves pad 0 and no mappings. Section and key names ignore case, and
  // spaces and quotes around a value are stripped. Empty values, ";" lines and other sections are
  // skipped. For a repeated key the first value is kept. PADNO is stored even when out of pad
  // range, and 4294967296 is clamped to 2147483647.
  const Row rows[] = {
      {std::nullopt, 0, {}},
      {"", 0, {}},
      {"[KEYLIST]\nPADNO=2\nWASD=LX\nCURSOR=DX\nTENKEY=RX\nHJKL=LY\nUHJK=VX\n",
       2,
       {{1, kInputLX}, {2, kInputDX}, {3, kInputRX}, {4, kInputLY}, {5, kInputVX}}},
      {"[keylist]\npadno=1\nz=A\nx=B\nc=X\nv=Y\nspace=L1\nenter=R1\nesc=L2\nlshift=R2\n"
       "rshift=L3\n0=R3\n1=START\n9=BACK\nF1=LX\nF12=VY\n",
       1,
       {{6, kInputA},
        {7, kInputB},
        {8, kInputX},
        {9, kInputY},
        {10, kInputL1},
        {11, kInputR1},
        {12, kInputL2},
        {13, kInputR2},
        {14, kInputL3},
        {24, kInputR3},
        {15, kInputStart},
        {23, kInputBack},
        {25, kInputLX},
        {36, kInputVY}}},
      {"; a comment\n[KEYLIST]\n  Z = \"A\"  \nX=\nC=  \n;V=nonsense\n", 0, {{6, kInputA}}},
      {"[OTHER]\nZ=nonsense\n[KEYLIST]\nZ=B\nZ=nonsense\n", 0, {{6, kInputB}}},
      {"[KEYLIST]\nPADNO=4\n", 4, {}},
      {"[KEYLIST]\nPADNO=-1\n", -1, {}},
      {"[KEYLIST]\nPADNO=4294967296\n", 2147483647, {}},
  };
  for (const Row& row : rows) {
    WriteIni(row.file);
    LoadPadConfig();
    const std::string label = row.file.value_or("(no file)");
    EXPECT_EQ(gKeyboardPad, row.padno) << label;
    for (int slot = 0; slot < kKeySlotCount; ++slot) {
      const auto found = row.map.find(slot);
      EXPECT_EQ(gKeyMap[slot], found == row.map.end() ? 0 : found->second) << label << slot;
    }
  }
}

// The lower-case name pad.ini must still find "PAD.INI".
TEST_F(PadConfigTest, FileNameIgnoresCaseAsOnWindows) {
  dir_.Write("PAD.INI", "[KEYLIST]\nZ=A\n");
  LoadPadConfig();
  EXPECT_EQ(gKeyMap[6], kInputA);
}

// Stale pad and mouse values must be zeroed, and gPadConnected must follow the backend's attached
// flags.
TEST_F(PadConfigTest, ClearsInputValuesAndProbesPads) {
  gPads[1].value[kInputA] = kButtonHeld;
  gMouse.value[kMouseX] = 5;
  io.attached = {true, false, false, true};
  WriteIni(std::nullopt);
  LoadPadConfig();
  EXPECT_EQ(gPads[1].value[kInputA], 0);
  EXPECT_EQ(gMouse.value[kMouseX], 0);
  EXPECT_TRUE(gPadConnected[0]);
  EXPECT_FALSE(gPadConnected[1]);
  EXPECT_FALSE(gPadConnected[2]);
  EXPECT_TRUE(gPadConnected[3]);
}

TEST_F(PadConfigTest, ANameThatIsNoInputIsFatalNamingTheFirstInReadOrder) {
  struct Row {
    std::string file;
    std::string shown;
  };
  // Value names are case-sensitive ("lx" fails). The error names the first bad value in the
  // loader's fixed key order, not in file order. The value is shown literally, including its
  // quoted trailing space and printf signs, with control bytes written as \x and two upper-case
  // hex digits.
  const Row rows[] = {
      {"[KEYLIST]\nWASD=lx\n", "lx"},
      {"[KEYLIST]\n1=bad1\n0=bad0\nZ=A\n", "bad0"},  // "0" is read before "1"
      {"[KEYLIST]\nF12=last\nWASD=first\n", "first"},
      {"[KEYLIST]\nZ=\"A \"\n", "A "},
      {"[KEYLIST]\nZ=50%s%n\n", "50%s%n"},
      {"[KEYLIST]\nZ=a\x1b[2Jb\x7f\n", "a\\x1B[2Jb\\x7F"},
  };
  for (const Row& row : rows) {
    WriteIni(row.file);
    EXPECT_EQ(FatalMessage(), "pad.iniの記述に誤りがあります。:" + row.shown) << row.file;
  }
}

}  // namespace
