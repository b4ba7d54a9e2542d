// Bit-field wrappers: the base of the option classes, each of which views one numeric flash parameter
// as named flags and fields. A width base holds the value, reads and writes single bits and bit fields
// of it, is built from a raw value or from the parameter container, and writes itself back with Update.
//
// Bit 0 is the least significant bit. A bit position at or beyond the width raises std::out_of_range
// (as the standard fixed-size bit set does); a field writer that raises leaves the value unchanged.
// Field writers store the field's width of low bits of their argument and ignore the rest.
#pragma once

#include <cstdint>
#include <string>

#include "ParamDescriptorAttributes.h"

class CustomParamContainer;

class IParamWrapper {
 public:
  explicit IParamWrapper(const t_param& param) : m_param(param) {}
  virtual ~IParamWrapper() = default;
  // The named fields, one line each ("\t<NAME>: <value>\n", the first line after an extra line
  // break); empty for a class without a summary.
  virtual std::string GetSummary() const { return std::string(); }
  // The parameter the object views.
  t_param GetParamId() const { return m_param; }

 protected:
  // Appends one summary line formatted from a format text and one value.
  static void AppendLine(std::string& summary, const char* format, unsigned value);

 private:
  t_param m_param;
};

class IParamWrapperU8 : public IParamWrapper {
 public:
  IParamWrapperU8(const uint8_t& value, const t_param& param) : IParamWrapper(param), m_value(value) {}
  // The parameter's first item when the container holds it and the image supports it, else 0.
  IParamWrapperU8(CustomParamContainer* container, const t_param& param);

  uint8_t getParam() const { return m_value; }
  bool GetBit(const uint8_t& position) const;
  void SetBit(const uint8_t& position, const bool& flag);
  // Writes the value into the container when it holds the parameter, the image supports it and the
  // stored value differs; then flags it modified and counts one change. True only when written.
  bool Update(CustomParamContainer* container) const;

 protected:
  uint8_t m_value;
};

class IParamWrapperU16 : public IParamWrapper {
 public:
  IParamWrapperU16(const uint16_t& value, const t_param& param) : IParamWrapper(param), m_value(value) {}
  IParamWrapperU16(CustomParamContainer* container, const t_param& param);

  uint16_t getParam() const { return m_value; }
  bool GetBit(const uint8_t& position) const;
  void SetBit(const uint8_t& position, const bool& flag);
  void Set2Bit(const uint8_t& position, const uint8_t& value);
  void Set3Bit(const uint8_t& position, const uint8_t& value);
  void Set4Bit(const uint8_t& position, const uint8_t& value);
  void Set5Bit(const uint8_t& position, const uint8_t& value);
  void Set6Bit(const uint8_t& position, const uint8_t& value);
  void Set7Bit(const uint8_t& position, const uint8_t& value);
  void Set8Bit(const uint8_t& position, const uint8_t& value);
  void Set12Bit(const uint8_t& position, const uint16_t& value);
  bool Update(CustomParamContainer* container) const;

 protected:
  uint16_t m_value;
};

class IParamWrapperU32 : public IParamWrapper {
 public:
  IParamWrapperU32(const uint32_t& value, const t_param& param) : IParamWrapper(param), m_value(value) {}
  IParamWrapperU32(CustomParamContainer* container, const t_param& param);

  uint32_t getParam() const { return m_value; }
  bool GetBit(const uint8_t& position) const;
  void SetBit(const uint8_t& position, const bool& flag);
  void Set2Bit(const uint8_t& position, const uint8_t& value);
  void Set3Bit(const uint8_t& position, const uint8_t& value);
  void Set4Bit(const uint8_t& position, const uint8_t& value);
  void Set5Bit(const uint8_t& position, const uint8_t& value);
  void Set7Bit(const uint8_t& position, const uint8_t& value);
  void Set8Bit(const uint8_t& position, const uint8_t& value);
  void Set9Bit(const uint8_t& position, const uint16_t& value);
  void Set13Bit(const uint8_t& position, const uint16_t& value);
  bool Update(CustomParamContainer* container) const;

 protected:
  uint32_t m_value;
};
