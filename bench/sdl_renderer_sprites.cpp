// The sprite load of bench/sprites_game/root.rb drawn through SDL2's own renderer, for comparison
// with the engine: how many 32 x 32 textured, alpha-blended sprites a 640 x 480 window takes per
// frame while holding 60 frames per second, for each render driver named on the command line.
//
// One line per driver on stdout: "<driver> <largest N> <what drew it>", or
// "<driver> unavailable <why>" when SDL cannot create that renderer here; before it, one
// "rate ..." line per measurement of an N.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSprite = 32;
constexpr double kTargetFps = 59.0;  // one frame of slack for the edges of the measuring window
constexpr int kWindows = 3;

struct Placement {
  float x, y, angle;
};

// A ball like the engine benchmarks use: opaque inside, a rim of partial alpha, clear corners.
SDL_Texture* MakeBall(SDL_Renderer* renderer) {
  std::vector<uint32_t> pixels(kSprite * kSprite);
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x) {
      double d = std::hypot(x - 15.5, y - 15.5);
      double a = std::clamp(16.0 - d, 0.0, 1.0) * (d < 14 ? 1.0 : 0.6);
      uint32_t alpha = static_cast<uint32_t>(a * 255);
      pixels[y * kSprite + x] = (alpha << 24) | 0x00E0A040u;
    }
  }
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     kSprite, kSprite);
  if (t == nullptr) return nullptr;
  SDL_UpdateTexture(t, nullptr, pixels.data(), kSprite * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// The same mix as the script: odd sprites get four corner colours, every fourth one is turned.
void DrawSprites(SDL_Renderer* renderer, SDL_Texture* ball, const std::vector<Placement>& spots,
                 int count, int frame) {
  static const SDL_Color kCorners[4] = {
      {255, 64, 64, 255}, {64, 255, 64, 255}, {64, 64, 255, 224}, {255, 255, 255, 192}};
  static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
  for (int i = 0; i < count; ++i) {
    const Placement& p = spots[(i + frame * 7) % spots.size()];
    if (i % 2 == 1) {
      SDL_Vertex v[4];
      for (int c = 0; c < 4; ++c) {
        float u = static_cast<float>(c % 2), w = static_cast<float>(c / 2);
        v[c] = {{p.x + u * kSprite, p.y + w * kSprite}, kCorners[c], {u, w}};
      }
      SDL_RenderGeometry(renderer, ball, v, 4, kIndices, 6);
    } else {
      SDL_FRect dst = {p.x, p.y, kSprite, kSprite};
      if (i % 4 == 0) {
        SDL_RenderCopyExF(renderer, ball, nullptr, &dst, p.angle, nullptr, SDL_FLIP_NONE);
      } else {
        SDL_RenderCopyF(renderer, ball, nullptr, &dst);
      }
    }
  }
}

// Frames per second with `count` sprites over one-second windows after a short warm-up.
std::vector<double> MeasureWindows(SDL_Renderer* renderer, SDL_Texture* ball,
                                   const std::vector<Placement>& spots, int count) {
  int frame = 0;
  auto runFor = [&](uint64_t ms) {
    uint64_t start = SDL_GetTicks64();
    int frames = 0;
    while (SDL_GetTicks64() - start < ms) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      SDL_SetRenderDrawColor(renderer, 0, 0, 32, 255);
      SDL_RenderClear(renderer);
      DrawSprites(renderer, ball, spots, count, frame++);
      SDL_RenderPresent(renderer);
      ++frames;
    }
    return frames * 1000.0 / static_cast<double>(SDL_GetTicks64() - start);
  };
  runFor(300);
  std::vector<double> rates(kWindows);
  for (double& rate : rates) rate = runFor(1000);
  return rates;
}

// Whether `count` holds 60 fps, judged by the median of the windows, so that one window hit by
// a passing hiccup does not decide; a failing N is measured once more. Each measurement is
// printed as "rate <driver> <N> <window rates> median <median> <verdict>".
bool Holds(const std::string& driver, SDL_Renderer* renderer, SDL_Texture* ball,
           const std::vector<Placement>& spots, int count) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<double> rates = MeasureWindows(renderer, ball, spots, count);
    std::printf("rate %s %d", driver.c_str(), count);
    for (double r : rates) std::printf(" %.1f", r);
    std::sort(rates.begin(), rates.end());
    const double median = rates[rates.size() / 2];
    const bool held = median >= kTargetFps;
    std::printf(" median %.1f %s\n", median,
                held ? "held" : (attempt == 0 ? "failed, measured again" : "failed"));
    std::fflush(stdout);
    if (held) return true;
  }
  return false;
}

// Doubles N while 60 fps holds, then halves the gap between the last N that held and the first
// that did not, down to 2 % of N.
int LargestCountAt60(const std::string& driver, SDL_Renderer* renderer, SDL_Texture* ball,
                     const std::vector<Placement>& spots) {
  int good = 0, bad = 100;
  while (bad < (1 << 20) && Holds(driver, renderer, ball, spots, bad)) {
    good = bad;
    bad *= 2;
  }
  while (bad - good > std::max(1, good / 50)) {
    int mid = (good + bad) / 2;
    (Holds(driver, renderer, ball, spots, mid) ? good : bad) = mid;
  }
  return good;
}

std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "unknown GL";
}

void RunDriver(const std::string& driver, const std::vector<Placement>& spots) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Window* window =
      SDL_CreateWindow("sprites", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                       driver == "software" ? 0 : SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_RendererInfo info{};
  if (renderer != nullptr) SDL_GetRendererInfo(renderer, &info);
  SDL_Texture* ball = renderer != nullptr ? MakeBall(renderer) : nullptr;
  if (ball == nullptr || driver != info.name) {
    std::printf("%s unavailable %s\n", driver.c_str(),
                renderer != nullptr ? (std::string("got ") + info.name).c_str() : SDL_GetError());
  } else {
    std::string what = driver == "opengl" ? GlRendererName() : "SDL software renderer";
    std::printf("%s %d %s\n", driver.c_str(), LargestCountAt60(driver, renderer, ball, spots),
                what.c_str());
  }
  std::fflush(stdout);
  if (ball != nullptr) SDL_DestroyTexture(ball);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    for (int i = 1; i < argc; ++i) std::printf("%s unavailable %s\n", argv[i], SDL_GetError());
    return 1;
  }
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> x(0, kWidth - kSprite), y(0, kHeight - kSprite),
      angle(0, 360);
  std::vector<Placement> spots(8191);
  for (Placement& p : spots) p = {x(random), y(random), angle(random)};
  for (int i = 1; i < argc; ++i) RunDriver(argv[i], spots);
  SDL_Quit();
  return 0;
}
