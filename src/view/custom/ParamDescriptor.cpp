// Per-parameter descriptor store: revision -> one slot per family, equal descriptors shared.
#include "ParamDescriptor.h"

// Equality compares all seven fields, so two descriptors that differ only in name2 or offset count
// as distinct and each gets its own owned copy in addParamDescriptorAttributes.
bool operator==(const t_ParamDescriptorAttributes& a, const t_ParamDescriptorAttributes& b) {
  return a.channel == b.channel && a.name == b.name && a.flashIndex == b.flashIndex && a.name2 == b.name2 &&
         a.elementCount == b.elementCount && a.elementSize == b.elementSize && a.offset == b.offset;
}

// Clears the revision map before the owned copies, so no slot ever points at a descriptor that has
// already been freed.
ParamDescriptor::~ParamDescriptor() { destroycreatedParamDescriptorAttributesVector(); }

// Example: equal K3 descriptors filed under revisions 100 and 101 leave one owned copy and two
// slots (100 and 101, channel 0) pointing at it.
bool ParamDescriptor::addParamDescriptorAttributes(const t_ParamDescriptorAttributes& attrs, unsigned int svn) {
  // A slot exists only for families 0..2; anything else would index past the slot triple.
  if (!isRegistryChannel(attrs.channel)) return false;
  // Owned copies are searched linearly by full equality: a match reuses that pointer, and a miss
  // stores a new copy. An existing descriptor is scanned for twice, once by the check and once by
  // the fetch.
  const t_ParamDescriptorAttributes* kept = paramDescriptorAttributesHasBeenAddedBefore(attrs)
                                                ? addExistingParamDescriptorAttributes(attrs)
                                                : addNewParamDescriptorAttributes(attrs);
  // A new revision gets a fresh slot triple with only this channel set. An existing revision has
  // only this channel's slot overwritten, so other families stay intact. A replaced pointer stays
  // in owned_ until destruction.
  if (byRevision_.find(svn) == byRevision_.end()) {
    insertParamDescriptorAttributesInTheMap(kept, svn);
  } else {
    updateParamDescriptorAttributesInTheMap(kept, svn);
  }
  return true;
}

bool ParamDescriptor::getParamDescriptorAttributes(unsigned int svn, t_param_channel channel,
                                                   t_ParamDescriptorAttributes& out) const {
  // The copy into out happens only after a hit, which is why out is left untouched on every miss.
  const t_ParamDescriptorAttributes* found = findParamDescriptorAttributes(svn, channel);
  if (found == nullptr) return false;
  assignParamDescriptorAttributes(out, *found);
  return true;
}

const t_ParamDescriptorAttributes* ParamDescriptor::findParamDescriptorAttributes(unsigned int svn,
                                                                                  t_param_channel channel) const {
  // PARAM_CHANNEL_NONE is 3 and would index one past the slot triple.
  if (!isRegistryChannel(channel)) return nullptr;
  auto it = byRevision_.find(svn);
  if (it == byRevision_.end()) return nullptr;
  // The slot can be null when the revision was filed only for other families.
  return it->second[static_cast<std::size_t>(channel)];
}

std::vector<unsigned int> ParamDescriptor::getSupportedSVNRevisions(t_param_channel channel) const {
  std::vector<unsigned int> result;
  if (!isRegistryChannel(channel)) return result;
  // byRevision_ is an ordered map, so the revisions come out ascending.
  for (const auto& [svn, slots] : byRevision_) {
    if (slots[static_cast<std::size_t>(channel)] != nullptr) result.push_back(svn);
  }
  return result;
}

const t_ParamDescriptorAttributes* ParamDescriptor::addNewParamDescriptorAttributes(
    const t_ParamDescriptorAttributes& attrs) {
  return addParamDescriptorAttributesToVector(attrs);
}

const t_ParamDescriptorAttributes* ParamDescriptor::addExistingParamDescriptorAttributes(
    const t_ParamDescriptorAttributes& attrs) {
  return getParamDescriptorAttributesFromVector(attrs);
}

// This is the same linear scan as the fetch, reduced to found or not found.
bool ParamDescriptor::paramDescriptorAttributesHasBeenAddedBefore(const t_ParamDescriptorAttributes& attrs) const {
  return getParamDescriptorAttributesFromVector(attrs) != nullptr;
}

const t_ParamDescriptorAttributes* ParamDescriptor::getParamDescriptorAttributesFromVector(
    const t_ParamDescriptorAttributes& attrs) const {
  // Duplicates are never stored, so at most one owned copy can match.
  for (const auto& owned : owned_) {
    if (compareParamDescriptorAttributes(*owned, attrs)) return owned.get();
  }
  return nullptr;
}

bool ParamDescriptor::compareParamDescriptorAttributes(const t_ParamDescriptorAttributes& a,
                                                       const t_ParamDescriptorAttributes& b) {
  return a == b;
}

const t_ParamDescriptorAttributes* ParamDescriptor::addParamDescriptorAttributesToVector(
    const t_ParamDescriptorAttributes& attrs) {
  // The copy is held by unique_ptr, so its address stays stable when owned_ reallocates. Pointers
  // handed to the slots remain valid until destroycreatedParamDescriptorAttributesVector.
  auto copy = std::make_unique<t_ParamDescriptorAttributes>();
  assignParamDescriptorAttributes(*copy, attrs);
  owned_.push_back(std::move(copy));
  return owned_.back().get();
}

void ParamDescriptor::insertParamDescriptorAttributesInTheMap(const t_ParamDescriptorAttributes* attrs,
                                                              unsigned int svn) {
  // This is called only when svn is absent, so emplace always inserts.
  byRevision_.emplace(svn, createParamDescriptorAttributesChannel(attrs));
}

void ParamDescriptor::updateParamDescriptorAttributesInTheMap(const t_ParamDescriptorAttributes* attrs,
                                                              unsigned int svn) {
  // The caller has already checked that svn exists and that the channel is 0..2, so operator[]
  // neither creates an entry nor indexes out of range.
  byRevision_[svn][static_cast<std::size_t>(attrs->channel)] = attrs;
}

ParamDescriptor::ChannelSlots ParamDescriptor::createParamDescriptorAttributesChannel(
    const t_ParamDescriptorAttributes* attrs) {
  // Value-initialisation makes every slot null except the one set below.
  ChannelSlots slots{};
  slots[static_cast<std::size_t>(attrs->channel)] = attrs;
  return slots;
}

void ParamDescriptor::assignParamDescriptorAttributes(t_ParamDescriptorAttributes& dst,
                                                      const t_ParamDescriptorAttributes& src) {
  dst = src;
}

// The map is cleared first so that no slot outlives the copy it points to.
void ParamDescriptor::destroycreatedParamDescriptorAttributesVector() {
  byRevision_.clear();
  owned_.clear();
}
