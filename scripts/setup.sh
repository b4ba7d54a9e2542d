#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then either starts the program
# ("run", the default) or runs every test ("test"): unit and network tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded ones again under ThreadSanitizer, and the fuzz targets for a
# bounded time; the time of each stage is printed at the end. Runs as root, or with sudo (used only to
# install missing packages).
set -euo pipefail
mode=${1:-run}
shift || true
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ clang lld libclang-rt-14-dev pkg-config python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libpcap-dev libwxgtk3.2-dev libtinyxml2-dev libssl-dev libxml2-utils
  xvfb xauth iproute2 procps
  # the window manager that the acceptance run starts on its own display to check how windows stack
  openbox
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "missing packages (${missing[*]}): run this as root, or with sudo" >&2; exit 1; }
    sudo=sudo
  fi
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)

case "$mode" in
run)
  # Configured at the first run (and when its settings change), built when a source changed.
  source scripts/release-build.sh
  release_build corvanta
  exec "$release_dir/src/view/corvanta" "$@"
  ;;
test)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
  # The GUI tests share one display; -noreset keeps it from resetting whenever its last client leaves
  # (a client that connects during a reset can wait for an answer that never comes). Its size is that of
  # the test programs' own displays (tests/support/private_display.h): the widest window fits.
  xvfb=(xvfb-run -a -s "-screen 0 1600x1200x24 -noreset")

  # The time of each stage and the disk space left after it, printed at the end (also when a stage
  # fails).
  stage_names=()
  stage_times=()
  stage_free=()
  stage_name=""
  stage_start=$SECONDS
  all_start=$SECONDS
  stage() {
    if [ -n "$stage_name" ]; then
      stage_names+=("$stage_name")
      stage_times+=($((SECONDS - stage_start)))
      stage_free+=("$(df -Pm . 2>/dev/null | awk 'NR == 2 { printf "%.1f GB", $4 / 1024 }')")
    fi
    stage_name=$1
    stage_start=$SECONDS
  }
  report() {
    local status=$? i failed=$stage_name
    stage ""
    echo
    echo "stage times ($jobs cores), and the disk space left after each:"
    for i in "${!stage_names[@]}"; do
      printf '  %-28s %4d:%02d   %s free\n' "${stage_names[$i]}" $((stage_times[i] / 60)) $((stage_times[i] % 60)) \
        "${stage_free[$i]}"
    done
    printf '  %-28s %4d:%02d\n' "total" $(((SECONDS - all_start) / 60)) $(((SECONDS - all_start) % 60))
    if [ -n "${fuzz_failed:-}" ] && [ -s "$fuzz_failed" ]; then
      echo
      sed 's/^/  /' "$fuzz_failed"
    fi
    [ "$status" -eq 0 ] || echo "FAILED (exit status $status) in stage: ${failed:-set-up}"
    # Cases that failed after the other cases of their program and passed alone count as passed; each
    # hides a fault, of what an earlier case left behind or of a case that the load of the run (its
    # other programs on the same cores) made fail, so the list is shown whatever the outcome.
    if [ -s "$passed_alone" ]; then
      echo
      echo "cases that failed with the rest of their program and passed alone (they depend on what earlier cases left behind, or on the machine's load):"
      sed 's/^/  /' "$passed_alone"
    fi
  }
  trap report EXIT
  passed_alone=$PWD/build/passed-only-alone.txt
  mkdir -p build
  : >"$passed_alone"
  export CORVANTA_PASSED_ALONE_FILE=$passed_alone

  # The test builds link with lld when it is there (far faster than the default linker on the many
  # sanitizer executables) and keep only line tables as debug information: enough for the sanitizers'
  # stack traces, and much less to compile and link. A build for the debugger is configured by hand.
  # Each test program is one ctest test whose cases share a process; a case that does not pass there
  # is decided by a run of its own (see cmake/Testing.cmake).
  build_flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    "-DCMAKE_C_FLAGS_DEBUG=-gline-tables-only" "-DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only"
    -DCORVANTA_TEST_RUNS=program)
  linker=()
  if command -v ld.lld >/dev/null; then
    linker=(-fuse-ld=lld)
    build_flags+=("-DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld")
  fi
  # The libraries are thin archives: they name their objects instead of holding copies of them.
  build_flags+=(
    "-DCMAKE_C_ARCHIVE_CREATE=<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>"
    "-DCMAKE_CXX_ARCHIVE_CREATE=<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>"
    "-DCMAKE_C_ARCHIVE_APPEND=<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>"
    "-DCMAKE_CXX_ARCHIVE_APPEND=<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  # The sanitizer build links about a hundred test programs, each with most of the libraries; as they
  # come, they fill about 8 GB of disk, too much for some machines. Linked as programs that are not
  # position-independent (no dynamic relocations for the sanitizers' tables), with unreferenced sections
  # dropped and their line tables compressed, the whole build takes about 5.5 GB.
  asan_size_flags=("-DCMAKE_EXE_LINKER_FLAGS=${linker[*]} -no-pie -Wl,--gc-sections -Wl,--compress-debug-sections=zlib")

  # 1. Every test under AddressSanitizer + UBSan; the same build carries the fuzz targets and the
  #    benchmarks (built, so that they keep building; run by hand).
  stage "asan: configure"
  cmake -S . -B build/asan -G Ninja "${build_flags[@]}" "${asan_size_flags[@]}" \
    -DCORVANTA_SANITIZER=address -DCORVANTA_FUZZ=ON -DCORVANTA_BENCH=ON
  stage "asan: build"
  cmake --build build/asan -j "$jobs"
  stage "asan: tests"
  "${xvfb[@]}" ctest --test-dir build/asan -j "$jobs" --output-on-failure --no-tests=error

  # 2. Fuzzing, from a copy of each target's corpus, as many targets at once as there are cores.
  #    FUZZ_SECONDS=<n> fuzzes every target for n seconds; without it the targets share a budget of
  #    FUZZ_BUDGET seconds of wall time (120 by default), at least 5 seconds each.
  stage "fuzz"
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
      # Told again at the very end, where a short view of the output still shows it.
      { echo "fuzz target $name failed; the input is kept in $work:"
        grep -m 1 -E '^==[0-9]+==ERROR|^SUMMARY|runtime error|ALARM|out-of-memory|deadly signal' "$work/log" || true
        grep -E '^ +#[0-9]+ ' "$work/log" | head -n 12 || true
        grep -m 1 -E '^SUMMARY' "$work/log" || true
        # A small input is printed whole (base64), so that it can be replayed from this output alone.
        for unit in "$work"/crash-* "$work"/leak-* "$work"/oom-* "$work"/timeout-* "$work"/slow-unit-*; do
          [ -f "$unit" ] || continue
          if [ "$(stat -c %s "$unit")" -le 4096 ]; then
            echo "input $(basename "$unit"), base64:"
            base64 -w 100 "$unit"
          fi
        done
        echo; } >>"$fuzz_failed"
      return 1
    fi
  }
  fuzz_failed=$PWD/build/fuzz-failed.txt
  : >"$fuzz_failed"
  export fuzz_failed
  export -f fuzz_one
  shopt -s nullglob
  fuzzers=()
  for f in build/asan/fuzz/*_fuzz; do fuzzers+=("$PWD/$f"); done
  if [ ${#fuzzers[@]} -gt 0 ]; then
    if [ -n "${FUZZ_SECONDS:-}" ]; then
      fuzz_seconds=$FUZZ_SECONDS
    else
      fuzz_seconds=$(((${FUZZ_BUDGET:-120} * jobs) / ${#fuzzers[@]}))
      [ "$fuzz_seconds" -ge 5 ] || fuzz_seconds=5
    fi
    echo "fuzzing ${#fuzzers[@]} targets for ${fuzz_seconds}s each, $jobs at a time"
    printf '%s\n' "${fuzzers[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$fuzz_seconds"
  fi

  # 3. Threaded and network tests again under ThreadSanitizer: only their programs and the libraries
  #    they link are built.
  stage "tsan: configure"
  cmake -S . -B build/tsan -G Ninja "${build_flags[@]}" "-DCMAKE_EXE_LINKER_FLAGS=${linker[*]}" \
    -DCORVANTA_SANITIZER=thread -DCORVANTA_GUI=OFF
  stage "tsan: build"
  cmake --build build/tsan -j "$jobs" --target corvanta_tests
  stage "tsan: tests"
  ctest --test-dir build/tsan -j "$jobs" --output-on-failure --no-tests=error
  stage ""
  ;;
*)
  echo "usage: $0 [run|test] [program arguments]" >&2
  exit 2
  ;;
esac
