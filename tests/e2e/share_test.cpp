// The Share module in the real program: its errors, and a channel between two games.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "support/game_folder.h"

namespace {

// The text run.output is expected to begin with once Console.open(true) has run: a line of 39
// dashes, the title line, another 39 dashes and a blank line.
const std::string kQuietBanner =
    std::string(39, '-') + "\n-- Halvrin コンソール\n" + std::string(39, '-') + "\n\n";

// Runs each block and prints "ok" or the error it raised.
const char kTry[] = R"(Console.open(true)
def try
  yield
  uputs "ok"
rescue => e
  uputs "#{e.class}: #{e.message}"
end
)";

// Named objects are shared by every game this user runs: each test's channels get names of
// their own, from its folder's unique name.
std::string UniqueNames(const GameFolder& game) {
  // The folder's last path component becomes $u and is put between single quotes as it stands, so
  // it must hold no quote or backslash.
  return "$u = '" + std::filesystem::path(game.Path()).filename().string() + "'\n";
}

// Polls every 10 ms, at most 3000 times (about 30 s), and then checks once more, so a file that
// appears during the last sleep still counts.
bool WaitForFile(const GameFolder& game, const std::string& name) {
  for (int i = 0; i < 3000 && !game.Exists(name); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return game.Exists(name);
}

TEST(ShareModule, ErrorsAndTheLifeOfAChannel) {
  GameFolder game;
  // The expected output has one line per try call, in order. It shows that a second write replaces
  // the first ("abc" then "x" reads "x"), and that a 20-character write to a 16-byte channel reads
  // back its first 15. A repeated delete raises nothing, and a failed open leaves no channel open,
  // even though one was open before it.
  game.Write("data/root.rb", UniqueNames(game) + kTry + R"(
try { Share.read }
try { Share.write("x") }
try { Share.delete }
try { Share.create("chan#{$u}", 16) }
try { Share.create(1, 2, 3) }
try { uputs Share.read.size }
try { Share.write("abc"); Share.write("x"); uputs Share.read }
try { Share.write("0123456789abcdefghij"); uputs Share.read }
try { Share.delete; Share.delete; Share.create("chan#{$u}", 16) }
try { Share.open("nobody#{$u}") }
try { Share.read }
try { Share.create("n" * 254, 16) }
try { Share.create("zero#{$u}", 0) }
try { Share.create("huge#{$u}", 2**40) }
try { Share.write("a\0b") }
)");
  // Every error was rescued inside the script, so the run must end with status 0 and no box.
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(run.output, kQuietBanner +
                            "RuntimeError: メモリマップドファイルがまだ開いていません。\n"
                            "RuntimeError: メモリマップドファイルがまだ開いていません。\n"
                            "ok\n"
                            "ok\n"
                            "RuntimeError: メモリマップドファイルはもう開いています。\n"
                            "0\nok\n"
                            "x\nok\n"
                            "0123456789abcde\nok\n"
                            "ok\n"
                            "RuntimeError: メモリマップドファイルが開けません。\n"
                            "RuntimeError: メモリマップドファイルがまだ開いていません。\n"
                            "RuntimeError: メモリマップドファイルが作成できません。\n"
                            "RuntimeError: メモリマップドファイルが作成できません。\n"
                            "RangeError: integer out of the 32-bit range\n"
                            "RuntimeError: メモリマップドファイルがまだ開いていません。\n");
}

TEST(ShareModule, TwoGamesTalkAndTheFirstSaysExitWhenItEnds) {
  GameFolder first, second, third;
  // All three scripts take the first folder's suffix, so they name the same channel.
  std::string names = UniqueNames(first);
  first.Write("data/root.rb", names + R"(Database.set("k", "v")
Share.create("duo#{$u}", 1024)
File.open("ready", "w") {}
t = Time.now
until Share.read == "hello" || Time.now - t > 30 do end
)");
  second.Write("data/root.rb", names + R"(Share.open("duo#{$u}")
Share.write("hello")
t = Time.now
until Share.read == "exit" || Time.now - t > 30 do end
File.open("result", "w") { |f| f.write(Share.read) }
)");
  third.Write("data/root.rb", names + R"(begin
  Share.open("duo#{$u}")
rescue => e
  File.open("result", "w") { |f| f.write(e.message) }
end
)");
  pid_t creator = first.Start();
  // The second game must not open the channel before the first has created it; the "ready" file
  // marks that point.
  ASSERT_TRUE(WaitForFile(first, "ready"));
  // Run blocks until the second game ends. It ends only after reading "exit", which appears once
  // the first game, having seen "hello", ends.
  GameRun joined = second.Run();
  // Finish collects the first game, which was started in the background by Start.
  GameRun created = first.Finish(creator);
  EXPECT_EQ(created.status, 0);
  EXPECT_EQ(joined.status, 0);
  EXPECT_EQ(second.Read("result"), "exit");
  // Nothing but the game's own files is left in its folder.
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(first.Path())) {
    left.insert(entry.path().filename().string());
  }
  // "ready" comes from the script and Halvrin.database from Database.set. The channel must leave
  // no file of its own.
  EXPECT_EQ(left, (std::set<std::string>{".env", "Halvrin.database", "data", "halvrin", "ready"}));

  // Both holders have ended: the channel is gone with them.
  EXPECT_EQ(third.Run().status, 0);
  // This is the same message that a failed open gives in the first test.
  EXPECT_EQ(third.Read("result"), "メモリマップドファイルが開けません。");
}

}  // namespace
