// Unpacking an upgrade package into its private folder and removing it again (a 4 MiB firmware image,
// 512 KiB of microcode, a 64 KiB parameter image), reading the package's chip information, and the
// "hw_version.txt" reader on its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "UpgradeUtils.h"

namespace {

// One ustar member: header and data padded to whole records.
std::string Member(const std::string& name, const std::string& data) {
  // A ustar header is one 512-byte record, zero-filled so a name shorter than 100 bytes ends in
  // NUL.
  std::string h(512, '\0');
  name.copy(&h[0], 100);
  // Mode, owner and group as 7 octal digits plus NUL; the size follows as 11 octal digits and the
  // modification time as 0.
  std::snprintf(&h[100], 8, "%07o", 0644);
  std::snprintf(&h[108], 8, "%07o", 0);
  std::snprintf(&h[116], 8, "%07o", 0);
  std::snprintf(&h[124], 12, "%011lo", static_cast<unsigned long>(data.size()));
  std::snprintf(&h[136], 12, "%011o", 0);
  // Marks the member as a regular file.
  h[156] = '0';
  std::memcpy(&h[257], "ustar\0" "00", 8);
  // The checksum is summed with its own 8 bytes counted as spaces, then stored as 6 octal digits,
  // a NUL and a space.
  std::memset(&h[148], ' ', 8);
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  std::snprintf(&h[148], 8, "%06o", sum);
  h[155] = ' ';
  std::string padded = data;
  // Pads the data to a whole number of records: 50 bytes get 462 NULs, and 64 KiB gets none.
  padded.append((512 - data.size() % 512) % 512, '\0');
  return h + padded;
}

struct Package {
  std::string folder, path;
  size_t bytes = 0;
  Package() {
    // mkdtemp replaces the XXXXXX in place, so dir then holds the created folder's name.
    char dir[] = "/tmp/corvanta-upgrade-bench-XXXXXX";
    if (!::mkdtemp(dir)) std::abort();
    folder = dir;
    path = folder + "/package.tvk";
    // Four members, then two zero-filled records that end the archive.
    std::string tar = Member("paramconfig.bin", std::string(64 * 1024, 'P')) +
                      Member("fw_upgrade.bin", std::string(4 * 1024 * 1024, 'F')) +
                      Member("bin_upgrade.bin", std::string(512 * 1024, 'M')) +
                      Member("hw_version.txt", "version name: 1: v_B0_x\nflags: -DRELEASE_HVT9K7A\n") +
                      std::string(1024, '\0');
    bytes = tar.size();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(tar.data(), 1, tar.size(), f);
    std::fclose(f);
  }
  // Removes the folder together with the package and anything left in it.
  ~Package() { std::filesystem::remove_all(folder); }
};

void BM_UnpackAndRemovePackage(benchmark::State& state) {
  Package package;
  const wxString path = wxString::FromUTF8(package.path.c_str());
  for (auto _ : state) {
    upgrade_utils::TExtractFolder folder;
    wxArrayString names;
    // Each iteration unpacks and deletes again, so the measured time covers both.
    if (!upgrade_utils::UnTarTVK(path, folder, names) || !upgrade_utils::IsAValidTVKFile(names)) state.SkipWithError("unpack");
    upgrade_utils::DeleteFiles(folder, names);
  }
  // Bytes are the whole archive per iteration, padding included.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.bytes));
}
BENCHMARK(BM_UnpackAndRemovePackage)->Unit(benchmark::kMillisecond);

void BM_ChipInfoFromPackage(benchmark::State& state) {
  Package package;
  const wxString path = wxString::FromUTF8(package.path.c_str());
  for (auto _ : state) {
    engine_app::tS_ChipInfo info;
    if (!upgrade_utils::GetChipInfoFromTVK(path, info)) state.SkipWithError("chip info");
    benchmark::DoNotOptimize(info);
  }
}
BENCHMARK(BM_ChipInfoFromPackage)->Unit(benchmark::kMillisecond);

void BM_HwVersionText(benchmark::State& state) {
  std::string text;
  // 200 lines of the same "key: value" form come before the version name and flags lines, which
  // sit at the end of the text.
  for (int i = 0; i < 200; ++i) text += "key" + std::to_string(i) + ": value: more\n";
  text += "version name: 1: v_B0_x\nflags: -O2 -DRELEASE_HVT9K7F\n";
  for (auto _ : state) {
    engine_app::tS_ChipInfo info;
    benchmark::DoNotOptimize(upgrade_utils::ReadHwVersionText(text, info));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_HwVersionText);

}  // namespace
