// Paths of the tests' data files and a scratch folder per test.
#include "support/test_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

std::string DataPath(const std::string& relative) {
  // Plain concatenation, with no check that the file exists.
  return std::string(CORVANTA_TEST_DATA_DIR) + "/" + relative;
}

ScratchDir::ScratchDir() {
  // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy; a
  // failure throws rather than hand a test no folder.
  std::string templ = (std::filesystem::temp_directory_path() / "corvanta-test-XXXXXX").string();
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  m_path = buf.data();
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing; a folder that cannot be removed simply
  // stays.
  std::filesystem::remove_all(m_path, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // For a file that cannot be opened, the insertion sets failbit and copies nothing, so the result
  // is "".
  out << in.rdbuf();
  return out.str();
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool OpenInThisProcess(const std::string& path) {
  struct stat file;
  if (::stat(path.c_str(), &file) != 0) return false;
  DIR* fds = ::opendir("/proc/self/fd");
  if (!fds) throw std::runtime_error("cannot list /proc/self/fd");
  bool open = false;
  while (const dirent* e = ::readdir(fds)) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    const std::string link = std::string("/proc/self/fd/") + e->d_name;
    // Compares device and inode, because stat on a /proc/self/fd entry follows it to the open
    // file; any descriptor number thus counts, and a missing path gives false at the start.
    if (::stat(link.c_str(), &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino) open = true;
  }
  ::closedir(fds);
  return open;
}

}  // namespace testsupport
