#!/usr/bin/env bash
# Installs what is missing, then builds twice and runs the tests of both builds:
#  - clang with AddressSanitizer and UndefinedBehaviorSanitizer (and the libFuzzer
#    targets): every test, in build-test/;
#  - gcc without sanitizers: the tests again, in build-gcc/, so what only gcc warns
#    about, or what only its code gets wrong, fails here too.
# Both treat warnings as errors. The gcc build runs at a lower priority beside the
# sanitizer build and its tests, which leave cores idle.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/setup/deps.sh" test || exit 1
jobs=$(nproc)
san="$root/build-test"
gcc="$root/build-gcc"
start=$SECONDS
status=0

# Ninja when the folder is new (a folder made earlier keeps its generator).
generator() { [[ -f "$1/CMakeCache.txt" ]] || echo "-GNinja"; }

mkdir -p "$gcc"
(
  cmake -S "$root" -B "$gcc" $(generator "$gcc") -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ &&
    nice -n 10 cmake --build "$gcc" -j"$jobs"
) >"$gcc/ci-build.log" 2>&1 &
gcc_build=$!

cmake -S "$root" -B "$san" $(generator "$san") -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON \
  -DVELMORA_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ &&
  cmake --build "$san" -j"$jobs" || status=1
san_built=$SECONDS
if [[ $status -eq 0 ]]; then
  (cd "$san" && ctest -j"$jobs" --output-on-failure --timeout 600) || status=1
fi
san_tested=$SECONDS

if wait "$gcc_build"; then
  gcc_built=$SECONDS
  (cd "$gcc" && ctest -j"$jobs" --output-on-failure --timeout 600) || status=1
else
  gcc_built=$SECONDS
  echo "gcc build failed:"
  tail -n 60 "$gcc/ci-build.log"
  status=1
fi
echo "times (s from start): sanitizer build $((san_built - start)), its tests $((san_tested - start)), gcc build $((gcc_built - start)), all $((SECONDS - start))"
exit $status
