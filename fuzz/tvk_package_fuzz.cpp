// Feeds arbitrary package bytes through the upgrade's package handling: unpacking into a private
// folder under base names, typing and checking the listed members, the chip information of the
// package, and the "hw_version.txt" reader on the raw bytes. Nothing may be written outside the
// folder, and the folder must be gone once the package's files are deleted.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "UpgradeUtils.h"

namespace {

volatile size_t g_sink = 0;
std::string g_package;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/corvanta-tvk-fuzz-XXXXXX";
  if (!::mkdtemp(dir)) std::abort();
  g_package = std::string(dir) + "/input.tvk";
  std::atexit([] { std::filesystem::remove_all(std::filesystem::path(g_package).parent_path()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  engine_app::tS_ChipInfo raw;
  g_sink += upgrade_utils::ReadHwVersionText(bytes, raw) + raw.chip_line + raw.sub_value + raw.chip_type;

  FILE* f = std::fopen(g_package.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const wxString path = wxString::FromUTF8(g_package.c_str());

  upgrade_utils::TExtractFolder folder;
  wxArrayString names;
  const bool ok = upgrade_utils::UnTarTVK(path, folder, names);
  g_sink += ok + names.size();
  for (const wxString& name : names) {
    engine_app::UpgradeType type;
    if (upgrade_utils::UpgradeType(name, type)) g_sink += type;
    const std::string file(upgrade_utils::GetImgFileFullPath(folder, name).utf8_str());
    if (folder.Exists() && file.compare(0, folder.Path().size() + 1, folder.Path() + "/") != 0) __builtin_trap();
  }
  g_sink += upgrade_utils::IsAValidTVKFile(names) + upgrade_utils::IsFWDualImgTVK(names);
  if (folder.Exists()) {
    for (auto& e : std::filesystem::recursive_directory_iterator(folder.Path()))
      if (!e.is_regular_file() || e.path().parent_path() != folder.Path()) __builtin_trap();
  }
  const std::string root = folder.Path();
  upgrade_utils::DeleteFiles(folder, names);
  if (!root.empty() && std::filesystem::exists(root)) __builtin_trap();

  engine_app::tS_ChipInfo info;
  g_sink += upgrade_utils::GetChipInfoFromTVK(path, info) + info.chip_line + info.sub_value + info.chip_type;
  return 0;
}
