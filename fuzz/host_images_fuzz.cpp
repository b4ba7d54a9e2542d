// Feeds arbitrary bytes to the images built on the host. First byte even: the rest is a TVK package for
// the K4 downloadable image builder, whose image must agree with its own header and entry headers, and
// which must leave nothing extracted behind (the extraction folder included). First byte odd: the rest
// scripts an adapter's answers (chip line, revision, then item size, count and items per read) for the
// K3, K7 and TR-069 dumpers, whose images must stay within their 4,096 bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "HVTK4Toolbox.h"
#include "ParamConfigDumper.h"
#include "ParamDescriptorLib.h"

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

// An adapter whose answers are read from the input; an exhausted input answers nothing.
class FuzzBridge : public IParamDumpBridge {
 public:
  FuzzBridge(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool GetChipLine(engine_app::tE_ChipLine& line) override {
    uint8_t b;
    if (!Take(&b, 1)) return false;
    line = static_cast<engine_app::tE_ChipLine>(b % 5);
    return true;
  }
  bool GetParamConfigSVNver(uint32_t& revision) override {
    // Mostly a revision the tables know, so that reads happen.
    uint8_t pick;
    if (!Take(&pick, 1)) return false;
    const std::vector<unsigned> known = ParamDescriptorLibGetSupportedSVNRevisions(m_channel);
    if (pick < 0xF0 && !known.empty()) {
      revision = known[pick % known.size()];
      return true;
    }
    return Take(reinterpret_cast<uint8_t*>(&revision), 4);
  }
  bool GetParam(uint32_t revision, t_param param, t_param_channel channel, tS_ParamRawRead& result) override {
    uint8_t head[3];
    if (!Take(head, 3)) return false;
    // Mostly the descriptor's own shape, otherwise whatever the input says.
    t_ParamDescriptorAttributes d;
    if ((head[0] & 0x80) == 0 && ParamDescriptorLibGetParamAttribs(channel, param, revision, d)) {
      result.element_size = static_cast<uint16_t>(d.elementSize);
      result.element_count = d.elementCount;
    } else {
      result.element_size = head[0] & 7;
      result.element_count = static_cast<uint16_t>(head[1] | head[2] << 8);
    }
    const size_t n = std::min<size_t>(result.element_count + (head[0] & 0x40 ? 1 : 0), 8192);
    result.values.clear();
    for (size_t i = 0; i < n; ++i) {
      uint8_t b = 0;
      Take(&b, 1);
      result.values.push_back(b * 0x01010101u);
    }
    return true;
  }
  t_param_channel m_channel = PARAM_CHANNEL_K3;

 private:
  bool Take(uint8_t* out, size_t n) {
    if (m_size - m_at < n) return false;
    std::memcpy(out, m_data + m_at, n);
    m_at += n;
    return true;
  }
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

void Dump(const uint8_t* data, size_t size) {
  unsigned char buffer[dumper_utils::kImageSize];
  unsigned int length = 0;
  {
    FuzzBridge bridge(data, size);
    bridge.m_channel = size > 0 && (data[0] % 5 == 2 || data[0] % 5 == 3) ? PARAM_CHANNEL_K7 : PARAM_CHANNEL_K3;
    if (dumpParamsFromAdaptor(&bridge, buffer, length)) {
      if (length > dumper_utils::kImageSize) __builtin_trap();
      g_sink += buffer[length - 1];
    }
  }
  {
    FuzzBridge bridge(data, size);
    bridge.m_channel = PARAM_CHANNEL_K4_TR069;
    TR69ParamConfigDumper dumper(&bridge);
    if (dumper.Exec() == TR69ParamConfigDumper::DONE) {
      dumper.getImageData(buffer, TR69ParamConfigDumper::IMG_A);
      g_sink += buffer[4095];
      dumper.getImageData(buffer, TR69ParamConfigDumper::IMG_B);
      g_sink += buffer[4095];
    }
  }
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
  if (size == 0) return 0;
  if (data[0] & 1)
    Dump(data + 1, size - 1);
  else
    BuildImage(data + 1, size - 1);
  return 0;
}
