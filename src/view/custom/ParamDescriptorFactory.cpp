// Descriptor registry: filing descriptors and answering questions about families and revisions.
#include "ParamDescriptorFactory.h"

#include <algorithm>

// instance is created lazily under instanceMutex. built is published separately, only once the
// build has completed.
ParamDescriptorFactory* ParamDescriptorFactory::instance = nullptr;
std::mutex ParamDescriptorFactory::instanceMutex;
std::atomic<const ParamDescriptorFactory*> ParamDescriptorFactory::built{nullptr};

// The mutex serialises lazy creation, so concurrent first calls still create only one object.
ParamDescriptorFactory* ParamDescriptorFactory::getInstance() {
  std::lock_guard<std::mutex> lock(instanceMutex);
  if (instance == nullptr) instance = new ParamDescriptorFactory();
  return instance;
}

const ParamDescriptorFactory* ParamDescriptorFactory::builtInstance() {
  // The acquire load pairs with the release store made after the build. A caller that sees
  // non-null therefore sees every filed descriptor.
  return built.load(std::memory_order_acquire);
}

void ParamDescriptorFactory::destroy() {
  std::lock_guard<std::mutex> lock(instanceMutex);
  // built is cleared before the delete, so builtInstance stops handing out the pointer before its
  // object is freed.
  built.store(nullptr, std::memory_order_release);
  delete instance;
  instance = nullptr;
}

bool ParamDescriptorFactory::addParamDescriptorAttributes(const t_param& param, const unsigned int& svn,
                                                          const t_ParamDescriptorAttributes& descriptor) {
  // Refuse before creating anything, so a bad record leaves no empty descriptor object behind.
  if (!isRegistryChannel(descriptor.channel)) return false;
  // The pool creates the parameter's object on first use and returns the same object on later
  // calls.
  ParamDescriptor* object = pool_.addParamDescriptor(param);
  if (cannotAddParamDescriptor(object)) return false;
  {
    std::lock_guard<std::mutex> lock(revisionsMutex_);
    // Invalidates every channel's revision cache, because any new row may add a revision to its
    // channel.
    revisionsKnown_.fill(false);
  }
  // The channel was checked above, and the descriptor's own add refuses nothing else, so this
  // returns true.
  return object->addParamDescriptorAttributes(descriptor, svn);
}

const ParamDescriptor* ParamDescriptorFactory::getParamDescriptor(const t_param& param) const {
  return pool_.getParamDescriptor(param);
}

// Example: parameter A in channel 0 with revisions {100,102} and B with {101,102} give
// [100,102,101]. That is first appearance over ascending t_param, not sorted order.
std::vector<unsigned int> ParamDescriptorFactory::getSupportedSVNRevisions(const t_param_channel& channel) const {
  if (!isRegistryChannel(channel)) return {};
  const std::size_t slot = static_cast<std::size_t>(channel);
  std::lock_guard<std::mutex> lock(revisionsMutex_);
  if (!revisionsKnown_[slot]) {
    std::vector<unsigned int>& result = revisions_[slot];
    result.clear();
    for (const ParamDescriptor* descriptor : pool_.getAllParamDescriptors()) {
      for (unsigned int svn : descriptor->getSupportedSVNRevisions(channel)) {
        // Duplicates are removed by a linear search, which is quadratic in the number of revisions
        // of a channel.
        if (isNotSvnRevisionInTheVector(result, svn)) result.push_back(svn);
      }
    }
    revisionsKnown_[slot] = true;
  }
  // Returns a copy taken under the lock, so later cache rebuilds cannot change the caller's
  // vector.
  return revisions_[slot];
}

unsigned int ParamDescriptorFactory::getLatestSVNRevision(const t_param_channel& channel) const {
  const std::vector<unsigned int> revisions = getSupportedSVNRevisions(channel);
  // max_element is used because the cached vector is not necessarily sorted. An empty channel
  // yields 0, which cannot be told apart from a revision 0.
  return revisions.empty() ? 0u : *std::max_element(revisions.begin(), revisions.end());
}

bool ParamDescriptorFactory::getParamDescriptorsIndexedByFlashIndex(
    const t_param_channel& channel, const unsigned int& svn,
    std::map<unsigned short, const ParamDescriptor*>& map) const {
  // Returns true with map unchanged when there is no family.
  if (!isRegistryChannel(channel)) return true;  // no family, nothing to index
  for (const ParamDescriptor* descriptor : pool_.getAllParamDescriptors()) {
    const t_ParamDescriptorAttributes* attrs = descriptor->findParamDescriptorAttributes(svn, channel);
    if (attrs == nullptr) continue;
    // Stops at the first repeat, leaving the entries added so far in map. Entries already in the
    // caller's map also count as repeats.
    if (!addPairToTheMapByFlashIndex(map, attrs->flashIndex, descriptor)) return false;
  }
  return true;
}

bool ParamDescriptorFactory::cannotAddParamDescriptor(const ParamDescriptor* descriptor) {
  return descriptor == nullptr;
}

bool ParamDescriptorFactory::isNotSvnRevisionInTheVector(const std::vector<unsigned int>& revisions,
                                                         unsigned int svn) {
  return std::find(revisions.begin(), revisions.end(), svn) == revisions.end();
}

bool ParamDescriptorFactory::addPairToTheMapByFlashIndex(std::map<unsigned short, const ParamDescriptor*>& map,
                                                         unsigned short flashIndex,
                                                         const ParamDescriptor* descriptor) {
  // emplace never overwrites, and .second is false when the flash index is already a key.
  return map.emplace(flashIndex, descriptor).second;
}
