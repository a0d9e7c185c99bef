// Message boxes on a real X server that has no core fonts but its own "fixed": each box shows
// its text drawn by the program's own fonts, Japanese included, and the keyboard, the mouse
// and the close button answer it. Screenshots are saved beside the test executable
// (message_box_*.png). Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/box_on_screen.h"
#include "platform/win32/codepage.h"
#include "platform/win32/font_face.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/msgbox_draw.h"
#include "support/game_folder.h"
#include "support/wait_until.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

namespace {

// The Shift-JIS form of the text with each double-byte character as its two JIS X 0208
// bytes, read as ASCII: what a box drawn with fonts that lack Japanese shows.
std::string JisBytesAsAscii(const std::string& text) {
  std::u16string wide(text.size() + 1, u'\0');
  int units =
      MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  std::string sjis(static_cast<size_t>(units) * 2, '\0');
  int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, sjis.data(),
                                  static_cast<int>(sjis.size()), nullptr, nullptr);
  sjis.resize(bytes > 0 ? bytes - 1 : 0);
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const int lead = static_cast<unsigned char>(sjis[i]);
    const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
    if (!isLead || i + 1 == sjis.size()) {
      out += static_cast<char>(lead);
      continue;
    }
    const int trail = static_cast<unsigned char>(sjis[++i]);
    int row = (lead - (lead <= 0x9F ? 0x70 : 0xB0)) * 2;
    int cell = trail - 0x7E;
    if (trail < 0x9F) {
      row -= 1;
      cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
    }
    out += static_cast<char>(row);
    out += static_cast<char>(cell);
  }
  return out;
}

// Whether every character of the text has a shape of its own in the box's font, rather than
// the font's missing-glyph box.
bool HasItsOwnGlyphs(const std::string& text) {
  FontFace& face = *MessageBoxFace();
  std::vector<uint8_t> missing;
  face.WithGlyph(U'\U0010FFFD', [&](const GlyphImage& glyph) { missing = glyph.coverage; });
  for (char32_t c : Utf8ToCodePoints(text)) {
    if (c < 0x80) continue;
    bool own = false;
    face.WithGlyph(c, [&](const GlyphImage& glyph) {
      own = !glyph.coverage.empty() && glyph.coverage != missing;
    });
    if (!own) return false;
  }
  return true;
}

void SaveBeside(const std::vector<uint32_t>& screen, const std::string& name) {
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  SaveScreenPng(screen, kScreenWidth, kScreenHeight,
                (folder / ("message_box_" + name + ".png")).string());
}

enum class Reply { Enter, Escape, ClickFirst, ClickLast, CloseBox };

struct Case {
  const char* name;
  std::string script;
  // The box is the answer to the game window's close button, pressed once the script has
  // written the file "running" (SDL may make the window anew before the first frame).
  bool closeGameWindow;
  const char* text;
  UINT type;
  Reply reply;
  const char* answer;  // as logged
  int status;
};

TEST(MessageBoxOnXvfb, ShowsItsTextAndTakesItsAnswer) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  // The issue's own example of what fonts without Japanese make of the close prompt.
  ASSERT_EQ(JisBytesAsAscii("終了しますか？"), "=*N;$7$^$9$+!)");
  ASSERT_NE(MessageBoxFace(), nullptr) << "no IPA Gothic font";

  const char* const kAgain = "もう一度遊びますか？";
  const std::string kYesNo =
      AfterWindowOpens("  exit(Game.yesnobox(\"" + std::string(kAgain) + "\", \"確認\") ? 1 : 2)");
  const Case cases[] = {
      {"okbox",
       AfterWindowOpens("  Game.okbox(\"セーブしました。\\nSaved to slot 1.\", \"情報\")\n"
                        "  exit 3"),
       false, "セーブしました。\nSaved to slot 1.", MB_OK, Reply::Enter, "ok", 3},
      {"yesnobox_yes", kYesNo, false, kAgain, MB_YESNO, Reply::ClickFirst, "yes", 1},
      {"yesnobox_yes_by_enter", kYesNo, false, kAgain, MB_YESNO, Reply::Enter, "yes", 1},
      {"yesnobox_no_by_escape", kYesNo, false, kAgain, MB_YESNO, Reply::Escape, "no", 2},
      {"yesnobox_no_by_click", kYesNo, false, kAgain, MB_YESNO, Reply::ClickLast, "no", 2},
      {"yesnobox_closed", kYesNo, false, kAgain, MB_YESNO, Reply::CloseBox, "no", 2},
      {"fatal_error", AfterWindowOpens("  Texture.new('hero.png')"), false,
       "ファイル \"hero.png\" がありません。", MB_ICONERROR, Reply::Enter, "ok", 255},
      // Before the window opens: the box has no owner.
      {"uncaught_error", "def load_stage\n  raise 'ステージ1が見つかりません'\nend\nload_stage\n",
       false, "ステージ1が見つかりません (RuntimeError)\n\troot.rb:2:in load_stage\n\troot.rb:4\n",
       MB_ICONERROR, Reply::ClickFirst, "ok", 255},
      {"close_prompt", AfterWindowOpens("  File.open('running', 'w').close"), true,
       "終了しますか？", MB_YESNO, Reply::Enter, "yes", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    std::filesystem::create_directories(game.PathOf("fb"));
    XvfbServer server(game.PathOf("fb"), kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    XClient client(server.Display());
    ASSERT_TRUE(client.Connected());
    // Nothing on this server can draw Japanese: its core fonts are the built-in Latin ones.
    for (const char* pattern : {"*jisx0208*", "*jisx0201*", "*iso10646*"}) {
      EXPECT_TRUE(client.CoreFonts(pattern).empty()) << pattern;
    }
    client.MovePointer(0, 0);

    game.Write("data/root.rb", c.script);
    RunOptions options;
    options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display()};
    pid_t pid = game.Start(options);
    if (c.closeGameWindow) {
      ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(game.PathOf("running")); }))
          << "the game did not start running";
      std::optional<ShownWindow> gameWindow = WaitForWindowOfSize(client, kGameWidth, kGameHeight);
      ASSERT_TRUE(gameWindow.has_value()) << "the game window was not shown";
      client.Close(gameWindow->id);
    }

    const BoxPicture expected = PictureOf(c.text, c.type);
    std::optional<ShownWindow> box =
        WaitForWindowOfSize(client, expected.layout.width, expected.layout.height);
    std::vector<uint32_t> screen;
    const bool drawn = box && WaitUntil([&] {
                         screen = server.Screen();
                         return Region(screen, *box) == expected.pixels;
                       });
    SaveBeside(screen.empty() ? server.Screen() : screen, c.name);
    EXPECT_TRUE(drawn) << "the box was not shown as drawn by the program's fonts";
    if (box) {
      // Owned by the game window once there is one, and centred over it; else on the screen.
      ShownWindow owner{0, 0, 0, kScreenWidth, kScreenHeight};
      for (const ShownWindow& window : client.ShownWindows()) {
        if (window.width == kGameWidth && window.height == kGameHeight) owner = window;
      }
      if (owner.id != 0) {
        EXPECT_EQ(client.TransientFor(box->id), owner.id);
      }
      EXPECT_NEAR(box->x + box->width / 2, owner.x + owner.width / 2, 1);
      EXPECT_NEAR(box->y + box->height / 2, owner.y + owner.height / 2, 1);
    }
    EXPECT_TRUE(HasItsOwnGlyphs(c.text));
    EXPECT_NE(PictureOf(JisBytesAsAscii(c.text), c.type).pixels, expected.pixels);

    if (box) {
      client.Focus(box->id);
      const std::vector<BoxRect>& buttons = expected.layout.buttons;
      const BoxRect& button = c.reply == Reply::ClickLast ? buttons.back() : buttons.front();
      switch (c.reply) {
        case Reply::Enter:
          client.PressKey("Return");
          break;
        case Reply::Escape:
          client.PressKey("Escape");
          break;
        case Reply::ClickFirst:
        case Reply::ClickLast:
          client.Click(box->x + button.x + button.width / 2, box->y + button.y + button.height / 2);
          break;
        case Reply::CloseBox:
          client.Close(box->id);
          break;
      }
    }
    GameRun run = game.Finish(pid, 30);
    EXPECT_EQ(run.status, c.status);
    ASSERT_EQ(run.boxes.size(), 1u) << run.errors;
    EXPECT_EQ(run.boxes[0]["text"], c.text);
    EXPECT_EQ(run.boxes[0]["answer"], c.answer);
  }
}

// With no font for the program's own box and no X core font for SDL's, no box can be shown: the
// box answers as Escape would, and its line goes to standard error too, where the player can
// still read it.
TEST(MessageBoxOnXvfb, ThatNothingCanShowIsToldOnStandardError) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  GameFolder game;
  std::filesystem::create_directories(game.PathOf("fb"));
  XvfbServer server(game.PathOf("fb"), kScreenWidth, kScreenHeight, CoreFonts::kBuiltInOnly);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  game.Write("data/root.rb",
             AfterWindowOpens("  exit(Game.yesnobox('Play again?', 'Question') ? 1 : 2)"));
  RunOptions options;
  options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display(), game.WithoutFonts()};
  GameRun run = game.Finish(game.Start(options), 30);
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.boxes.size(), 1u) << run.errors;
  EXPECT_EQ(run.boxes[0]["caption"], "Question");
  EXPECT_EQ(run.boxes[0]["answer"], "no");
  const std::string line = run.boxes[0].dump() + "\n";
  const size_t at = run.errors.find(line);
  EXPECT_NE(at, std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find(line, at + 1), std::string::npos) << "written twice: " << run.errors;
}

}  // namespace
