// Runs every Ruby example of docs/scripting.md through the real program, headless, so that the
// reference for game authors cannot drift away from the program. An example line ending in
// "# => value" must give that value, one ending in "# raises SomeError" must raise it, and a
// picture the example saves must hold the pixels its comments promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/game_folder.h"
#include "support/image_files.h"
#include "support/kvf_files.h"
#include "support/ogg_writer.h"

namespace {

struct Example {
  std::string heading;  // the section it stands in
  int line = 0;         // where its code starts in the document
  std::string code;
};

std::vector<Example> ReadExamples() {
  std::ifstream file(HALVRIN_SOURCE_DIR "/docs/scripting.md");
  std::vector<Example> examples;
  std::string heading, text;
  Example* open = nullptr;
  for (int number = 1; std::getline(file, text); ++number) {
    if (open != nullptr) {
      if (text == "```") {
        open = nullptr;
      } else {
        open->code += text + "\n";
      }
    } else if (text == "```ruby") {
      examples.push_back(Example{heading, number + 1, ""});
      open = &examples.back();
    } else if (text.starts_with("#")) {
      heading = text.substr(text.find_first_not_of("# "));
    }
  }
  return examples;
}

std::string RubyQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// A line "<indent><code> # <marker><rest>": the first place, after the code and a blank,
// where the marker starts a rest that `accepts` takes.
struct MarkedLine {
  std::string indent, code, rest;
};

bool SplitMarked(const std::string& text, const std::string& marker,
                 bool (*accepts)(const std::string&), MarkedLine* line) {
  const char* blanks = " \t";
  size_t start = text.find_first_not_of(blanks);
  if (start == std::string::npos) return false;
  for (size_t at = text.find(marker, start); at != std::string::npos;
       at = text.find(marker, at + 1)) {
    if (at == start || std::strchr(blanks, text[at - 1]) == nullptr) continue;
    std::string rest = text.substr(at + marker.size());
    if (!accepts(rest)) continue;
    size_t code_end = text.find_last_not_of(blanks, at - 1) + 1;
    *line = {text.substr(0, start), text.substr(start, code_end - start), rest};
    return true;
  }
  return false;
}

bool AnyText(const std::string& rest) { return !rest.empty(); }

bool OneWord(const std::string& rest) {
  return !rest.empty() && std::all_of(rest.begin(), rest.end(),
                                      [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Turns the results an example promises in its comments into checks that raise when broken.
std::string WithChecks(const std::string& code) {
  std::istringstream lines(code);
  std::string out, text;
  MarkedLine m;
  while (std::getline(lines, text)) {
    if (SplitMarked(text, "# => ", AnyText, &m)) {
      out +=
          m.indent + "doc_expect((" + m.code + "), (" + m.rest + "), " + RubyQuoted(text) + ")\n";
    } else if (SplitMarked(text, "# raises ", OneWord, &m)) {
      out += m.indent + "doc_expect_raise(" + m.rest + ", " + RubyQuoted(text) + ") { " + m.code +
             " }\n";
    } else {
      out += text + "\n";
    }
  }
  return out;
}

// A comment line "# shot.png (x, y) => 0xAARRGGBB": the colour an example promises at that pixel
// of a picture it saved.
struct PixelClaim {
  std::string line, file;
  int x = 0, y = 0;
  unsigned color = 0;
};

std::vector<PixelClaim> PixelClaims(const std::string& code) {
  std::istringstream lines(code);
  std::vector<PixelClaim> claims;
  std::string text;
  while (std::getline(lines, text)) {
    PixelClaim claim;
    char file[256];
    if (std::sscanf(text.c_str(), " # %255s (%d, %d) => 0x%8x", file, &claim.x, &claim.y,
                    &claim.color) == 4 &&
        std::string_view(file).ends_with(".png")) {
      claim.line = text;
      claim.file = file;
      claims.push_back(claim);
    }
  }
  return claims;
}

void ExpectPixels(const GameFolder& game, const std::string& code) {
  for (const PixelClaim& claim : PixelClaims(code)) {
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = DecodeRgbaPng(game.Read(claim.file), &width, &height);
    if (claim.x < 0 || claim.y < 0 || claim.x >= width || claim.y >= height) {
      ADD_FAILURE() << claim.line << ": no such pixel in " << claim.file;
      continue;
    }
    const uint32_t got = pixels[static_cast<size_t>(claim.y) * width + claim.x];
    EXPECT_EQ(got, claim.color) << claim.line << ": got 0x" << std::hex << std::uppercase << got;
  }
}

// One line, so that the example's own line numbers are off by one only.
const char kPrelude[] =
    "def doc_expect(got, want, line) raise \"#{line}: got #{got.inspect}\" unless got == want "
    "end; def doc_expect_raise(error, line) begin yield; rescue error; return; end; "
    "raise \"#{line}: no #{error}\" end\n";

// A picture of `width` x `height` in one colour, opaque.
std::string SolidPng(int width, int height, uint32_t color) {
  return EncodeBgraPng(std::vector<uint32_t>(static_cast<size_t>(width) * height, color), width,
                       height);
}

// The files the examples name, as a game folder would hold them.
void WriteFixtures(const GameFolder& game) {
  game.Write("data/player.png", SolidPng(32, 32, 0xFF3080FF));
  game.Write("data/title.jpg", SolidJpeg(64, 48, 200, 120, 40));
  game.Write("data/img/hero.png", SolidPng(16, 16, 0xFF40C040));
  game.Write("data/gaiji.png", SolidPng(64, 16, 0xFFFFFFFF));
  game.Write("data/icons.png", SolidPng(64, 16, 0xFFFF0000));
  const std::vector<int16_t> tune = TestSignal(22050, 1);
  game.Write("data/bgm.ogg", EncodeOgg(tune, 1, 22050, {"LOOPSTART=5512", "LOOPLENGTH=11025"}));
  game.Write("data/jump.ogg", EncodeOgg(TestSignal(2205, 1), 1, 22050));
  game.Write("data/opening.kvf", EncodeKvf(GreyKvf(32, 24, 30.0, {0, 80, 160, 240})));
  game.Write("data/story.txt", "むかしむかし\r\nOnce upon a time\r\n");
  game.Write("data/level1.rb", "$level = 1\ndef level_name() 'はじまりの森' end\n");
  game.Write("pad.ini", "[KEYLIST]\nPADNO=0\nCURSOR=DX\nZ=A\nX=B\nENTER=START\n");
  game.Write("art/bg.png", SolidPng(8, 8, 0xFF000000));
  game.Write("frames/001.png", SolidPng(16, 16, 0xFF102030));
  game.Write("frames/002.png", SolidPng(16, 16, 0xFF405060));
}

// Names the example by its place in the document in test reports.
void PrintTo(const Example& example, std::ostream* out) {
  *out << "docs/scripting.md line " << example.line;
}

class ScriptingDoc : public testing::TestWithParam<Example> {};

TEST_P(ScriptingDoc, ExampleRunsAsDocumented) {
  const Example& example = GetParam();
  GameFolder game;
  WriteFixtures(game);
  game.Write("data/root.rb", kPrelude + WithChecks(example.code));
  GameRun run = game.Run();
  SCOPED_TRACE("docs/scripting.md line " + std::to_string(example.line) + "\n" + example.code);
  EXPECT_EQ(run.status, 0);
  ExpectPixels(game, example.code);
  // Examples may show message boxes of their own; a box captioned エラー is an error report.
  for (const nlohmann::json& box : run.boxes) {
    if (box.value("caption", "") == "エラー") ADD_FAILURE() << box.value("text", "");
  }
}

std::string ExampleName(const testing::TestParamInfo<Example>& info) {
  std::string name = "line" + std::to_string(info.param.line) + "_";
  for (char c : info.param.heading) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ScriptingDoc, testing::ValuesIn(ReadExamples()), ExampleName);

// A game missing Game.update or Game.finalize ends with an error box, so an author copying a
// complete example must find all three hooks in it.
TEST(ScriptingDocFile, EveryCompleteGameDefinesItsThreeHooks) {
  for (const Example& example : ReadExamples()) {
    if (example.code.find("\nGame.window(") == std::string::npos &&
        !example.code.starts_with("Game.window("))
      continue;
    for (const char* hook : {"initialize", "update", "finalize"}) {
      EXPECT_NE(example.code.find(std::string("def Game.") + hook), std::string::npos)
          << "docs/scripting.md line " << example.line << " defines no Game." << hook;
    }
  }
}

// Lists what the program offers scripts, one name a line: "Game.window", "Texture#fill",
// "Draw::ADD", and the top-level functions by their bare names. initialize and
// initialize_copy are documented as new and dup.
const char kApiProbe[] = R"(
names = []
[Game, Draw, Input, Database, Console, Share, Develop, JSON,
 Texture, Font, Sound, KVF, Regexp, MatchData].each do |m|
  m.singleton_methods.each { |n| names << "#{m}.#{n}" }
  m.constants.each { |c| names << "#{m}::#{c}" }
  next unless m.is_a?(Class)
  (m.instance_methods(false) - [:initialize, :initialize_copy]).each { |n| names << "#{m}##{n}" }
end
names.concat(Object.instance_methods(false).map(&:to_s))
File.open("api", "w") { |f| f.puts(names) }
exit
)";

TEST(ScriptingDocFile, NamesEverythingTheProgramOffersScripts) {
  GameFolder game;
  game.Write("data/root.rb", kApiProbe);
  ASSERT_EQ(game.Run().status, 0);
  std::ifstream file(HALVRIN_SOURCE_DIR "/docs/scripting.md");
  const std::string doc((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::istringstream names(game.Read("api"));
  std::string name;
  while (std::getline(names, name)) {
    const bool qualified = name.find_first_of(".#:") != std::string::npos;
    const bool named = qualified ? doc.find(name) != std::string::npos
                                 : doc.find(name + "(") != std::string::npos ||
                                       doc.find("`" + name + "`") != std::string::npos ||
                                       doc.find("### " + name) != std::string::npos;
    EXPECT_TRUE(named) << name << " is not in docs/scripting.md";
  }
}

// The example of "Shipping a game" packs its game with `./halvrin pack`; a folder holding only
// the executable, that archive and pad.ini must then run the game from the archive alone.
TEST(ScriptingDocFile, ShippedGameRunsFromItsArchiveAlone) {
  const std::vector<Example> examples = ReadExamples();
  auto shipping = std::find_if(examples.begin(), examples.end(),
                               [](const Example& e) { return e.heading == "Shipping a game"; });
  ASSERT_NE(shipping, examples.end());
  GameFolder development;
  WriteFixtures(development);
  development.Write("data/root.rb", shipping->code);
  RunOptions pack;
  pack.args = {"pack"};
  GameRun packing = development.Run(pack);
  ASSERT_EQ(packing.status, 0);
  ASSERT_TRUE(packing.boxes.empty()) << packing.boxes.front().dump();
  const std::string archive = development.Read("00.rvk");
  // Members are named relative to the packed folder, with "\" between folder names.
  EXPECT_NE(archive.find("\"root.rb\""), std::string::npos);
  EXPECT_NE(archive.find("\"img\\hero.png\""), std::string::npos);

  GameFolder player;
  std::filesystem::remove_all(player.PathOf("data"));
  player.Write("00.rvk", archive);
  player.Write("pad.ini", development.Read("pad.ini"));
  GameRun run = player.Run();
  EXPECT_EQ(run.status, 0);
  for (const nlohmann::json& box : run.boxes) ADD_FAILURE() << box.dump();
  EXPECT_FALSE(std::filesystem::exists(player.PathOf("data")));
}

// Without the document every example would silently be skipped.
TEST(ScriptingDocFile, IsFound) { EXPECT_FALSE(ReadExamples().empty()); }

}  // namespace
