// What the parameter container asks of the engine bridge: the chip line of the authenticated adapter
// and writes of one parameter to it. The GUI's engine bridge implements it; the parameter model
// itself never talks to the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/EngineTypes.h"

class IParamEngineBridge {
 public:
  virtual ~IParamEngineBridge() = default;

  // True and the chip line when an adapter is authenticated and answered.
  virtual bool GetChipLine(engine_app::tE_ChipLine& line) = 0;

  // Writes one parameter of the authenticated adapter, one overload per item width; true on success.
  virtual bool SetParam(const t_param& param, const uint8_t& value) = 0;
  virtual bool SetParam(const t_param& param, const uint16_t& value) = 0;
  virtual bool SetParam(const t_param& param, const uint32_t& value) = 0;
  virtual bool SetParam(const t_param& param, const std::vector<uint8_t>& values) = 0;
  virtual bool SetParam(const t_param& param, const std::vector<uint16_t>& values) = 0;
  virtual bool SetParam(const t_param& param, const std::vector<uint32_t>& values) = 0;
};
