// The top-level script functions and the database, seen from a running game.
#include <gtest/gtest.h>

#include <string>

#include "support/game_folder.h"

namespace {

// Runs `script`, which records its findings with `check(name, value)`, and returns them.
std::string Findings(GameFolder& game, const std::string& script) {
  // The script is wrapped so that `check` writes one `name=value.inspect` line per finding, and
  // `findings` is closed at the end so that everything is written before the test reads it.
  game.Write("data/root.rb",
             "$out = File.open('findings', 'w')\n"
             "def check(name, value) $out.write(\"#{name}=#{value.inspect}\\n\") end\n" +
                 script + "\n$out.close\n");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  // The streamed dump is only built when the check fails, so `boxes[0]` is read only when a box
  // exists.
  EXPECT_TRUE(run.boxes.empty()) << run.boxes[0].dump();
  return game.Read("findings");
}

TEST(ScriptFunctions, LoadTextReadsInTextModeFromFilesAndArchives) {
  GameFolder game;
  // The string is split after "\x1A" because a hex escape takes every hex digit that follows it,
  // and the "a" of "after" would join it. Text mode turns each CRLF into LF and stops at the 0x1A
  // byte, so "after" is never read.
  game.Write("data/crlf.txt",
             "a\r\nb\r\n\x1A"
             "after");
  std::string member = "one\r\ntwo";
  // The length argument keeps the embedded zero bytes. The lookup of 'M.TXT' finds the member
  // "m.txt", so archive names match whatever their case.
  game.Write("00.rvk", std::string("\x10\0\0\0\"m.txt\"\x08\0\0\0e", 16) + member + "tail");
  EXPECT_EQ(Findings(game,
                     "check 'crlf', loadtext('crlf.txt')\n"
                     "check 'member', loadtext('M.TXT')\n"
                     "begin; loadtext('none.txt'); rescue => e\n"
                     "  check 'missing', e.message == 'ファイル\"none.txt\"がありません。'; end\n"
                     "begin; loadtext('無い.txt'); rescue => e\n"
                     "  check 'named', e.message == 'ファイル\"無い.txt\"がありません。'; end\n"),
            "crlf=\"a\\nb\\n\"\nmember=\"one\\ntwo\"\nmissing=true\nnamed=true\n");
}

TEST(ScriptFunctions, LoadScriptRunsInTheSameInterpreterAndItsErrorsCanBeRescued) {
  GameFolder game;
  game.Write("data/lib.rb", "def helper; 42; end\n$loaded = true\n");
  game.Write("data/raises.rb", "raise ArgumentError, 'inner'\n");
  // `loadscript` returns nil and leaves `helper` defined for the caller. An exception raised
  // inside the loaded file reaches the caller's `rescue`, and the script then carries on.
  EXPECT_EQ(Findings(game,
                     "check 'result', loadscript('lib.rb')\n"
                     "check 'helper', helper\n"
                     "begin; loadscript('raises.rb'); rescue ArgumentError => e\n"
                     "  check 'rescued', e.message; end\n"
                     "check 'after', 1\n"),
            "result=nil\nhelper=42\nrescued=\"inner\"\nafter=1\n");
}

TEST(ScriptFunctions, SjisAndUtf8ConvertAndArgumentsAreChecked) {
  GameFolder game;
  // An empty string converts to an empty string. A non-string argument raises TypeError, and a
  // missing argument raises ArgumentError.
  EXPECT_EQ(Findings(game,
                     "check 'sjis', sjis('エラー').bytes\n"
                     "check 'back', utf8(sjis('日本語テキスト')) == '日本語テキスト'\n"
                     "check 'empty', sjis('')\n"
                     "check 'hvrtest', hvrtest(1, 2)\n"
                     "begin; sjis(1); rescue TypeError; check 'type', 1; end\n"
                     "begin; sjis; rescue ArgumentError; check 'count', 1; end\n"),
            "sjis=[131, 71, 131, 137, 129, 91]\nback=true\nempty=\"\"\n"
            "hvrtest=nil\ntype=1\ncount=1\n");
}

TEST(ScriptFunctions, DatabaseKeepsPairsInMemoryUntilSaved) {
  GameFolder game;
  game.Write("Halvrin.database", std::string("\x01\0\0\0k\x01\0\0\0v\xFF\xFF\xFF\xFF", 14));
  // `get` hands out a copy, so appending to `s` leaves the stored value alone. Deleting an absent
  // key gives nil. Saving an empty database leaves no file.
  EXPECT_EQ(Findings(game,
                     "check 'loaded', Database.get('k')\n"
                     "Database.set('n', 'new')\n"
                     "check 'set', Database.get('n')\n"
                     "s = Database.get('n'); s << '!'\n"
                     "check 'copy', Database.get('n')\n"
                     "check 'absent', Database.delete('zz')\n"
                     "Database.clear\n"
                     "check 'cleared', Database.get('k')\n"
                     "Database.save\n"
                     "check 'file', File.exist?('Halvrin.database')\n"),
            "loaded=\"v\"\nset=\"new\"\ncopy=\"new\"\nabsent=nil\ncleared=nil\nfile=false\n");
}

TEST(ScriptFunctions, ADatabaseCutShortKeepsItsCompleteRecords) {
  GameFolder game;
  // The second record is cut short, so only the complete first record is loaded and `b` stays
  // absent.
  game.Write("Halvrin.database", std::string("\x01\0\0\0a\x01\0\0\0"
                                             "1"
                                             "\x01\0\0\0b\x05\0\0\0"
                                             "2",
                                             21));
  EXPECT_EQ(Findings(game, "check 'a', Database.get('a')\ncheck 'b', Database.get('b')\n"),
            "a=\"1\"\nb=nil\n");
}

}  // namespace
