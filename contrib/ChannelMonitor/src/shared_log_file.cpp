// Process-wide registry of shared log files.
#include "shared_log_file.h"

#include <map>
#include <set>

namespace chmon {

namespace {

std::mutex g_registryMutex;
std::map<std::string, std::weak_ptr<SharedLogFile>>& Live() {
  static std::map<std::string, std::weak_ptr<SharedLogFile>> live;
  return live;
}
// Paths this process has opened before: reopening them appends instead of emptying them again.
std::set<std::string>& Opened() {
  static std::set<std::string> opened;
  return opened;
}

}  // namespace

std::shared_ptr<SharedLogFile> SharedLogFile::Open(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  auto it = Live().find(path);
  if (it != Live().end()) {
    if (std::shared_ptr<SharedLogFile> open = it->second.lock()) return open;
  }
  // Empty the file on the first open only; append mode also keeps another writer's records
  // (every write goes to the end of the file).
  bool first = Opened().insert(path).second;
  FILE* file = std::fopen(path.c_str(), first ? "w" : "a");
  if (file && first) {
    std::fclose(file);
    file = std::fopen(path.c_str(), "a");
  }
  if (!file) return nullptr;
  std::shared_ptr<SharedLogFile> log(new SharedLogFile(path, file));
  Live()[path] = log;
  return log;
}

SharedLogFile::~SharedLogFile() {
  if (m_file) std::fclose(m_file);
}

bool SharedLogFile::Write(const std::string& record) {
  std::lock_guard<std::mutex> lock(m_mutex);
  bool ok = std::fwrite(record.data(), 1, record.size(), m_file) == record.size();
  return std::fflush(m_file) == 0 && ok;
}

}  // namespace chmon
