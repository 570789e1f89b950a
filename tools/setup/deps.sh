#!/usr/bin/env bash
# Installs the Debian packages Velmora needs; skips what is already there.
#   deps.sh play [stamp]   what building and playing the game needs
#   deps.sh test [stamp]   that, and what the tests need: clang with its sanitizer
#                          and fuzzing runtime, GoogleTest, Google Benchmark, Xvfb
# With a stamp file the check is skipped while the stamp is newer than the
# package database and this script: nothing can have been removed since.
set -euo pipefail
status=/var/lib/dpkg/status
stamp=${2:-}
if [[ -n $stamp && -f $stamp && -f $status && $stamp -nt $status && $stamp -nt ${BASH_SOURCE[0]} ]]; then
  exit 0
fi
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
  *) echo "usage: $0 play|test [stamp]" >&2; exit 2 ;;
esac
# one query for all of them, and no program started per package
declare -A installed=()
while read -r name state; do
  if [[ $state == installed ]]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n ${installed[$p]:-} ]] || missing+=("$p")
done
remember() { [[ -z $stamp ]] || { mkdir -p "$(dirname "$stamp")" && touch "$stamp"; }; }
if [[ ${#missing[@]} -eq 0 ]]; then
  remember
  exit 0
fi
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
remember
