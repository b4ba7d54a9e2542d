#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then either starts the program
# ("run", the default) or runs every test ("test"): unit and network tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded ones again under ThreadSanitizer, and each fuzz target for a
# bounded time.
set -euo pipefail
mode=${1:-run}
shift || true
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libpcap-dev libwxgtk3.2-dev libtinyxml2-dev libssl-dev libxml2-utils
  xvfb xauth iproute2 procps
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)

case "$mode" in
run)
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF
  cmake --build build/release -j "$jobs"
  program=build/release/src/view/corvanta
  if [ -x "$program" ]; then
    exec "$program" "$@"
  fi
  echo "built: the libraries are ready; the program itself is not part of the tree yet"
  ;;
test)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
  fuzz_seconds=${FUZZ_SECONDS:-30}
  xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")

  # 1. Every test under AddressSanitizer + UBSan; the same build carries the fuzz targets.
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCORVANTA_SANITIZER=address -DCORVANTA_FUZZ=ON -DCORVANTA_BENCH=ON
  cmake --build build/asan -j "$jobs"
  "${xvfb[@]}" ctest --test-dir build/asan -j "$jobs" --output-on-failure --no-tests=error

  # 2. Each fuzz target for a bounded time, from a copy of its corpus, as many at once as there are cores.
  fuzz_one() {
    local fuzzer=$1 seconds=$2 name work
    name=$(basename "$fuzzer")
    work=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
    if (cd "$work" && "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 \
          -artifact_prefix="$work/" "$work" >"$work/log" 2>&1); then
      echo "fuzz $name: $(grep -E '^Done' "$work/log" | tail -n 1)"
      rm -rf "$work"
    else
      tail -n 60 "$work/log"
      echo "fuzz target $name failed; the input is kept in $work"
      return 1
    fi
  }
  export -f fuzz_one
  shopt -s nullglob
  fuzzers=()
  for f in build/asan/fuzz/*_fuzz; do fuzzers+=("$PWD/$f"); done
  echo "fuzzing ${#fuzzers[@]} targets for ${fuzz_seconds}s each, $jobs at a time"
  printf '%s\n' "${fuzzers[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$fuzz_seconds"

  # 3. Threaded and network tests again under ThreadSanitizer.
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCORVANTA_SANITIZER=thread -DCORVANTA_GUI=OFF
  cmake --build build/tsan -j "$jobs"
  ctest --test-dir build/tsan -j "$jobs" --output-on-failure --no-tests=error
  ;;
*)
  echo "usage: $0 [run|test] [program arguments]" >&2
  exit 2
  ;;
esac
