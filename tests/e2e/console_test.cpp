// The console in the real program: nothing shown before it opens, its banner, printing,
// reading typed lines and pausing.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "services/license_notices.h"
#include "support/game_folder.h"

namespace {

// Thirty-nine dashes and a newline frame each heading of a banner.
const std::string kRule = std::string(39, '-') + "\n";
const std::string kQuietBanner = kRule + "-- Halvrin コンソール\n" + kRule + "\n";
// The full banner prints the license notices under their own framed heading, then the console
// heading, so kQuietBanner is always its tail.
const std::string kFullBanner =
    kRule + "-- Halvrin 外部ライセンス\n" + kRule + LicenseNoticesText() + "\n" + kQuietBanner;

// A non-empty typed string becomes the game's standard input; with an empty one no input file is
// written, and reading sees the end of input at once. Every run must exit 0 and show no message
// box.
std::string OutputOf(const std::string& script, const std::string& typed = "") {
  GameFolder game;
  game.Write("data/root.rb", script);
  if (!typed.empty()) game.Write(".env/stdin", typed);
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0) << script;
  EXPECT_TRUE(run.boxes.empty()) << script;
  return run.output;
}

TEST(Console, PrintingBeforeItOpensShowsNothing) {
  EXPECT_EQ(OutputOf("uputs 'lost'\nuprint 'lost'\nuprintf('lost')\nputs 'lost'\np 1\n"), "");
  // Only what is printed after the console opens appears, so "lost" is dropped and only "seen"
  // follows the banner.
  EXPECT_EQ(OutputOf("uputs 'lost'\nConsole.open(true)\nuputs 'seen'\n"), kQuietBanner + "seen\n");
}

TEST(Console, TheBannerShowsTheNoticesUnlessAskedNotToAndOnlyOnce) {
  struct Case {
    const char* script;
    std::string output;
  } cases[] = {
      {"Console.open\nConsole.open(true)\n", kFullBanner},
      {"Console.open(false)\n", kFullBanner},
      {"Console.open(true)\nConsole.open\nConsole.pause\n",
       kQuietBanner + "続行するには何かキーを押してください . . . \n"},
      {"Console.readline\nConsole.open(true)\n", kFullBanner},
  };
  // The banner comes at most once: a later open prints nothing. The last case shows that readline
  // opens the console with the full banner, so the open(true) after it adds nothing.
  for (const Case& c : cases) EXPECT_EQ(OutputOf(c.script), c.output) << c.script;
}

TEST(Console, PrintedStringsAreShownInUtf8) {
  // uputs puts arrays one element per line, even nested ones, and shows nil as an empty line. The
  // trailing "\r\n" gives one line end, not two.
  EXPECT_EQ(OutputOf("Console.open(true)\n"
                     "uputs '日本語', [1, ['a', 'b']], nil, \"x\\r\\n\"\n"
                     "uprint 1, 'あ'\n"
                     "uprintf(\"値%d%s\\n\", 42, 'です')\n"),
            kQuietBanner + "日本語\n1\na\nb\n\nx\n1あ値42です\n");
}

// p with one value returns it, and with several returns them as an array, so x.size is 2. With no
// values it prints nothing.
TEST(Console, PShowsValuesAsTheScriptWroteThem) {
  EXPECT_EQ(OutputOf("Console.open(true)\n"
                     "x = p 'あ', [1, \"い\\n\"]\n"
                     "p\n"
                     "p(p(:sym))\n"
                     "uputs x.size\n"),
            kQuietBanner + "\"あ\"\n[1, \"い\\n\"]\n:sym\n:sym\n2\n");
}

TEST(Console, TheInterpretersOwnStreamsAreTheConsoleOnceItIsOpen) {
  // UTF-8 written straight to the standard streams reaches the terminal unchanged; before the
  // console opens it goes nowhere.
  EXPECT_EQ(OutputOf("$stdout.puts 'lost'\n"
                     "Console.open(true)\n"
                     "$stdout.puts '画像'\n"
                     "STDOUT.write \"b\\n\"\n"
                     "$stdout.write $stdin.gets\n",
                     "typed\n"),
            kQuietBanner + "画像\nb\ntyped\n");
}

// 5000 'あ' come to 15000 bytes, so any flush that split a three-byte character would break the
// exact match.
TEST(Console, TextLongerThanTheOutputBufferKeepsItsCharactersWhole) {
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "あ";
  EXPECT_EQ(OutputOf("Console.open(true)\nuputs 'a' + 'あ' * 5000\n"),
            kQuietBanner + "a" + many + "\n");
}

TEST(Console, ReadlineGivesTypedLinesInUtf8WithoutTheirLineEnds) {
  std::string script = "Console.open(true)\n6.times { uputs '[' + Console.readline + ']' }\n";
  // Six reads on four typed lines: the CRLF is stripped like LF, the last line counts without a
  // line end, and the two reads past the end give empty strings.
  EXPECT_EQ(OutputOf(script, "abc\n\n日本語\r\nno end"),
            kQuietBanner + "[abc]\n[]\n[日本語]\n[no end]\n[]\n[]\n");
  std::string longLine = std::string(1030, 'a') + "\n";
  // A 1030-byte line is read in two parts: at most 1024 bytes, then the remaining six.
  EXPECT_EQ(OutputOf(script, longLine),
            kQuietBanner + "[" + std::string(1024, 'a') + "]\n[aaaaaa]\n[]\n[]\n[]\n[]\n");
}

TEST(Console, PauseWaitsForOneKeyOrTheEndOfInput) {
  std::string prompt = "続行するには何かキーを押してください . . . \n";
  std::string script = "Console.open(true)\nConsole.pause\nuputs Console.readline\n";
  // Pause takes only the "x", so readline gets the rest of the line.
  EXPECT_EQ(OutputOf(script, "xyz\n"), kQuietBanner + prompt + "yz\n");
  // With no input the pause ends at once, and readline gives an empty string.
  EXPECT_EQ(OutputOf(script), kQuietBanner + prompt + "\n");
}

TEST(Console, CtrlCNoLongerEndsTheProgramOnceTheConsoleIsOpen) {
  GameFolder game;
  game.Write("data/root.rb",
             "Console.open(true)\nFile.open('ready', 'w') {}\n"
             "t = Time.now\nuntil File.exist?('stop') || Time.now - t > 30 do end\n");
  pid_t pid = game.Start();
  // Waits up to 3000 × 10 ms, matching the script's own 30-second limit.
  for (int i = 0; i < 3000 && !game.Exists("ready"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(game.Exists("ready"));
  kill(pid, SIGINT);
  // "stop" is written only after the signal, so an exit status of 0 shows that the interrupt did
  // not end the program.
  game.Write("stop", "");
  EXPECT_EQ(game.Finish(pid).status, 0);
}

}  // namespace
