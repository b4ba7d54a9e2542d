// Tar archive writer of the TVK packages the parameter container saves.
#include "TvkPackageWriter.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kRecord = 512;

// An octal number in a field of `width` bytes: width - 1 digits and a NUL.
void PutOctal(uint8_t* field, size_t width, uint64_t value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*llo", static_cast<int>(width - 1), static_cast<unsigned long long>(value));
  std::memcpy(field, buf, width - 1);
  field[width - 1] = 0;
}

bool IsPlainUstarName(const std::string& name) {
  if (name.size() >= 100) return false;  // the field keeps a terminating NUL
  for (unsigned char c : name)
    if (c < 0x20 || c >= 0x7F) return false;
  return true;
}

// One pax record "<length> <key>=<value>\n", the length counting itself.
std::string PaxRecord(const std::string& key, const std::string& value) {
  const size_t body = key.size() + value.size() + 3;  // blank, '=', newline
  size_t length = body + 1;
  while (std::to_string(length).size() + body != length) ++length;
  return std::to_string(length) + " " + key + "=" + value + "\n";
}

}  // namespace

void TvkPackageWriter::Header(const std::string& name, char type, uint64_t size, std::time_t mtime) {
  uint8_t h[kRecord] = {};
  std::memcpy(h, name.data(), name.size() < 100 ? name.size() : 99);
  PutOctal(h + 100, 8, 0644);
  PutOctal(h + 108, 8, 0);
  PutOctal(h + 116, 8, 0);
  PutOctal(h + 124, 12, size);
  PutOctal(h + 136, 12, mtime < 0 ? 0 : static_cast<uint64_t>(mtime));
  h[156] = static_cast<uint8_t>(type);
  std::memcpy(h + 257, "ustar", 6);  // magic with its NUL
  std::memcpy(h + 263, "00", 2);     // version
  std::memset(h + 148, ' ', 8);
  unsigned sum = 0;
  for (uint8_t b : h) sum += b;
  char chk[8];
  std::snprintf(chk, sizeof chk, "%06o", sum & 0777777u);
  std::memcpy(h + 148, chk, 6);
  h[154] = 0;
  h[155] = ' ';
  m_bytes.insert(m_bytes.end(), h, h + kRecord);
}

void TvkPackageWriter::Data(const uint8_t* data, size_t size) {
  if (size) m_bytes.insert(m_bytes.end(), data, data + size);
  const size_t pad = (kRecord - size % kRecord) % kRecord;
  m_bytes.insert(m_bytes.end(), pad, 0);
}

bool TvkPackageWriter::AddMember(const std::string& name, const std::vector<uint8_t>& data, std::time_t mtime) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  std::string ustarName = name;
  if (!IsPlainUstarName(name)) {
    // The real name travels in an extended header; the ustar field keeps an ASCII stand-in.
    const std::string record = PaxRecord("path", name);
    Header("PaxHeaders/member", 'x', record.size(), mtime);
    Data(reinterpret_cast<const uint8_t*>(record.data()), record.size());
    ustarName.clear();
    for (unsigned char c : name) ustarName += (c < 0x20 || c >= 0x7F) ? '_' : static_cast<char>(c);
    if (ustarName.size() > 99) ustarName.resize(99);
  }
  Header(ustarName, '0', data.size(), mtime);
  Data(data.data(), data.size());
  return true;
}

std::vector<uint8_t> TvkPackageWriter::Finish() {
  m_bytes.insert(m_bytes.end(), 2 * kRecord, 0);
  std::vector<uint8_t> out;
  out.swap(m_bytes);
  return out;
}
