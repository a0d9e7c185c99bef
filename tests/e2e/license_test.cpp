// The notices page in the real program: shown by Game.license, removed at exit unless kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "services/license_page.h"
#include "support/file_lines.h"
#include "support/game_folder.h"

namespace {

std::string PagePath(const GameFolder& game) {
  return game.PathOf(".env/tmp/halvrin-" + std::to_string(getuid()) + "/halvrin_license.html");
}

std::string PageFile() {
  return ".env/tmp/halvrin-" + std::to_string(getuid()) + "/halvrin_license.html";
}

TEST(NoticesPage, ShownTwiceIsWrittenOnceOpenedTwiceAndRemovedAtExit) {
  GameFolder game;
  game.Write("data/root.rb", "Game.license\nFile.open('" + PagePath(game) +
                                 "', 'a') { |f| f.write('!') }\nGame.license(false)\n"
                                 "File.open('copy', 'w') { |f| f.write(File.open('" +
                                 PagePath(game) + "', 'rb') { |p| p.read }) }\n");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(WaitForLines(game, ".env/opened", 2), PagePath(game) + "\n" + PagePath(game) + "\n");
  EXPECT_EQ(game.Read("copy"), LicensePageBytes() + "!");
  EXPECT_FALSE(game.Exists(PageFile()));
}

TEST(NoticesPage, KeptOnceStaysKeptAndIsReusedUnchangedByTheNextRun) {
  GameFolder game;
  game.Write("data/root.rb", "Game.license(true)\nGame.license(false)\nGame.license\n");
  EXPECT_EQ(game.Run().status, 0);
  EXPECT_EQ(game.Read(PageFile()), LicensePageBytes());

  game.Write(PageFile(), "from an earlier run");
  game.Write("data/root.rb", "Game.license(1)\n");
  EXPECT_EQ(game.Run().status, 0);
  EXPECT_EQ(game.Read(PageFile()), "from an earlier run");
  std::string line = PagePath(game) + "\n";
  EXPECT_EQ(WaitForLines(game, ".env/opened", 4), line + line + line + line);
}

}  // namespace
