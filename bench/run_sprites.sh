#!/bin/sh
# Largest number of 32 x 32 textured sprites a 640 x 480 frame holds at 60 frames per second:
# the whole engine (build/src/halvrin running bench/sprites_game/root.rb, headless), then SDL2's
# own renderer with the "opengl" driver under Xvfb and with the "software" driver. Each N is
# judged by the median of three one-second windows, and a failing N is measured once more.
# Builds nothing: run it from the source tree after `cmake --build build`.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
for exe in "$build/src/halvrin" "$build/bench/bench_sdl_sprites"; do
  [ -x "$exe" ] || { echo "missing $exe: build the tree first" >&2; exit 1; }
done

game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
mkdir "$game/data"
cp "$build/src/halvrin" "$game/halvrin"
cp "$root/bench/sprites_game/root.rb" "$game/data/root.rb"

echo "measuring the engine (takes a few minutes)..." >&2
(cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$game" timeout 600 ./halvrin \
  >"$game/halvrin.log" 2>&1) || true
engine=$(cat "$game/sprites.txt" 2>/dev/null || echo "failed: halvrin wrote no result")
engine_rates=$(cat "$game/sprites.log" 2>/dev/null || true)

echo "measuring SDL2's renderers..." >&2
if command -v xvfb-run >/dev/null 2>&1; then
  sdl=$(timeout 600 xvfb-run -a -s "-screen 0 1024x768x24" "$build/bench/bench_sdl_sprites" \
    opengl software 2>/dev/null) || true
else
  sdl="opengl unavailable xvfb-run is not installed
$(SDL_VIDEODRIVER=dummy timeout 600 "$build/bench/bench_sdl_sprites" software 2>/dev/null)"
fi
line() { printf '%s\n' "$sdl" | grep "^$1 " | cut -d' ' -f2- ; }
opengl=$(line opengl); software=$(line software)

printf '\nSprites per frame at 60 fps, 640 x 480, 32 x 32 textured and alpha-blended\n'
printf 'threads (nproc): %s\n\n' "$(nproc)"
printf '| %-44s | %s\n' "renderer" "largest N"
printf '|%s|%s\n' "----------------------------------------------" "----------"
printf '| %-44s | %s\n' "halvrin (Draw mode 0, software rasterizer)" "$engine"
printf '| %-44s | %s\n' "SDL2 renderer \"opengl\" (Xvfb)" "${opengl:-unavailable (no output)}"
printf '| %-44s | %s\n' "SDL2 renderer \"software\" (Xvfb)" "${software:-unavailable (no output)}"

# Every measurement, so that the curve behind each figure can be seen.
printf '\nFrames per second of each N (three one-second windows, their median, the verdict)\n'
printf '%s\n' "$engine_rates" | sed 's/^/halvrin /'
printf '%s\n' "$sdl" | grep '^rate ' | cut -d' ' -f2- || true
