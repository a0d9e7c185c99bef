#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the game need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  # The test script's builds share compiled objects through it.
  ccache
  libmruby-dev
  libpng-dev zlib1g-dev libjpeg-dev
  libvorbis-dev libogg-dev vorbis-tools
  libpcre2-dev nlohmann-json3-dev
  libsdl2-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth
  # The program's X error handler; the tests ask their private X server which windows are on
  # its screen (SDL needs it too) and press keys and click there as the player would.
  libx11-dev libxtst-dev
  # A light desktop's window manager, without a compositor, for the tests of what the game
  # window shows under message boxes and where the boxes' frames go.
  openbox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
