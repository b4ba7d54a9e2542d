// Program-folder search, the saved list of enabled interfaces and the edition switch.
#include "DeploymentRules.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace deployment {

namespace {

// "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and a path with no slash gives "".
std::string FolderPart(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// True only for an existing regular file, so folders and missing paths never match.
bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A whole token in base 10 (optional sign); false for an empty token, other characters or overflow.
bool ToLong(const std::string& token, long& value) {
  // errno is cleared first, because strtol only sets it on overflow and a stale ERANGE would
  // reject a valid token.
  if (token.empty()) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtol(token.c_str(), &end, 10);
  if (errno == ERANGE || end != token.c_str() + token.size()) return false;
  // strtol skips leading blanks; a stored list never has them.
  return token[0] == '-' || token[0] == '+' || (token[0] >= '0' && token[0] <= '9');
}

}  // namespace

std::string FindAppPath(const std::string& startPath, const std::string& workingFolder, const std::string& variable,
                        const std::string& /*appName*/) {
  // The environment variable wins whenever it is set and non-empty, with no check that the folder
  // exists.
  if (!variable.empty()) {
    const char* value = std::getenv(variable.c_str());
    if (value && *value) return value;
  }
  // An absolute start path gives its folder directly, without checking that the file exists.
  if (!startPath.empty() && startPath[0] == '/') return FolderPart(startPath);
  if (!workingFolder.empty()) {
    std::string candidate = workingFolder;
    if (candidate.back() != '/') candidate += '/';
    candidate += startPath;
    if (IsFile(candidate)) return FolderPart(candidate);
  }
  // Scans PATH entries in order and skips empty ones. For "/a::/b", the loop tries "/a", skips "",
  // then tries "/b", and ends when `begin` passes the end.
  const char* path = std::getenv("PATH");
  if (path && !startPath.empty()) {
    std::string list = path;
    size_t begin = 0;
    while (begin <= list.size()) {
      size_t end = list.find(':', begin);
      if (end == std::string::npos) end = list.size();
      std::string folder = list.substr(begin, end - begin);
      if (!folder.empty()) {
        std::string candidate = folder + (folder.back() == '/' ? "" : "/") + startPath;
        if (IsFile(candidate)) return FolderPart(candidate);
      }
      begin = end + 1;
    }
  }
  return std::string();
}

// Disabled interfaces contribute nothing. Two enabled interfaces with indices 0 and 3 give "0;3;".
std::string FormatEnabledAdapters(const std::vector<engine_app::tS_NetworkAdapter>& adapters) {
  std::string text;
  for (const engine_app::tS_NetworkAdapter& a : adapters) {
    if (!a.enabled) continue;
    char number[8];
    std::snprintf(number, sizeof number, "%d;", static_cast<int>(a.index));
    text += number;
  }
  return text;
}

// With the engine listing 1 enabled and 2 disabled, and saved text "2;5;", the result is "1;5;".
// Index 2 is dropped because the engine listed it as off, and 5 is kept because the engine did not
// list it.
std::string MergeEnabledAdapters(const std::string& savedText, const std::vector<engine_app::tS_NetworkAdapter>& listed) {
  std::set<uint8_t> known, enabled;
  for (const engine_app::tS_NetworkAdapter& a : listed) {
    known.insert(a.index);
    if (a.enabled) enabled.insert(a.index);
  }
  std::vector<uint8_t> saved;
  // A malformed saved text contributes nothing, so only the engine's enabled interfaces remain.
  if (ParseEnabledAdapters(savedText, saved)) {
    for (uint8_t index : saved)
      if (!known.count(index)) enabled.insert(index);
  }
  std::string text;
  // std::set yields ascending, unique indices.
  for (uint8_t index : enabled) text += std::to_string(static_cast<int>(index)) + ";";
  return text;
}

// "3;;" fails on the empty token, and "3;4" gives just 3 because the unterminated "4" is never
// parsed. `indices` is assigned only on success.
bool ParseEnabledAdapters(const std::string& text, std::vector<uint8_t>& indices) {
  std::vector<uint8_t> found;
  std::string token;
  for (char c : text) {
    if (c != ';') {
      token += c;
      continue;
    }
    long value = 0;
    if (!ToLong(token, value)) return false;
    // Only the low byte is kept, so "260;" gives 4 and "-1;" gives 255.
    found.push_back(static_cast<uint8_t>(value & 0xFF));
    token.clear();
  }
  indices = found;
  return true;
}

bool ParseFullMenus(const std::string& text) {
  // Only spaces and tabs are trimmed; text made only of them counts as off.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const size_t last = text.find_last_not_of(" \t");
  std::string word = text.substr(first, last - first + 1);
  // Lower-cased, so " TRUE " and "True" turn the menus on, while "yes" or "2" do not.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word == "1" || word == "true";
}

}  // namespace deployment
