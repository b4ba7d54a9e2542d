// Everything the registry knows of one parameter: its descriptor per revision and family.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "ParamDescriptorAttributes.h"

class ParamDescriptor {
 public:
  // One slot per family 0..2; null means that family's table of the revision lacks the parameter.
  using ChannelSlots = std::array<const t_ParamDescriptorAttributes*, kParamChannelCount>;

  explicit ParamDescriptor(t_param id) : id_(id) {}
  ParamDescriptor(const ParamDescriptor&) = delete;
  ParamDescriptor& operator=(const ParamDescriptor&) = delete;
  ~ParamDescriptor();

  t_param getId() const { return id_; }

  // Files the descriptor under the revision, in the slot of its own channel (replacing what
  // was there). Equal descriptors of several revisions share one owned copy. False when the
  // descriptor names no registry channel.
  bool addParamDescriptorAttributes(const t_ParamDescriptorAttributes& attrs, unsigned int svn);

  // Copies the descriptor of (revision, channel) into out; false, out untouched, when none.
  bool getParamDescriptorAttributes(unsigned int svn, t_param_channel channel,
                                    t_ParamDescriptorAttributes& out) const;

  // The descriptor of (revision, channel) or null.
  const t_ParamDescriptorAttributes* findParamDescriptorAttributes(unsigned int svn,
                                                                   t_param_channel channel) const;

  // Revisions whose slot for the channel is filled, ascending.
  std::vector<unsigned int> getSupportedSVNRevisions(t_param_channel channel) const;

  // Number of distinct descriptors owned (equal ones are shared).
  std::size_t ownedDescriptorCount() const { return owned_.size(); }

  const std::map<unsigned int, ChannelSlots>& revisions() const { return byRevision_; }

 private:
  const t_ParamDescriptorAttributes* addNewParamDescriptorAttributes(const t_ParamDescriptorAttributes& attrs);
  const t_ParamDescriptorAttributes* addExistingParamDescriptorAttributes(const t_ParamDescriptorAttributes& attrs);
  bool paramDescriptorAttributesHasBeenAddedBefore(const t_ParamDescriptorAttributes& attrs) const;
  const t_ParamDescriptorAttributes* getParamDescriptorAttributesFromVector(
      const t_ParamDescriptorAttributes& attrs) const;
  static bool compareParamDescriptorAttributes(const t_ParamDescriptorAttributes& a,
                                               const t_ParamDescriptorAttributes& b);
  const t_ParamDescriptorAttributes* addParamDescriptorAttributesToVector(const t_ParamDescriptorAttributes& attrs);
  void insertParamDescriptorAttributesInTheMap(const t_ParamDescriptorAttributes* attrs, unsigned int svn);
  void updateParamDescriptorAttributesInTheMap(const t_ParamDescriptorAttributes* attrs, unsigned int svn);
  static ChannelSlots createParamDescriptorAttributesChannel(const t_ParamDescriptorAttributes* attrs);
  static void assignParamDescriptorAttributes(t_ParamDescriptorAttributes& dst,
                                              const t_ParamDescriptorAttributes& src);
  void destroycreatedParamDescriptorAttributesVector();

  t_param id_;
  std::map<unsigned int, ChannelSlots> byRevision_;
  std::vector<std::unique_ptr<t_ParamDescriptorAttributes>> owned_;
};
