// Pool of per-parameter descriptor objects.
#include "ParamDescriptorPool.h"

bool ParamDescriptorPool::isParamDescriptorInThePool(t_param param) const {
  // find is used so that the query never inserts an entry.
  return descriptors_.find(param) != descriptors_.end();
}

ParamDescriptor* ParamDescriptorPool::getParamDescriptor(t_param param) const {
  auto it = descriptors_.find(param);
  return it == descriptors_.end() ? nullptr : it->second.get();
}

ParamDescriptor* ParamDescriptorPool::addParamDescriptor(t_param param) {
  // operator[] inserts an empty pointer that is filled just below, so repeated adds return the
  // same object.
  auto& slot = descriptors_[param];
  if (!slot) slot = std::make_unique<ParamDescriptor>(param);
  return slot.get();
}

std::vector<const ParamDescriptor*> ParamDescriptorPool::getAllParamDescriptors() const {
  std::vector<const ParamDescriptor*> all;
  all.reserve(descriptors_.size());
  // The map order gives ascending t_param. The pointers stay owned by the pool.
  for (const auto& entry : descriptors_) all.push_back(entry.second.get());
  return all;
}

void ParamDescriptorPool::destroyPool() { descriptors_.clear(); }
