// Owner of every parameter's descriptor object, ordered by t_param value.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ParamDescriptor.h"

class ParamDescriptorPool {
 public:
  ParamDescriptorPool() = default;
  ParamDescriptorPool(const ParamDescriptorPool&) = delete;
  ParamDescriptorPool& operator=(const ParamDescriptorPool&) = delete;
  ~ParamDescriptorPool() { destroyPool(); }

  bool isParamDescriptorInThePool(t_param param) const;
  ParamDescriptor* getParamDescriptor(t_param param) const;      // null when absent
  ParamDescriptor* addParamDescriptor(t_param param);            // creates it when absent
  std::vector<const ParamDescriptor*> getAllParamDescriptors() const;  // ascending t_param
  void destroyPool();

 private:
  std::map<t_param, std::unique_ptr<ParamDescriptor>> descriptors_;
};
