// The Sound class in the real program, headless: playing, pausing, fading, errors.
#include <gtest/gtest.h>

#include <string>

#include "support/game_folder.h"
#include "support/ogg_writer.h"
#include "texture_game.h"

namespace {

// 8000 frames at 11025 Hz: one buffer of sound, so a play ends after about one second.
std::string ShortOgg() { return EncodeOgg(TestSignal(8000, 1), 1, 11025); }

// Script helpers: `check` raises (ending the run with a box) when a condition fails, and
// `wait_until` waits, bounded, for a condition.
const std::string kPrelude =
    "def check(ok, what) raise what unless ok end\n"
    "def wait_until(what) t = Game.gettimer\n"
    "  until yield do\n"
    "    raise \"timed out: #{what}\" if Game.gettimer - t > 20000\n"
    "    Game.sleep(5)\n"
    "  end\n"
    "end\n";

// Writes root.rb afresh with kPrelude in front, so every script can call check and wait_until.
GameRun RunScript(GameFolder& game, const std::string& script) {
  game.Write("data/root.rb", kPrelude + script);
  return game.Run();
}

// A failed check raises and ends the run with a box. Each box is reported with its dump, so the
// failing check's text shows up in the failure.
void ExpectCleanExit(const GameRun& run) {
  EXPECT_EQ(run.status, 0);
  for (const auto& box : run.boxes) ADD_FAILURE() << box.dump();
}

// Calls on a sound with nothing loaded must do nothing. A paused sound still counts as playing.
// After stop, play gives no voice until the file is loaded again.
TEST(Sound, PlaysPausesResumesStopsAndEnds) {
  GameFolder game;
  game.Write("data/a.ogg", ShortOgg());
  ExpectCleanExit(RunScript(game, R"(
s = Sound.new
check !s.isplaying, 'empty'
s.play(false); s.pause; s.resume; s.volume(0.5); s.fadeout(10); s.stop
check !s.isplaying, 'nothing to play before a load'
s.load('a.ogg')
check !s.isplaying, 'opened'
check s.play(false).nil?, 'play returns nil'
check s.isplaying, 'playing'
s.pause
Game.sleep(100)
check s.isplaying, 'paused still counts as playing'
s.resume
s.volume(2.0)
wait_until('the end') { !s.isplaying }
s.play(false)
check s.isplaying, 'a second play starts again'
s.stop
check !s.isplaying, 'stopped'
s.play(false)
check !s.isplaying, 'no voice after stop'
s.load('a.ogg')
s.play(true, true)
check s.isplaying, 'fade-in over 0 ms'
s.fadeout(0)
check !s.isplaying, 'a fade-out of 0 ms releases the voice at once'
s.delete
exit(0)
)"));
}

// Three looping sounds are left fading and unreferenced before GC.start, and a later sound must
// still play and fade. Objects from allocate or dup have no record, so isplaying answers false for
// them.
TEST(Sound, FadesAndGarbageCollectionOfFadingSounds) {
  GameFolder game;
  game.Write("data/a.ogg", ShortOgg());
  ExpectCleanExit(RunScript(game, R"(
s = Sound.new
s.load('a.ogg')
s.volume(0.5)
s.play(true, true, 300)
s.fadeout(100000)
s.fadeout(100000)
check s.isplaying, 'fading out'
s.stop
check !s.isplaying, 'stop ends the fade'
3.times do
  t = Sound.new
  t.load('a.ogg')
  t.play(true)
  t.fadeout(100000)
end
GC.start
u = Sound.new
u.load('a.ogg')
u.play(true)
u.fadeout(150)
wait_until('the fade-out ends') { !u.isplaying }
check Sound.allocate.isplaying == false, 'an object without a record'
check u.dup.isplaying == false, 'a copy has no record'
u.load('a.ogg')
u.play(true)
u.fadeout(-1)
check !u.isplaying, 'a negative fade-out releases the voice at once'
u.load('a.ogg')
u.play(true)
u.send(:initialize)
check !u.isplaying, 'initialize again replaces the record'
exit(0)
)"));
}

// The rescue catches only the listed class. A different error, or the "no ..." RuntimeError raised
// when the call returns, escapes and ends the run with a box. 2**40 falls outside the 32-bit
// range.
TEST(Sound, WrongArgumentsRaiseTheInterpretersErrors) {
  GameFolder game;
  ExpectCleanExit(RunScript(game, R"(
s = Sound.new
[[ArgumentError, -> { s.play }], [TypeError, -> { s.load(1) }],
 [RangeError, -> { s.fadeout(2**40) }], [RangeError, -> { s.play(true, true, 2**40) }],
 [TypeError, -> { s.volume('x') }]].each do |error, call|
  begin
    call.call
    raise "no #{error}"
  rescue error
  end
end
exit(0)
)"));
}

// Each case runs in a fresh folder and must end with status 255 and exactly one box naming the
// file.
TEST(Sound, FilesThatCannotBePlayedEndTheProgramWithTheirName) {
  std::string ogg = ShortOgg();
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
    bool pathShown;
  } cases[] = {
      {"a name found nowhere", "", "nothere.ogg", false},
      {"no Ogg Vorbis", "just some text", "a.ogg", true},
      {"headers cut short", ogg.substr(0, 60), "a.ogg", true},
  };
  for (const Case& c : cases) {
    GameFolder game;
    // Empty bytes means no file is written at all, which gives the case of a name found nowhere.
    if (!c.bytes.empty()) game.Write("data/a.ogg", c.bytes);
    GameRun run = RunScript(game, std::string("Sound.new.load('") + c.name + "')\n");
    EXPECT_EQ(run.status, 255) << c.what;
    ASSERT_EQ(run.boxes.size(), 1u) << c.what;
    // When the file exists, the box shows the folder path, "/data", a backslash and then the name;
    // for a folder "/tmp/g" that is /tmp/g/data\a.ogg. A missing file shows the bare name.
    std::string shown = c.pathShown ? game.Path() + "/data\\" + c.name : c.name;
    EXPECT_EQ(run.boxes[0]["text"], "ファイル\"" + shown + "\"が開けませんでした。") << c.what;
  }
}

// Playing must end by itself, and a looping play must survive 300 ms without an error box.
TEST(Sound, ACutOffStreamPlaysWhatItHasAndEnds) {
  std::string ogg = EncodeOgg(TestSignal(30000, 1), 1, 11025);
  GameFolder game;
  // Keeps the first third of the encoded bytes, rounded down.
  game.Write("data/a.ogg", ogg.substr(0, ogg.size() / 3));
  ExpectCleanExit(RunScript(game, R"(
s = Sound.new
s.load('a.ogg')
s.play(false)
wait_until('the end') { !s.isplaying }
s.load('a.ogg')
s.play(true)
Game.sleep(300)
exit(0)
)"));
}

TEST(Sound, AMemberOfAnArchivePlaysWithinItsBytes) {
  GameFolder game;
  // The last member's bytes begin with "OggS", so the sound must be read only within its own
  // member's bytes. The script asks for "SE/A.ogg" while the member is stored as "se\a.ogg", so
  // the lookup is expected to ignore case and accept "/" for "\".
  game.Write("00.rvk", Archive({{"first.txt", "not a sound"},
                                {"se\\a.ogg", ShortOgg()},
                                {"last.txt", "OggS and more bytes after the member"}}));
  ExpectCleanExit(RunScript(game, R"(
s = Sound.new
s.load('SE/A.ogg')
s.play(false)
check s.isplaying, 'playing'
wait_until('the end') { !s.isplaying }
exit(0)
)"));
}

}  // namespace
