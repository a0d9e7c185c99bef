#!/bin/sh
# Frames a game's loop runs in its first second, five times: 60 on a machine with time to spare.
# The whole engine (build/src/halvrin), headless. Builds nothing: run it from the source tree
# after `cmake --build build`, on an otherwise idle machine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${BUILD_DIR:-$root/build}/src/halvrin
[ -x "$exe" ] || { echo "missing $exe: build the tree first" >&2; exit 1; }

game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
mkdir "$game/data"
cp "$exe" "$game/halvrin"
cat >"$game/data/root.rb" <<'RUBY'
def Game.initialize
  $frames = 0
  $start = Game.gettimer
end
def Game.update
  $frames += 1
  return if Game.gettimer - $start < 1000
  File.open('frames.txt', 'w') { |f| f.write($frames.to_s) }
  exit
end
Game.window(160, 120)
RUBY
for run in 1 2 3 4 5; do
  (cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$game" \
    HALVRIN_MSGBOX_ANSWERS=ok timeout 60 ./halvrin >/dev/null 2>&1) || true
  echo "run $run: $(cat "$game/frames.txt" 2>/dev/null || echo 'no result') frames in the first second"
  rm -f "$game/frames.txt"
done
