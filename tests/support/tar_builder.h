// Builds tar archives byte by byte for tests: well-formed ustar members, extended headers, and the
// damaged forms (bad checksum, cut short, hostile names) that a package reader must refuse.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace testsupport {

class TarBuilder {
 public:
  // One 512-byte header. magic selects POSIX ustar ("ustar\0" "00") or the GNU form ("ustar  \0").
  static std::string Header(const std::string& name, uint64_t size, char type = '0',
                            const std::string& link = "", bool gnu_magic = false,
                            const std::string& prefix = "") {
    std::string h(512, '\0');
    std::memcpy(&h[0], name.data(), name.size() < 100 ? name.size() : 100);
    Octal(&h[100], 8, 0644);
    Octal(&h[108], 8, 0);
    Octal(&h[116], 8, 0);
    Octal(&h[124], 12, size);
    Octal(&h[136], 12, 1700000000);
    h[156] = type;
    std::memcpy(&h[157], link.data(), link.size() < 100 ? link.size() : 100);
    if (gnu_magic) {
      std::memcpy(&h[257], "ustar  \0", 8);
    } else {
      std::memcpy(&h[257], "ustar\0" "00", 8);
      std::memcpy(&h[345], prefix.data(), prefix.size() < 155 ? prefix.size() : 155);
    }
    SetChecksum(&h);
    return h;
  }

  // Writes the checksum field of a header from its bytes ("%06o\0 ").
  static void SetChecksum(std::string* h) {
    std::memset(&(*h)[148], ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : *h) sum += c;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06o", sum);
    std::memcpy(&(*h)[148], buf, 6);
    (*h)[154] = '\0';
    (*h)[155] = ' ';
  }

  static void Octal(char* field, size_t width, uint64_t value) {
    std::string digits;
    do {
      digits.insert(digits.begin(), static_cast<char>('0' + (value & 7)));
      value >>= 3;
    } while (value);
    while (digits.size() < width - 1) digits.insert(digits.begin(), '0');
    std::memcpy(field, digits.data(), width - 1);
    field[width - 1] = '\0';
  }

  // Data padded to whole records.
  static std::string Padded(const std::string& data) {
    std::string d = data;
    d.append((512 - d.size() % 512) % 512, '\0');
    return d;
  }

  // A member: header and data.
  TarBuilder& Add(const std::string& name, const std::string& data, char type = '0',
                  const std::string& link = "") {
    bytes += Header(name, data.size(), type, link);
    bytes += Padded(data);
    return *this;
  }
  // A GNU long-name record ('L' or 'K') before the next member.
  TarBuilder& LongName(const std::string& name, char type = 'L') {
    std::string data = name + '\0';
    bytes += Header("././@LongLink", data.size(), type, "", true);
    bytes += Padded(data);
    return *this;
  }
  // A pax extended header ('x' or 'g') with the given "key=value" records.
  TarBuilder& Pax(const std::string& records_text, char type = 'x') {
    bytes += Header("./PaxHeaders/x", records_text.size(), type);
    bytes += Padded(records_text);
    return *this;
  }
  // One pax record "<len> key=value\n", its length counting itself.
  static std::string PaxRecord(const std::string& key, const std::string& value) {
    std::string body = " " + key + "=" + value + "\n";
    size_t len = body.size() + 1;
    while (std::to_string(len).size() + body.size() != len) ++len;
    return std::to_string(len) + body;
  }
  TarBuilder& Raw(const std::string& b) {
    bytes += b;
    return *this;
  }
  std::string Finish(int zero_records = 2) const { return bytes + std::string(512 * zero_records, '\0'); }

  std::string bytes;
};

}  // namespace testsupport
