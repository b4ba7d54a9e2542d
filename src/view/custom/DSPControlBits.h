// DSPControlBits: DSP control bits of the K7 family, parameter dsp_control_bits. No summary of its
// own, and no row in the option-class pool.
#pragma once

#include "IParamWrapper.h"

class DSPControlBits : public IParamWrapperU8 {
 public:
  // The MPA code, 0 to 7.
  enum t_mpa : uint8_t {};

  explicit DSPControlBits(const uint8_t& value) : IParamWrapperU8(value, dsp_control_bits) {}
  explicit DSPControlBits(CustomParamContainer* container) : IParamWrapperU8(container, dsp_control_bits) {}

  // Bits 1-3.
  t_mpa GetMPACode() const { return static_cast<t_mpa>((m_value & 0x0E) >> 1); }
  void SetMPACode(const t_mpa& code) { Set3BitOf8(1, code); }

 private:
  void Set3BitOf8(uint8_t position, uint8_t code) {
    for (uint8_t i = 0; i < 3; ++i) SetBit(static_cast<uint8_t>(position + i), ((code >> i) & 1u) != 0);
  }
};
