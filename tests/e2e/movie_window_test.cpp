// Movies of the system's player shown inside the game window: on a real X server in a window and
// in full screen (skipped where Xvfb is not installed), and headless at the movie's own pace.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/game_folder.h"
#include "support/kvf_files.h"
#include "support/ogg_writer.h"
#include "support/ogv_files.h"
#include "support/wait_until.h"
#include "support/xvfb_server.h"

namespace {

constexpr uint32_t kMovieColour = 0x3366CC;
constexpr int kDisplayWidth = 1024;
constexpr int kDisplayHeight = 600;

std::string MovieScript(bool fullscreen, const std::string& movie = "solid.ogv") {
  return std::string("def Game.initialize\n") + (fullscreen ? "  Game.setscreenmode(true)\n" : "") +
         "end\n"
         "def Game.update\n"
         "  started = Game.gettimer\n"
         "  Game.movie('" +
         movie +
         "', false)\n"
         "  File.open('played', 'w') { |f| f.write((Game.gettimer - started).to_s) }\n"
         "  exit\n"
         "end\n"
         "def Game.finalize; end\n"
         "Game.window(640, 480)\n";
}

bool NearMovieColour(uint32_t pixel) {
  for (int shift : {0, 8, 16}) {
    int difference = static_cast<int>((pixel >> shift) & 0xFF) -
                     static_cast<int>((kMovieColour >> shift) & 0xFF);
    if (std::abs(difference) > 16) return false;
  }
  return true;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  long count = 0;
};

// Where the movie's colour is on the screen.
Box MovieBox(const std::vector<uint32_t>& screen, int width) {
  Box box;
  for (size_t i = 0; i < screen.size(); ++i) {
    if (!NearMovieColour(screen[i])) continue;
    int x = static_cast<int>(i % static_cast<size_t>(width));
    int y = static_cast<int>(i / static_cast<size_t>(width));
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x);
    box.bottom = std::max(box.bottom, y);
    ++box.count;
  }
  return box;
}

bool ShowsMovie(const std::vector<uint32_t>& screen) {
  size_t middle = static_cast<size_t>(kDisplayHeight / 2 * kDisplayWidth + kDisplayWidth / 2);
  return screen.size() > middle && NearMovieColour(screen[middle]);
}

// Waits (bounded) until the movie's colour covers the middle of the screen, then a second more
// (the window may still be changing its size), then until the screen reads the same twice in a
// row: its file is read while the server writes it, and a picture larger than one request
// reaches the server in strips.
std::vector<uint32_t> ScreenWithMovie(const XvfbServer& server) {
  std::vector<uint32_t> screen;
  if (!WaitUntil([&] { return ShowsMovie(server.Screen()); })) return screen;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  WaitUntil([&] {
    std::vector<uint32_t> previous = std::move(screen);
    screen = server.Screen();
    return ShowsMovie(screen) && screen == previous;
  });
  return screen;
}

class MovieWindow : public ::testing::Test {
 protected:
  // The movie of the game's "movie" folder: 64 x 48 at 5 frames a second.
  bool MakeMovie(int frames) {
    std::filesystem::create_directories(game_.PathOf("movie"));
    return WriteSolidColourOgv(game_.PathOf("movie/solid.ogv"), kMovieColour, 64, 48, frames, 5);
  }
  GameFolder game_;
};

TEST_F(MovieWindow, ShowsInsideTheGamePictureInAWindowAndInFullScreen) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  // Long enough to be seen; the test ends the game once it has.
  if (!MakeMovie(300)) GTEST_SKIP() << "GStreamer cannot make Theora movies here";
  struct Case {
    bool fullscreen;
    Box expected;
  };
  // Without a window manager the 640 x 480 window is centred; in full screen it covers the
  // 1024 x 600 screen, where the game picture is 800 x 600 between black letterboxes of 112
  // columns.
  for (const Case& c : {Case{false, Box{192, 60, 831, 539, 640 * 480}},
                        Case{true, Box{112, 0, 911, 599, 800 * 600}}}) {
    std::string frameBuffer = game_.PathOf(c.fullscreen ? "fb-fullscreen" : "fb-window");
    std::filesystem::create_directories(frameBuffer);
    XvfbServer server(frameBuffer, kDisplayWidth, kDisplayHeight);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    game_.Write("data/root.rb", MovieScript(c.fullscreen));
    RunOptions options;
    options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display()};
    pid_t pid = game_.Start(options);
    std::vector<uint32_t> screen = ScreenWithMovie(server);
    int windows = ShownTopLevelWindows(server.Display());
    kill(pid, SIGTERM);
    GameRun run = game_.Finish(pid);
    SaveScreenPng(screen, kDisplayWidth, kDisplayHeight,
                  (std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                   (c.fullscreen ? "movie_fullscreen.png" : "movie_window.png"))
                      .string());
    ASSERT_EQ(screen.size(), size_t{kDisplayWidth} * kDisplayHeight);
    Box box = MovieBox(screen, kDisplayWidth);
    EXPECT_EQ(box.left, c.expected.left) << c.fullscreen;
    EXPECT_EQ(box.top, c.expected.top) << c.fullscreen;
    EXPECT_EQ(box.right, c.expected.right) << c.fullscreen;
    EXPECT_EQ(box.bottom, c.expected.bottom) << c.fullscreen;
    EXPECT_EQ(box.count, c.expected.count) << c.fullscreen;
    if (c.fullscreen) {
      EXPECT_EQ(screen[300 * kDisplayWidth], 0u) << "the letterbox is black";
      EXPECT_EQ(screen[300 * kDisplayWidth + 111], 0u) << "the letterbox is black";
      EXPECT_EQ(screen[300 * kDisplayWidth + 912], 0u) << "the letterbox is black";
      EXPECT_EQ(screen[300 * kDisplayWidth + 1023], 0u) << "the letterbox is black";
    }
    EXPECT_EQ(windows, 1) << "only the game's window is on the screen";
    EXPECT_EQ(run.status, 0);
    for (const nlohmann::json& box : run.boxes) ADD_FAILURE() << box.dump();
  }
}

TEST_F(MovieWindow, AOneFrameKvfShowsForTheLengthOfItsTrack) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  KvfBytes still;
  still.width = 32;
  still.height = 24;
  still.frameCount = 1;
  still.frames = {SolidJpeg(32, 24, 0x33, 0x66, 0xCC)};
  game_.Write("data/still.kvf", EncodeKvf(still));
  game_.Write("data/still.ogg", EncodeOgg(std::vector<int16_t>(44100, 0), 1, 44100));
  std::filesystem::create_directories(game_.PathOf("fb"));
  XvfbServer server(game_.PathOf("fb"), kDisplayWidth, kDisplayHeight);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  game_.Write("data/root.rb", MovieScript(false, "still.kvf"));
  RunOptions options;
  options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Display()};
  pid_t pid = game_.Start(options);
  // The still shows for its one second only: judged on any screen that shows all of it.
  long most = 0;
  WaitUntil([&] {
    most = std::max(most, MovieBox(server.Screen(), kDisplayWidth).count);
    return most == 640 * 480;
  });
  GameRun run = game_.Finish(pid);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(most, 640 * 480) << "the still picture never covered the whole game picture";
  // The track is one second long, and the movie lasts as long.
  long played = std::atol(game_.Read("played").c_str());
  EXPECT_GE(played, 900);
}

TEST_F(MovieWindow, HeadlessTheMovieLastsItsOwnLength) {
  if (!MakeMovie(10)) GTEST_SKIP() << "GStreamer cannot make Theora movies here";
  game_.Write("data/root.rb", MovieScript(false));
  GameRun run = game_.Run();
  EXPECT_EQ(run.status, 0);
  for (const nlohmann::json& box : run.boxes) ADD_FAILURE() << box.dump();
  // 10 frames at 5 a second.
  long played = std::atol(game_.Read("played").c_str());
  EXPECT_GE(played, 1900);
  EXPECT_LT(played, 30000);
}

}  // namespace
