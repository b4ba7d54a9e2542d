// Shared pieces of the fuzz targets over the parameter container: an engine bridge that answers the
// chip line it is given and accepts every write (a target may have writes of 32-bit values refused
// to reach the failure paths), and a private scratch folder made once per run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "IParamEngineBridge.h"

class FuzzParamBridge : public IParamEngineBridge {
 public:
  engine_app::tE_ChipLine line = engine_app::CHIP_LINE_K7;
  bool accept_u32 = true;
  bool GetChipLine(engine_app::tE_ChipLine& out) override {
    out = line;
    return true;
  }
  bool SetParam(const t_param&, const uint8_t&) override { return true; }
  bool SetParam(const t_param&, const uint16_t&) override { return true; }
  bool SetParam(const t_param&, const uint32_t&) override { return accept_u32; }
  bool SetParam(const t_param&, const std::vector<uint8_t>&) override { return true; }
  bool SetParam(const t_param&, const std::vector<uint16_t>&) override { return true; }
  bool SetParam(const t_param&, const std::vector<uint32_t>&) override { return true; }
};

// A new folder made from the template (ending in XXXXXX); /tmp if it cannot be made.
inline std::string MakeFuzzFolder(const char* name_template) {
  std::string name(name_template);
  const char* made = mkdtemp(&name[0]);
  return made ? name : std::string("/tmp");
}
