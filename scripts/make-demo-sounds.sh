#!/usr/bin/env bash
# Makes the demo's two sounds from nothing but arithmetic, so that every asset of the demo is
# the project's own: a 10-second looping tune (a 2-second introduction, then four bars that
# repeat, marked by the LOOPSTART/LOOPLENGTH comments) and a short "catch" chime.
# Needs awk and oggenc (vorbis-tools, installed by scripts/install-deps.sh).
# Run again after changing it: ./scripts/make-demo-sounds.sh
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/examples/demo/data"
rate=22050

# Writes signed 16-bit little-endian mono samples of the sum of the voices described in awk.
pcm() {
  LC_ALL=C awk -v rate="$rate" "
    function freq(m) { return 440 * 2 ^ ((m - 69) / 12) }
    # A note of MIDI number m that started tn seconds ago and lasts len seconds: a soft tone
    # whose envelope falls to zero at its end, so nothing clicks, not even at the loop point.
    function note(m, tn, len, bright,   e) {
      if (tn < 0 || tn >= len) return 0
      e = (1 - tn / len) ^ 2
      if (tn < 0.005) e *= tn / 0.005
      return e * (sin(6.283185 * freq(m) * tn) + bright * sin(12.56637 * freq(m) * tn))
    }
    function put(v) {
      v = int(v * 32767); if (v > 32767) v = 32767; if (v < -32768) v = -32768
      if (v < 0) v += 65536
      printf \"%c%c\", v % 256, int(v / 256)
    }
    BEGIN { $1 }"
}

# The tune: 120 beats a minute, bar 0 the introduction, bars 1-4 the loop (C, Am, F, G).
pcm '
  split("0 4 7 12 7 4 7 4", shape)
  split("48 48 45 41 43", bass); split("0 0 76 79 76 72 77 72 74 71", lead)
  frames = 10 * rate
  for (i = 0; i < frames; i++) {
    t = i / rate; bar = int(t / 2); tb = t - 2 * bar
    eighth = int(tb / 0.25); te = tb - 0.25 * eighth
    beat = int(tb / 0.5); tq = tb - 0.5 * beat
    half = int(tb / 1); th = tb - half
    root = bass[bar + 1] + 12
    v = 0.22 * note(root + shape[eighth + 1], te, 0.25, 0.3)
    v += 0.30 * note(bass[bar + 1], tq, 0.5, 0.1)
    if (bar > 0) v += 0.20 * note(lead[2 * bar + half + 1], th, 1, 0.15)
    put(v)
  }' | oggenc -Q -r -B 16 -C 1 -R "$rate" --raw-endianness 0 -q 0 \
  -c "TITLE=Star Catcher" -c LOOPSTART=$((2 * rate)) -c LOOPLENGTH=$((8 * rate)) \
  -o "$out/bgm.ogg" -

# The catch chime: two quick rising notes.
pcm '
  for (i = 0; i < 0.3 * rate; i++) {
    t = i / rate
    put(0.5 * note(88, t, 0.12, 0.2) + 0.5 * note(95, t - 0.08, 0.22, 0.2))
  }' | oggenc -Q -r -B 16 -C 1 -R "$rate" --raw-endianness 0 -q 2 -o "$out/catch.ogg" -
