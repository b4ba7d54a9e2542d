// Paths of the tests' data files and a scratch folder per test.
#pragma once

#include <string>

namespace testsupport {

// tests/data/<relative>
std::string DataPath(const std::string& relative);

// A fresh empty folder, removed with everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

// Whether anything stands at the path.
bool FileExists(const std::string& path);

// Whether a descriptor of this process refers to the file at the path. Unlike asking about a closed
// file's old descriptor number, this holds while other threads (the toolkit's among them) open files
// and get that number again.
bool OpenInThisProcess(const std::string& path);

}  // namespace testsupport
