// The notices page in the real program: shown by Game.license, removed at exit unless kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "services/license_page.h"
#include "support/file_lines.h"
#include "support/game_folder.h"

namespace {

namespace fs = std::filesystem;

// The absolute path, for the scripts; the page's folder name carries the user's id.
std::string PagePath(const GameFolder& game) {
  return game.PathOf(".env/tmp/halvrin-" + std::to_string(getuid()) + "/halvrin_license.html");
}

// The same page relative to the game folder, the form that Exists, Read and Write take.
std::string PageFile() {
  return ".env/tmp/halvrin-" + std::to_string(getuid()) + "/halvrin_license.html";
}

TEST(NoticesPage, ShownTwiceIsWrittenOnceOpenedTwiceAndRemovedAtExit) {
  GameFolder game;
  // The script appends '!' between the two calls, so a copy ending in "!" shows that the second
  // call reopened the page without rewriting it.
  game.Write("data/root.rb", "Game.license\nFile.open('" + PagePath(game) +
                                 "', 'a') { |f| f.write('!') }\nGame.license(false)\n"
                                 "File.open('copy', 'w') { |f| f.write(File.open('" +
                                 PagePath(game) + "', 'rb') { |p| p.read }) }\n");
  GameRun run = game.Run();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(WaitForLines(game, ".env/opened", 2), PagePath(game) + "\n" + PagePath(game) + "\n");
  EXPECT_EQ(game.Read("copy"), LicensePageBytes() + "!");
  // Neither call kept the page, so it is gone after the run.
  EXPECT_FALSE(game.Exists(PageFile()));
}

TEST(NoticesPage, KeptOnceStaysKeptAndIsReusedUnchangedByTheNextRun) {
  GameFolder game;
  // Once true keeps the page, the later false and argument-less calls do not undo it.
  game.Write("data/root.rb", "Game.license(true)\nGame.license(false)\nGame.license\n");
  EXPECT_EQ(game.Run().status, 0);
  EXPECT_EQ(game.Read(PageFile()), LicensePageBytes());

  // A kept page left by an earlier run is reused as it is, never rewritten.
  game.Write(PageFile(), "from an earlier run");
  game.Write("data/root.rb", "Game.license(1)\n");
  EXPECT_EQ(game.Run().status, 0);
  EXPECT_EQ(game.Read(PageFile()), "from an earlier run");
  std::string line = PagePath(game) + "\n";
  // .env/opened builds up across runs: three lines from the first run and one from the second.
  EXPECT_EQ(WaitForLines(game, ".env/opened", 4), line + line + line + line);
}

TEST(NoticesPage, WithTheUsersFolderTakenAFreshPrivateFolderHoldsThePage) {
  GameFolder game;
  // A file takes the user's folder name, so the page goes to a fresh folder whose name starts with
  // that name plus "-".
  game.Write(".env/tmp/halvrin-" + std::to_string(getuid()), "not a folder");
  const std::string fresh = game.PathOf(".env/tmp/halvrin-" + std::to_string(getuid()) + "-");
  for (const char* call : {"Game.license\n", "Game.license(true)\n"}) {
    fs::remove(game.PathOf(".env/opened"));
    game.Write("data/root.rb", call);
    EXPECT_EQ(game.Run().status, 0) << call;
    std::string opened = WaitForLines(game, ".env/opened", 1);
    ASSERT_TRUE(opened.starts_with(fresh) && opened.ends_with("/halvrin_license.html\n")) << opened;
    // Drops the trailing newline.
    fs::path page = opened.substr(0, opened.size() - 1);
    if (std::string(call) == "Game.license\n") {
      // Nothing is left of a page that was not kept, its folder included.
      EXPECT_FALSE(fs::exists(page.parent_path())) << page;
      continue;
    }
    // Strips the game folder and its slash to get the relative path that Read takes.
    EXPECT_EQ(game.Read(page.string().substr(game.Path().size() + 1)), LicensePageBytes());
    // The fresh folder allows only its owner to read, write and enter it.
    EXPECT_EQ(fs::status(page.parent_path()).permissions(), fs::perms::owner_all);
  }
}

TEST(NoticesPage, WithNoTemporaryFolderAtAllThePageIsReportedNotWrittenElsewhere) {
  GameFolder game;
  game.Write(".env/not-a-folder", "");
  game.Write("data/root.rb", "Game.license\n");
  RunOptions options;
  // TMPDIR names a plain file, so no temporary folder can be found.
  options.env = {"TMPDIR=" + game.PathOf(".env/not-a-folder")};
  GameRun run = game.Run(options);
  // Status 0 with one box: the missing folder is reported, not fatal, and nothing is opened.
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0]["text"], "ライセンス情報のページを書き込む一時フォルダがありません。");
  EXPECT_FALSE(game.Exists(".env/opened"));
  EXPECT_FALSE(game.Exists("halvrin_license.html"));
  // Nor does the page fall back to the filesystem root.
  EXPECT_FALSE(fs::exists("/halvrin_license.html"));
}

}  // namespace
