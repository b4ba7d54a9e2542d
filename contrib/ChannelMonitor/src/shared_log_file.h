// A log file that several error logs of one process share (the engine's and the channel-monitor
// core's both write engine.log): the first opener in the process empties the file, later openers
// append to the same stream, and every record reaches the file whole, under one lock.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace chmon {

class SharedLogFile {
 public:
  // The open log at `path`, opening it when nobody holds it. Null when the file cannot be opened.
  static std::shared_ptr<SharedLogFile> Open(const std::string& path);

  ~SharedLogFile();
  SharedLogFile(const SharedLogFile&) = delete;
  SharedLogFile& operator=(const SharedLogFile&) = delete;

  // Writes `record` as it stands (the caller adds the line end) and flushes; false when the file
  // refused it.
  bool Write(const std::string& record);
  const std::string& Path() const { return m_path; }

 private:
  SharedLogFile(std::string path, FILE* file) : m_path(std::move(path)), m_file(file) {}

  std::string m_path;
  FILE* m_file;
  std::mutex m_mutex;
};

}  // namespace chmon
