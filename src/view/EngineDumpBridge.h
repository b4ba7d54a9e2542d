// The image dumpers' view of the engine bridge: the authenticated adapter's chip line, parameter
// revision and raw parameter reads; and a bridge that counts the reads for a busy window.
#pragma once

#include <functional>
#include <utility>

#include "IEngineWrapper.h"
#include "ParamConfigDumper.h"
#include "ParamDescriptorLib.h"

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

// Passes everything to the inner bridge and reports, around each parameter read (one exchange with
// the adapter), how many of the revision's parameters are done: before the first one, then after each.
class ProgressDumpBridge : public IParamDumpBridge {
 public:
  using Progress = std::function<void(unsigned done, unsigned total)>;
  ProgressDumpBridge(IParamDumpBridge& inner, Progress progress) : m_inner(inner), m_progress(std::move(progress)) {}

  bool GetChipLine(engine_app::tE_ChipLine& line) override { return m_inner.GetChipLine(line); }
  bool GetParamConfigSVNver(uint32_t& revision) override { return m_inner.GetParamConfigSVNver(revision); }
  bool GetParam(uint32_t revision, t_param param, t_param_channel channel, tS_ParamRawRead& result) override {
    if (m_total == 0) {
      m_total = static_cast<unsigned>(ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision).size());
      if (m_progress) m_progress(0, m_total);
    }
    const bool read = m_inner.GetParam(revision, param, channel, result);
    ++m_done;
    if (m_progress) m_progress(m_done, m_total > m_done ? m_total : m_done);
    return read;
  }

 private:
  IParamDumpBridge& m_inner;
  Progress m_progress;
  unsigned m_total = 0;
  unsigned m_done = 0;
};
