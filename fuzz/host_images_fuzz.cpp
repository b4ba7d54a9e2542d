// Feeds arbitrary bytes to the images built on the host: as a TVK package to the K4 downloadable image
// builder, whose image must agree with its own header and entry headers, and which must leave nothing
// extracted behind (the extraction folder included).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "HVTK4Toolbox.h"

namespace {

volatile size_t g_sink = 0;
std::string g_dir;
std::string g_package;
std::string g_tmp;

uint32_t LE32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void BuildImage(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(g_package.c_str(), "wb");
  if (!f) return;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  HVTK4Toolbox toolbox;
  HVTK4Toolbox::tS_BinFile* image = toolbox.BuildDownloableTVKImage(wxString::FromUTF8(g_package.c_str()));
  if (image) {
    // The header's count and the entries' lengths describe the image exactly, the firmware last.
    if (image->size < HVTK4Toolbox::kImageHeaderSize) __builtin_trap();
    if (std::memcmp(image->bytes, HVTK4Toolbox::kImageMarker, 16) != 0) __builtin_trap();
    const uint32_t count = LE32(image->bytes + 16);
    uint64_t at = HVTK4Toolbox::kImageHeaderSize;
    uint32_t last_target = 99;
    for (uint32_t i = 0; i < count; ++i) {
      if (at + HVTK4Toolbox::kEntryHeaderSize > image->size) __builtin_trap();
      last_target = LE32(image->bytes + at + 4);
      at += HVTK4Toolbox::kEntryHeaderSize + uint64_t{LE32(image->bytes + at)};
    }
    if (at != image->size || count == 0 || last_target != 0) __builtin_trap();
    g_sink += image->size;
    HVTK4Toolbox::Release(image);
  }
  if (!std::filesystem::is_empty(g_tmp)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/corvanta-host-images-fuzz-XXXXXX";
  if (!::mkdtemp(dir)) std::abort();
  g_dir = dir;
  g_package = g_dir + "/input.tvk";
  // Package extractions go to a temporary folder of this run's own, checked empty after every build.
  g_tmp = g_dir + "/tmp";
  std::filesystem::create_directory(g_tmp);
  ::setenv("TMPDIR", g_tmp.c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(g_dir); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BuildImage(data, size);
  return 0;
}
