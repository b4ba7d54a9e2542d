// The image dumpers' view of the engine bridge: the authenticated adapter's chip line, parameter
// revision and raw parameter reads.
#pragma once

#include "IEngineWrapper.h"
#include "ParamConfigDumper.h"

class EngineDumpBridge : public IParamDumpBridge {
 public:
  explicit EngineDumpBridge(IEngineWrapper& engine) : m_engine(engine) {}

  bool GetChipLine(engine_app::tE_ChipLine& line) override { return m_engine.GetChipLine(line); }
  bool GetParamConfigSVNver(uint32_t& revision) override { return m_engine.GetParamConfigSVNver(revision); }
  bool GetParam(uint32_t revision, t_param param, t_param_channel channel, tS_ParamRawRead& result) override {
    engine_app::StaActions::tS_ParamRawResult raw;
    if (!m_engine.GetParam(revision, param, channel, &raw)) return false;
    result.element_size = raw.element_size;
    result.element_count = raw.element_count;
    result.values = std::move(raw.values);
    return true;
  }

 private:
  IEngineWrapper& m_engine;
};
