// corvanta_tryout_packages: makes the firmware packages of the try-out network (run by the build):
// tryout-k3.tvk for the K3 family and tryout-k7.tvk for the K7 family of the simulated adapters. Each
// holds the parameter configuration those adapters hold fresh from the factory (built by the program's
// own image dumper from the factory table, so the image is one the program reads back), a microcode and
// a firmware image; the K7 package also names its chip build and release in hw_version.txt, as those of
// the simulated K7 adapters. The microcode and firmware are small made-up images: the simulated
// adapters keep what they receive and run nothing.
//
//   corvanta_tryout_packages <output folder>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ParamConfigDumper.h"
#include "ParamDescriptorLib.h"
#include "TvkPackageWriter.h"
#include "support/simnet/sim_factory_values.h"

namespace {

// Answers the image dumper from a factory flash, as the adapter holding it would.
class FactoryBridge : public IParamDumpBridge {
 public:
  FactoryBridge(t_param_channel channel, uint32_t revision, engine_app::tE_ChipLine line)
      : m_channel(channel), m_revision(revision), m_line(line), m_flash(simnet::FactoryFlash(channel, revision)) {}

  bool GetChipLine(engine_app::tE_ChipLine& line) override {
    line = m_line;
    return true;
  }
  bool GetParamConfigSVNver(uint32_t& revision) override {
    revision = m_revision;
    return true;
  }
  bool GetParam(uint32_t revision, t_param param, t_param_channel channel, tS_ParamRawRead& result) override {
    t_ParamDescriptorAttributes d;
    if (revision != m_revision || channel != m_channel || !ParamDescriptorLibGetParamAttribs(channel, param, revision, d))
      return false;
    auto slot = m_flash.find(static_cast<uint16_t>(d.flashIndex));
    if (slot == m_flash.end()) return false;
    result.element_size = static_cast<uint16_t>(d.elementSize);
    result.element_count = static_cast<uint16_t>(d.elementCount);
    result.values.clear();
    for (size_t i = 0; i + d.elementSize <= slot->second.size(); i += d.elementSize) {
      uint32_t v = 0;
      for (size_t b = 0; b < static_cast<size_t>(d.elementSize); ++b) v |= uint32_t(slot->second[i + b]) << (8 * b);
      result.values.push_back(v);
    }
    return true;
  }

 private:
  t_param_channel m_channel;
  uint32_t m_revision;
  engine_app::tE_ChipLine m_line;
  std::map<uint16_t, simadapter::Bytes> m_flash;
};

// A made-up image of `size` bytes: a header naming it, then a pattern of its own.
std::vector<uint8_t> MadeUpImage(const std::string& name, size_t size, uint32_t seed) {
  std::vector<uint8_t> out(name.begin(), name.end());
  out.push_back(0);
  uint32_t x = seed;
  while (out.size() < size) {
    x = x * 1103515245u + 12345u;
    out.push_back(static_cast<uint8_t>(x >> 16));
  }
  out.resize(size);
  return out;
}

struct Package {
  const char* file;
  const char* prefix;  // of the member names
  t_param_channel channel;
  uint32_t revision;
  engine_app::tE_ChipLine line;
  const char* hwVersion;  // the hw_version.txt member, or null
};

bool Make(const std::string& folder, const Package& p) {
  FactoryBridge bridge(p.channel, p.revision, p.line);
  std::vector<uint8_t> image(dumper_utils::kImageSize, 0);
  unsigned int length = 0;
  if (!dumpParamsFromAdaptor(&bridge, image.data(), length) || length == 0 || length > image.size()) {
    std::fprintf(stderr, "corvanta_tryout_packages: the parameter configuration of %s could not be built\n", p.file);
    return false;
  }
  image.resize(length);
  const std::string prefix = p.prefix;
  const std::time_t when = 1700000000;  // a fixed time: the same package from the same data
  TvkPackageWriter writer;
  bool ok = writer.AddMember(prefix + "_paramconfig.bin", image, when) &&
            writer.AddMember(prefix + "_bin_upgrade.bin", MadeUpImage(prefix + " microcode", 2000, p.revision), when) &&
            writer.AddMember(prefix + "_fw_upgrade.bin", MadeUpImage(prefix + " firmware", 6000, ~p.revision), when);
  if (ok && p.hwVersion) {
    const std::string text = p.hwVersion;
    ok = writer.AddMember("hw_version.txt", std::vector<uint8_t>(text.begin(), text.end()), when);
  }
  const std::vector<uint8_t> bytes = writer.Finish();
  const std::string path = folder + "/" + p.file;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!ok || !out) {
    std::fprintf(stderr, "corvanta_tryout_packages: %s could not be written\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: corvanta_tryout_packages <output folder>\n");
    return 2;
  }
  // The K7 adapters of the simulated network are of the HVTK7A build and release A1 (identification
  // word 0x017F024E); the K7B adapter takes the same package.
  const Package packages[] = {
      {"tryout-k3.tvk", "tryout_k3", PARAM_CHANNEL_K3, simnet::kSimK3Revision, engine_app::CHIP_LINE_OLDER_1, nullptr},
      {"tryout-k7.tvk", "tryout_k7", PARAM_CHANNEL_K7, simnet::kSimK7Revision, engine_app::CHIP_LINE_K7,
       "flags: -DRELEASE_HVT9K7A\nversion name: 2.2.0: tryout_A1_k7\n"},
  };
  try {
    // Every value of the table fits the simulated network's TR-069 entities too (a value that does not
    // fit its slot stops the build here).
    simnet::FactoryFlash(PARAM_CHANNEL_K4_TR069, ParamDescriptorLibGetLatestSVNRevision(PARAM_CHANNEL_K4_TR069));
    for (const Package& p : packages)
      if (!Make(argv[1], p)) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "corvanta_tryout_packages: %s\n", e.what());
    return 1;
  }
  return 0;
}
