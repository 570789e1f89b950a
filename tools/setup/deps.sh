#!/usr/bin/env bash
# Installs the Debian packages Velmora needs; skips what is already there.
#   deps.sh play   what building and playing the game needs
#   deps.sh test   that, and what the tests need: clang with its sanitizer and
#                  fuzzing runtime, GoogleTest, Google Benchmark, Xvfb
set -euo pipefail
play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-ipafont-mincho
  libvorbis-dev libogg-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  espeak-ng
)
test=(
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb libx11-dev
)
case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac
# one query for all of them: a second run that finds everything costs no more
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '$NF == "installed" {print $1}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p" <<<"$installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
