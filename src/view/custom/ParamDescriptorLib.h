// Entry points of the descriptor registry. Every lookup builds the registry on first use.
#pragma once

#include <vector>

#include "ParamDescriptorAttributes.h"

// Builds the registry from every descriptor table, once per process (again after
// ParamDescriptorLibClose). Safe to call from several threads: one builds under a lock, the
// others wait for it. A table that fails (an exception, or a row the registry refuses)
// discards the whole registry, which then counts as not built, and the failure is rethrown.
void ParamDescriptorLibInit();

// Destroys the registry; the next lookup builds it again. Must not run beside a lookup.
void ParamDescriptorLibClose();

// True and the descriptor copied into attributes when (channel, param, svn) has one; false,
// attributes untouched, otherwise, for a channel outside 0..2, or when the registry could
// not be built.
bool ParamDescriptorLibGetParamAttribs(const t_param_channel& channel, const t_param& param, const unsigned int& svn,
                                       t_ParamDescriptorAttributes& attributes);

// Revisions for which any parameter has a descriptor in the channel (ascending for the
// stored tables); empty for a channel outside 0..2.
std::vector<unsigned int> ParamDescriptorLibGetSupportedSVNRevisions(const t_param_channel& channel);

// Largest supported revision of the channel; 0 when there is none.
unsigned int ParamDescriptorLibGetLatestSVNRevision(const t_param_channel& channel);

// Parameters with a descriptor for (channel, svn), in ascending flash index; empty when there
// is none or when two of them share a flash index.
std::vector<t_param> ParamDescriptorLibGetParamOrderedByFlashIndex(const t_param_channel& channel,
                                                                   const unsigned int& svn);

// Test seam: replaces the generated descriptor tables by another registration routine
// (null restores them). Takes effect at the next build.
namespace paramdescriptorlib_testing {
using TableSource = void (*)();
void setTableSource(TableSource source);
}  // namespace paramdescriptorlib_testing
