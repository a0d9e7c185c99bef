// Every thread of the running program but the main one blocks the quit signals, so that the
// kernel hands them to the main thread, whose waits they cut short: the program's own threads
// (raster workers, the audio engine, faders, the movie decoder) and those its libraries start
// (SDL's audio thread, GStreamer's streaming threads).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/game_folder.h"
#include "support/kvf_files.h"
#include "support/ogg_writer.h"
#include "support/wait_until.h"
#include "support/wav_files.h"

namespace {

struct ThreadState {
  std::string name;
  bool running = false;  // false once the thread has ended
  uint64_t blocked = 0;  // bit n - 1 for signal n
};

ThreadState ReadThread(const std::filesystem::path& task) {
  ThreadState state;
  std::ifstream status(task / "status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Name:\t")) state.name = line.substr(6);
    if (line.starts_with("State:\t")) state.running = line.substr(7, 1) != "Z";
    if (line.starts_with("SigBlk:\t")) state.blocked = std::stoull(line.substr(8), nullptr, 16);
  }
  return state;
}

constexpr uint64_t Bit(int signal) { return uint64_t{1} << (signal - 1); }

TEST(ThreadSignals, EveryThreadButTheMainOneBlocksTheQuitSignals) {
  GameFolder game;
  game.Write("data/a.ogg", EncodeOgg(TestSignal(22050, 1), 1, 22050));
  game.Write("data/m.kvf", EncodeKvf(GreyKvf(32, 24, 30.0, std::vector<uint8_t>(15, 128))));
  game.Write("movie/clip.wav", SilentWav(8000, 8000));
  game.Write("data/root.rb", R"(
def Game.initialize
  $sound = Sound.new
  $sound.load('a.ogg')
  $sound.play(true, true, 100000)
  $dot = Texture.new(8, 8)
end
def Game.update
  Draw.to(0, 0)
  Draw.put($dot)
  Game.movie('m.kvf', false)
  Game.movie('clip.wav', false)
  File.open('done', 'w') {}
  exit
end
def Game.finalize; end
Game.window(64, 48)
)");
  const uint64_t quit = Bit(SIGTERM) | Bit(SIGINT) | Bit(SIGHUP);
  pid_t pid = game.Start();
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::set<pid_t> seen;
  std::set<std::string> unblocked;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ScaledSeconds(60));
  while (ReadThread(tasks / std::to_string(pid)).running && !game.Exists("done") &&
         std::chrono::steady_clock::now() < deadline) {
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
      pid_t tid = std::stoi(task.path().filename().string());
      ThreadState state = ReadThread(task.path());
      if (tid == pid || !state.running) continue;
      seen.insert(tid);
      if ((state.blocked & quit) != quit) unblocked.insert(state.name);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  GameRun run = game.Finish(pid);
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const std::string& name : unblocked) ADD_FAILURE() << "takes the quit signals: " << name;
  // The engine's and SDL's audio threads, a fader and a raster worker at least.
  EXPECT_GE(seen.size(), 4u);
}

}  // namespace
