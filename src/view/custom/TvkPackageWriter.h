// Writes a TVK package: a tar archive in the pax format (ustar headers, with an extended header
// carrying the member's path when the name does not fit the ustar field or is not ASCII), members
// added one after another from byte buffers, closed with two zero records.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class TvkPackageWriter {
 public:
  // Adds a regular file member (mode 0644) with the given name (UTF-8) and modification time. False
  // for an empty name or one with a NUL byte.
  bool AddMember(const std::string& name, const std::vector<uint8_t>& data, std::time_t mtime);
  // Appends the end-of-archive records and returns the archive's bytes; the writer is empty again.
  std::vector<uint8_t> Finish();

 private:
  void Header(const std::string& name, char type, uint64_t size, std::time_t mtime);
  void Data(const uint8_t* data, size_t size);
  std::vector<uint8_t> m_bytes;
};
