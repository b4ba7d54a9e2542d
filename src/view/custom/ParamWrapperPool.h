// ParamWrapperPool: builds the option class that names the bits of a parameter value, from one row
// table per value width. The session-script writer uses it for the comments beside saved values.
#pragma once

#include <cstdint>
#include <memory>

#include "IParamWrapper.h"
#include "ParamDescriptorAttributes.h"

class ParamWrapperPool {
 public:
  // Builds the option object of a value of this width (the caller owns it), or null when the table
  // of this width has no row for the parameter.
  template <typename T>
  using Factory = std::unique_ptr<IParamWrapper> (*)(const t_param& param, const T& value, const t_param_channel& channel);
  template <typename T>
  struct Row {
    t_param param;
    Factory<T> make;
  };

  // Created on first use, kept until the program ends.
  static ParamWrapperPool* GetInstance();

  // The option object over the value, or null when there is no option class for the parameter at
  // this width. Channel 2 (K7) chooses the K7 variant of a class, every other channel the K3 variant.
  std::unique_ptr<IParamWrapper> GetParamWrapper(const t_param& param, const uint8_t& value, const t_param_channel& channel) const;
  std::unique_ptr<IParamWrapper> GetParamWrapper(const t_param& param, const uint16_t& value, const t_param_channel& channel) const;
  std::unique_ptr<IParamWrapper> GetParamWrapper(const t_param& param, const uint32_t& value, const t_param_channel& channel) const;

  // Row factories: one class for every family, the K3 or K7 variant by channel, or a class that
  // takes its parameter from the row.
  template <class C, typename T>
  static std::unique_ptr<IParamWrapper> Make(const t_param&, const T& value, const t_param_channel&) {
    return std::unique_ptr<IParamWrapper>(new C(value));
  }
  template <class K3, class K7, typename T>
  static std::unique_ptr<IParamWrapper> MakeByFamily(const t_param&, const T& value, const t_param_channel& channel) {
    if (channel == PARAM_CHANNEL_K7) return std::unique_ptr<IParamWrapper>(new K7(value));
    return std::unique_ptr<IParamWrapper>(new K3(value));
  }
  template <class C, typename T>
  static std::unique_ptr<IParamWrapper> MakeForParam(const t_param& param, const T& value, const t_param_channel&) {
    return std::unique_ptr<IParamWrapper>(new C(value, param));
  }

 private:
  ParamWrapperPool() = default;
};
