// Bit and bit-field access of the option classes' width bases, their construction from the parameter
// container and their write back.
#include "IParamWrapper.h"

#include <bitset>
#include <cstdio>

#include "CustomParamContainer.h"

namespace {

// Bit `position` of the value, through the standard bit set so that a position past the width
// raises its out-of-range error.
template <size_t N, typename T>
bool TestBit(T value, size_t position) {
  // std::bitset<N>::test checks the position, so TestBit<8>(0x05, 2) is true and TestBit<8>(0x05,
  // 8) raises std::out_of_range.
  return std::bitset<N>(value).test(position);
}

// Sets or clears one bit through a bit-set copy; the value is assigned only after set() succeeds,
// so an out-of-range position leaves it unchanged.
template <size_t N, typename T>
void SetOneBit(T& value, size_t position, bool flag) {
  std::bitset<N> bits(value);
  bits.set(position, flag);
  // With N at most 32, to_ullong never overflows, and the cast back to T keeps exactly the N bits.
  value = static_cast<T>(bits.to_ullong());
}

// Writes the `width` low bits of field into bits position .. position + width - 1. Every bit is set
// in a copy first, so a position past the width raises before the value changes.
template <size_t N, typename T>
void SetField(T& value, size_t position, unsigned field, size_t width) {
  std::bitset<N> bits(value);
  // Bit i of field goes to bit position + i, and bits of field above width are never read.
  // Example: SetField<16>(0x0000, 4, 0b101, 3) writes 1, 0, 1 into bits 4, 5, 6, giving 0x0050. A
  // field that crosses the top, such as position 14 with width 3 on 16 bits, raises at bit 16
  // after setting bits 14 and 15 in the copy only.
  for (size_t i = 0; i < width; ++i) bits.set(position + i, ((field >> i) & 1u) != 0);
  value = static_cast<T>(bits.to_ullong());
}

// The first item of the container's parameter at the given width, 0 when it is missing or not
// supported by the loaded image.
template <typename T>
T ValueFromContainer(CustomParamContainer* container, const t_param& param) {
  T value = 0;
  // A null container falls through to the same 0 as a missing parameter.
  const CustomParam* p = container ? container->GetCustomParam(param) : nullptr;
  // A missing parameter, an unsupported parameter and a failed read all return 0, which callers
  // cannot tell apart from a stored 0.
  if (p && p->IsSupported() && p->GetValue(value)) return value;
  return 0;
}

}  // namespace

void IParamWrapper::AppendLine(std::string& summary, const char* format, unsigned value) {
  // Output longer than 159 characters is cut by snprintf. The format must hold exactly one
  // conversion, which receives the unsigned value.
  char line[160];
  std::snprintf(line, sizeof line, format, value);
  summary += line;
}

// --- 8 bits

IParamWrapperU8::IParamWrapperU8(CustomParamContainer* container, const t_param& param)
    : IParamWrapper(param), m_value(ValueFromContainer<uint8_t>(container, param)) {}

// Positions 8 and up raise, since the width is 8.
bool IParamWrapperU8::GetBit(const uint8_t& position) const { return TestBit<8>(m_value, position); }
void IParamWrapperU8::SetBit(const uint8_t& position, const bool& flag) { SetOneBit<8>(m_value, position, flag); }

// Update is const: it changes the container, never the wrapper's own value.
bool IParamWrapperU8::Update(CustomParamContainer* container) const {
  CustomParam* p = container ? container->GetCustomParam(GetParamId()) : nullptr;
  // Without a container, the parameter or image support, nothing is written and the result is
  // false.
  if (!p || !p->IsSupported()) return false;
  // The mask passed is all ones at the wrapper's 8-bit width.
  return container->WriteIfChanged(*p, m_value, 0xFFu);
}

// --- 16 bits

IParamWrapperU16::IParamWrapperU16(CustomParamContainer* container, const t_param& param)
    : IParamWrapper(param), m_value(ValueFromContainer<uint16_t>(container, param)) {}

bool IParamWrapperU16::GetBit(const uint8_t& position) const { return TestBit<16>(m_value, position); }
void IParamWrapperU16::SetBit(const uint8_t& position, const bool& flag) { SetOneBit<16>(m_value, position, flag); }
// Every field writer shares SetField, so each call writes only its own count of low bits of the
// argument.
void IParamWrapperU16::Set2Bit(const uint8_t& position, const uint8_t& value) { SetField<16>(m_value, position, value, 2); }
void IParamWrapperU16::Set3Bit(const uint8_t& position, const uint8_t& value) { SetField<16>(m_value, position, value, 3); }
void IParamWrapperU16::Set4Bit(const uint8_t& position, const uint8_t& value) { SetField<16>(m_value, position, value, 4); }
void IParamWrapperU16::Set5Bit(const uint8_t& position, const uint8_t& value) { SetField<16>(m_value, position, value, 5); }
void IParamWrapperU16::Set6Bit(const uint8_t& position, const uint8_t& value) { SetField<16>(m_value, position, value, 6); }
void IParamWrapperU16::Set7Bit(const uint8_t& position, const uint8_t& value) { SetField<16>(m_value, position, value, 7); }
void IParamWrapperU16::Set8Bit(const uint8_t& position, const uint8_t& value) { SetField<16>(m_value, position, value, 8); }
// The argument is 16 bits wide but only its 12 low bits are stored. Set12Bit(4, 0xABC) fills bits
// 4-15, while position 5 would reach bit 16 and raise, leaving m_value unchanged.
void IParamWrapperU16::Set12Bit(const uint8_t& position, const uint16_t& value) { SetField<16>(m_value, position, value, 12); }

bool IParamWrapperU16::Update(CustomParamContainer* container) const {
  CustomParam* p = container ? container->GetCustomParam(GetParamId()) : nullptr;
  if (!p || !p->IsSupported()) return false;
  // The mask passed is all ones at the wrapper's 16-bit width.
  return container->WriteIfChanged(*p, m_value, 0xFFFFu);
}

// --- 32 bits

IParamWrapperU32::IParamWrapperU32(CustomParamContainer* container, const t_param& param)
    : IParamWrapper(param), m_value(ValueFromContainer<uint32_t>(container, param)) {}

bool IParamWrapperU32::GetBit(const uint8_t& position) const { return TestBit<32>(m_value, position); }
void IParamWrapperU32::SetBit(const uint8_t& position, const bool& flag) { SetOneBit<32>(m_value, position, flag); }
void IParamWrapperU32::Set2Bit(const uint8_t& position, const uint8_t& value) { SetField<32>(m_value, position, value, 2); }
void IParamWrapperU32::Set3Bit(const uint8_t& position, const uint8_t& value) { SetField<32>(m_value, position, value, 3); }
void IParamWrapperU32::Set4Bit(const uint8_t& position, const uint8_t& value) { SetField<32>(m_value, position, value, 4); }
void IParamWrapperU32::Set5Bit(const uint8_t& position, const uint8_t& value) { SetField<32>(m_value, position, value, 5); }
void IParamWrapperU32::Set7Bit(const uint8_t& position, const uint8_t& value) { SetField<32>(m_value, position, value, 7); }
void IParamWrapperU32::Set8Bit(const uint8_t& position, const uint8_t& value) { SetField<32>(m_value, position, value, 8); }
// Set9Bit(16, 0x1FF) fills bits 16-24, giving 0x01FF0000 when it starts from 0.
void IParamWrapperU32::Set9Bit(const uint8_t& position, const uint16_t& value) { SetField<32>(m_value, position, value, 9); }
// 13 bits from position 16 end at bit 28, while position 20 would reach bit 32 and raise before
// any change.
void IParamWrapperU32::Set13Bit(const uint8_t& position, const uint16_t& value) { SetField<32>(m_value, position, value, 13); }

bool IParamWrapperU32::Update(CustomParamContainer* container) const {
  CustomParam* p = container ? container->GetCustomParam(GetParamId()) : nullptr;
  if (!p || !p->IsSupported()) return false;
  // The mask passed is all ones at the wrapper's 32-bit width.
  return container->WriteIfChanged(*p, m_value, 0xFFFFFFFFu);
}
