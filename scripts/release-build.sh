# The program's Release build in build/release, shared by "setup.sh run" and try-simulated.sh (sourced
# by both; not run on its own). CMake's configure step runs only for a folder not configured yet, or
# configured with other settings; otherwise ninja re-runs CMake by itself when a CMakeLists.txt
# changed. The tests are configured (their simulator lives there) but only the named targets are built.
#
#   release_build <target>...        uses $jobs parallel jobs (default: the number of cores)
release_dir=build/release
release_flags=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=ON)

release_build() {
  local stamp="$release_dir/.configured-with" wanted="${release_flags[*]}"
  if [ ! -f "$release_dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
    cmake -S . -B "$release_dir" "${release_flags[@]}"
    echo "$wanted" >"$stamp"
  fi
  cmake --build "$release_dir" -j "${jobs:-$(nproc)}" --target "$@"
}
