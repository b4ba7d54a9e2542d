// Building the descriptor registry from the generated tables, and the lookups over it.
#include "ParamDescriptorLib.h"

#include <atomic>
#include <map>
#include <mutex>

#include "ParamDescriptorFactory.h"
#include "paramconfig_tables.h"

namespace {

std::mutex g_buildMutex;
std::atomic<paramdescriptorlib_testing::TableSource> g_tableSource{nullptr};

template <typename Tables>
void callTables(const Tables& tables) {
  for (const ParamconfigTableInfo& table : tables) table.add();
}

// Every table function that the generated header lists, family after family.
void registerGeneratedTables() {
  callTables(kParamconfigTablesK3);
  callTables(kParamconfigTablesK4);
  callTables(kParamconfigTablesK7);
}

// The built registry for a lookup; null when it cannot be built (the lookup then finds nothing).
const ParamDescriptorFactory* registry() {
  const ParamDescriptorFactory* built = ParamDescriptorFactory::builtInstance();
  if (built != nullptr) return built;
  try {
    ParamDescriptorLibInit();
  } catch (...) {
    return nullptr;
  }
  return ParamDescriptorFactory::builtInstance();
}

}  // namespace

void ParamDescriptorLibInit() {
  if (ParamDescriptorFactory::builtInstance() != nullptr) return;
  std::lock_guard<std::mutex> lock(g_buildMutex);
  if (ParamDescriptorFactory::builtInstance() != nullptr) return;

  // The tables fill the registry object through getInstance(); lookups see it only once every
  // table has run, and a failure throws the partial registry away.
  ParamDescriptorFactory* factory = ParamDescriptorFactory::getInstance();
  try {
    paramdescriptorlib_testing::TableSource source = g_tableSource.load();
    if (source != nullptr) {
      source();
    } else {
      registerGeneratedTables();
    }
  } catch (...) {
    ParamDescriptorFactory::destroy();
    throw;
  }
  ParamDescriptorFactory::built.store(factory, std::memory_order_release);
}

void ParamDescriptorLibClose() {
  std::lock_guard<std::mutex> lock(g_buildMutex);
  ParamDescriptorFactory::destroy();
}

bool ParamDescriptorLibGetParamAttribs(const t_param_channel& channel, const t_param& param, const unsigned int& svn,
                                       t_ParamDescriptorAttributes& attributes) {
  if (!isRegistryChannel(channel)) return false;
  const ParamDescriptorFactory* factory = registry();
  if (factory == nullptr) return false;
  const ParamDescriptor* descriptor = factory->getParamDescriptor(param);
  if (descriptor == nullptr) return false;
  return descriptor->getParamDescriptorAttributes(svn, channel, attributes);
}

std::vector<unsigned int> ParamDescriptorLibGetSupportedSVNRevisions(const t_param_channel& channel) {
  if (!isRegistryChannel(channel)) return {};
  const ParamDescriptorFactory* factory = registry();
  if (factory == nullptr) return {};
  return factory->getSupportedSVNRevisions(channel);
}

unsigned int ParamDescriptorLibGetLatestSVNRevision(const t_param_channel& channel) {
  if (!isRegistryChannel(channel)) return 0;
  const ParamDescriptorFactory* factory = registry();
  if (factory == nullptr) return 0;
  return factory->getLatestSVNRevision(channel);
}

std::vector<t_param> ParamDescriptorLibGetParamOrderedByFlashIndex(const t_param_channel& channel,
                                                                   const unsigned int& svn) {
  if (!isRegistryChannel(channel)) return {};
  const ParamDescriptorFactory* factory = registry();
  if (factory == nullptr) return {};
  std::map<unsigned short, const ParamDescriptor*> byFlashIndex;
  // A repeated flash index makes the order meaningless: callers get nothing to walk.
  if (!factory->getParamDescriptorsIndexedByFlashIndex(channel, svn, byFlashIndex)) return {};
  std::vector<t_param> ordered;
  ordered.reserve(byFlashIndex.size());
  for (const auto& entry : byFlashIndex) ordered.push_back(entry.second->getId());
  return ordered;
}

namespace paramdescriptorlib_testing {
void setTableSource(TableSource source) { g_tableSource.store(source); }
}  // namespace paramdescriptorlib_testing
