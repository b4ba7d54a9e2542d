// The process-wide descriptor registry: descriptor of a parameter per family and revision.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "ParamDescriptorPool.h"

class ParamDescriptorFactory {
 public:
  // The registry object, created empty on the first call. The descriptor tables fill it
  // through addParamDescriptorAttributes while ParamDescriptorLibInit builds it.
  static ParamDescriptorFactory* getInstance();
  // Destroys the registry object and all it owns; the next getInstance creates a new one.
  static void destroy();

  // Files a copy of the descriptor for (param, svn) in the slot of the descriptor's channel.
  // False when the descriptor's channel is not 0, 1 or 2 (nothing is filed then).
  bool addParamDescriptorAttributes(const t_param& param, const unsigned int& svn,
                                    const t_ParamDescriptorAttributes& descriptor);

  const ParamDescriptor* getParamDescriptor(const t_param& param) const;  // null when none
  std::vector<unsigned int> getSupportedSVNRevisions(const t_param_channel& channel) const;
  unsigned int getLatestSVNRevision(const t_param_channel& channel) const;
  // Fills map with flash index -> descriptor object of every parameter of (channel, svn);
  // false as soon as a flash index repeats.
  bool getParamDescriptorsIndexedByFlashIndex(const t_param_channel& channel, const unsigned int& svn,
                                              std::map<unsigned short, const ParamDescriptor*>& map) const;

  const ParamDescriptorPool& pool() const { return pool_; }

  // The registry once ParamDescriptorLibInit has built it completely; null before that, while
  // it is being built, after a failed build and after destroy().
  static const ParamDescriptorFactory* builtInstance();

  ParamDescriptorFactory() = default;
  ParamDescriptorFactory(const ParamDescriptorFactory&) = delete;
  ParamDescriptorFactory& operator=(const ParamDescriptorFactory&) = delete;

 private:
  static bool cannotAddParamDescriptor(const ParamDescriptor* descriptor);
  static bool isNotSvnRevisionInTheVector(const std::vector<unsigned int>& revisions, unsigned int svn);
  static bool addPairToTheMapByFlashIndex(std::map<unsigned short, const ParamDescriptor*>& map,
                                          unsigned short flashIndex, const ParamDescriptor* descriptor);

  friend void ParamDescriptorLibInit();

  static ParamDescriptorFactory* instance;
  static std::mutex instanceMutex;
  static std::atomic<const ParamDescriptorFactory*> built;

  ParamDescriptorPool pool_;
  // The supported revisions of each channel, worked out at the first question after the last
  // descriptor was filed (every container load asks; the answer changes only while tables are added).
  mutable std::mutex revisionsMutex_;
  mutable std::array<std::vector<unsigned int>, 3> revisions_;
  mutable std::array<bool, 3> revisionsKnown_{};
};
