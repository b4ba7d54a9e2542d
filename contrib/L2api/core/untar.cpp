// Reading tar archives and extracting a package into a private folder (see untar.h).
#include "untar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Offsets and widths of the header fields used here (POSIX ustar; GNU and v7 share the first ones).
constexpr size_t kNameOff = 0, kNameLen = 100;
constexpr size_t kSizeOff = 124, kSizeLen = 12;
constexpr size_t kChksumOff = 148, kChksumLen = 8;
constexpr size_t kTypeOff = 156;
constexpr size_t kLinkOff = 157, kLinkLen = 100;
constexpr size_t kMagicOff = 257;
constexpr size_t kPrefixOff = 345, kPrefixLen = 155;

// A NUL-terminated (or full-width) text field.
std::string Field(const uint8_t* record, size_t off, size_t len) {
  const char* p = reinterpret_cast<const char*>(record + off);
  size_t n = 0;
  while (n < len && p[n] != '\0') ++n;
  return std::string(p, n);
}

// An octal field: leading characters other than '0'-'7' are skipped, then digits are read until a
// non-digit or the end of the field. A 12-byte field holds at most 36 bits, so nothing overflows.
uint64_t ParseOctal(const uint8_t* field, size_t len) {
  size_t i = 0;
  while (i < len && (field[i] < '0' || field[i] > '7')) ++i;
  uint64_t value = 0;
  while (i < len && field[i] >= '0' && field[i] <= '7') {
    value = value * 8 + static_cast<uint64_t>(field[i] - '0');
    ++i;
  }
  return value;
}

// A numeric field: octal, or GNU's base-256 form (first byte 0x80, then big-endian) for values that do
// not fit in octal. Negative base-256 values (first byte 0xFF) are refused.
bool ParseNumber(const uint8_t* field, size_t len, uint64_t* value) {
  if (field[0] & 0x80) {
    if (field[0] != 0x80) return false;
    uint64_t v = 0;
    for (size_t i = 1; i < len; ++i) {
      if (v >> 56) return false;  // would overflow 64 bits
      v = (v << 8) | field[i];
    }
    *value = v;
    return true;
  }
  *value = ParseOctal(field, len);
  return true;
}

bool IsZeroRecord(const uint8_t* record) {
  for (size_t i = 0; i < kTarRecordSize; ++i)
    if (record[i] != 0) return false;
  return true;
}

// Sum of all header bytes with the checksum field counted as spaces.
uint64_t HeaderSum(const uint8_t* record) {
  uint64_t sum = 0;
  for (size_t i = 0; i < kTarRecordSize; ++i)
    sum += (i >= kChksumOff && i < kChksumOff + kChksumLen) ? uint64_t{' '} : uint64_t{record[i]};
  return sum;
}

tE_TarMemberKind KindOf(char typeflag) {
  switch (typeflag) {
    case '1': return tE_TarMemberKind::HardLink;
    case '2': return tE_TarMemberKind::SymLink;
    case '3': return tE_TarMemberKind::CharDevice;
    case '4': return tE_TarMemberKind::BlockDevice;
    case '5': return tE_TarMemberKind::Directory;
    case '6': return tE_TarMemberKind::Fifo;
    // GNU records whose data is a directory listing, a continuation, old long names, a sparse map or a
    // volume label: extracting them as files would write bytes that are not the member's.
    case 'D': case 'M': case 'N': case 'S': case 'V':
      return tE_TarMemberKind::Unsupported;
    default: return tE_TarMemberKind::File;
  }
}

// A decimal number of a pax record ("size"); digits only, no overflow.
bool ParseDecimal(const std::string& text, uint64_t* value) {
  if (text.empty()) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  *value = v;
  return true;
}

// The components of a member name without "." and empty ones ("./a//b/" gives a, b).
std::vector<std::string> Components(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    std::string part = name.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = slash + 1;
  }
  return parts;
}

// A file descriptor closed exactly once.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : m_fd(fd) {}
  ~UniqueFd() { Close(); }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd(UniqueFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Close();
      m_fd = other.m_fd;
      other.m_fd = -1;
    }
    return *this;
  }
  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  // Closes now; false when close reported an error (data may not have reached the file).
  bool Close() {
    if (m_fd < 0) return true;
    int rc = ::close(m_fd);
    m_fd = -1;
    return rc == 0;
  }

 private:
  int m_fd;
};

// Opens (and with create, first makes) the folder `name` below `parent` without following a link.
UniqueFd OpenDirBelow(int parent, const std::string& name, bool create) {
  if (create && ::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) return UniqueFd();
  return UniqueFd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Opens the folder that holds the last component of `parts`, making the folders on the way.
UniqueFd OpenParent(int root, const std::vector<std::string>& parts) {
  UniqueFd dir(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  for (size_t i = 0; i + 1 < parts.size() && dir.valid(); ++i) dir = OpenDirBelow(dir.get(), parts[i], true);
  return dir;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += '/';
    out += p;
  }
  return out;
}

// Writes all n bytes, retrying after interruptions and partial writes.
bool WriteAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

size_t TTarMemorySource::Read(uint8_t* buffer, size_t n) {
  size_t take = n < m_size - m_pos ? n : m_size - m_pos;
  if (take) std::memcpy(buffer, m_data + m_pos, take);
  m_pos += take;
  return take;
}

size_t TTarFileSource::Read(uint8_t* buffer, size_t n) {
  if (!m_file) return 0;
  return std::fread(buffer, 1, n, m_file);
}

const char* TarResultName(tE_TarResult result) {
  switch (result) {
    case tE_TarResult::Member: return "Member";
    case tE_TarResult::End: return "End";
    case tE_TarResult::Truncated: return "Truncated";
    case tE_TarResult::BadChecksum: return "BadChecksum";
    case tE_TarResult::Malformed: return "Malformed";
    case tE_TarResult::TooLarge: return "TooLarge";
  }
  return "Unknown";
}

TTarReader::TTarReader(ITarSource& source) : m_source(source) { std::memset(m_record, 0, sizeof m_record); }

tE_TarResult TTarReader::Fail(tE_TarResult result, const std::string& problem) {
  m_failed = true;
  m_problem = problem;
  m_remaining = 0;
  return result;
}

tE_TarResult TTarReader::ReadRecord(uint8_t* record) {
  size_t got = 0;
  while (got < kTarRecordSize) {
    size_t n = m_source.Read(record + got, kTarRecordSize - got);
    if (n == 0) break;
    got += n;
  }
  if (got != kTarRecordSize) {
    m_lastShortRead = got;
    return tE_TarResult::Truncated;
  }
  return tE_TarResult::Member;
}

// Skips the data of the current member that was not read, padding included.
tE_TarResult TTarReader::SkipRest() {
  // The unread data of the record in hand is dropped first; it was read with its padding.
  m_remaining -= m_recordFill - m_recordPos;
  m_recordPos = m_recordFill = 0;
  while (m_remaining > 0) {
    if (ReadRecord(m_record) != tE_TarResult::Member)
      return Fail(tE_TarResult::Truncated, "archive ends inside a member's data");
    m_remaining -= m_remaining < kTarRecordSize ? m_remaining : kTarRecordSize;
  }
  m_recordPos = m_recordFill = 0;
  return tE_TarResult::Member;
}

// The data of an extended header (size already checked against its cap).
tE_TarResult TTarReader::ReadExtended(uint64_t size, std::string* out) {
  out->clear();
  uint8_t record[kTarRecordSize];
  while (size > 0) {
    if (ReadRecord(record) != tE_TarResult::Member)
      return Fail(tE_TarResult::Truncated, "archive ends inside an extended header");
    size_t take = size < kTarRecordSize ? static_cast<size_t>(size) : kTarRecordSize;
    out->append(reinterpret_cast<const char*>(record), take);
    size -= take;
  }
  return tE_TarResult::Member;
}

// Applies the records "<length> <key>=<value>\n" of a pax extended header. The length counts the whole
// record, its own digits included; every record must lie within the header's data.
tE_TarResult TTarReader::ApplyPax(const std::string& data, bool* have_path, std::string* path,
                                  bool* have_link, std::string* link, bool* have_size,
                                  uint64_t* size) {
  size_t pos = 0;
  while (pos < data.size()) {
    size_t p = pos;
    uint64_t length = 0;
    while (p < data.size() && data[p] >= '0' && data[p] <= '9') {
      length = length * 10 + static_cast<uint64_t>(data[p] - '0');
      if (length > data.size()) return Fail(tE_TarResult::Malformed, "pax record longer than its header");
      ++p;
    }
    if (p == pos || p >= data.size() || data[p] != ' ')
      return Fail(tE_TarResult::Malformed, "pax record without a length");
    // The record holds at least its digits, a blank, a one-letter key, '=' and the newline.
    if (length < (p - pos) + 4 || length > data.size() - pos)
      return Fail(tE_TarResult::Malformed, "pax record length out of range");
    size_t end = pos + static_cast<size_t>(length);
    if (data[end - 1] != '\n') return Fail(tE_TarResult::Malformed, "pax record not ended by a newline");
    std::string kv = data.substr(p + 1, end - 1 - (p + 1));
    size_t eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) return Fail(tE_TarResult::Malformed, "pax record without a key");
    std::string key = kv.substr(0, eq);
    std::string value = kv.substr(eq + 1);
    if (key == "path") {
      // An empty value takes the keyword back: the header's own name holds again.
      *have_path = !value.empty();
      *path = value;
    } else if (key == "linkpath") {
      *have_link = !value.empty();
      *link = value;
    } else if (key == "size") {
      if (!ParseDecimal(value, size)) return Fail(tE_TarResult::Malformed, "pax size is not a number");
      *have_size = true;
    } else if (key.compare(0, 11, "GNU.sparse.") == 0) {
      // The member's data would be a sparse map, not its bytes.
      return Fail(tE_TarResult::Malformed, "sparse members are not supported");
    }
    pos = end;
  }
  return tE_TarResult::Member;
}

tE_TarResult TTarReader::Next(tS_TarMember* member) {
  if (m_failed) return tE_TarResult::Malformed;
  if (SkipRest() != tE_TarResult::Member) return tE_TarResult::Truncated;

  // What the extended headers before this member said.
  bool have_long_name = false, have_long_link = false;
  std::string long_name, long_link;
  bool have_pax_path = false, have_pax_link = false, have_pax_size = false;
  std::string pax_path, pax_link;
  uint64_t pax_size = 0;

  uint8_t header[kTarRecordSize];
  for (;;) {
    if (ReadRecord(header) != tE_TarResult::Member)
      return Fail(tE_TarResult::Truncated, "archive ends inside a header");
    if (IsZeroRecord(header)) return tE_TarResult::End;
    if (HeaderSum(header) != ParseOctal(header + kChksumOff, kChksumLen))
      return Fail(tE_TarResult::BadChecksum, "header checksum mismatch");

    uint64_t size = 0;
    if (!ParseNumber(header + kSizeOff, kSizeLen, &size))
      return Fail(tE_TarResult::Malformed, "size field is not a number");
    char typeflag = static_cast<char>(header[kTypeOff]);

    if (typeflag == 'x' || typeflag == 'g' || typeflag == 'L' || typeflag == 'K') {
      if (size > kTarMaxExtendedHeaderSize)
        return Fail(tE_TarResult::TooLarge, "extended header larger than its cap");
      std::string data;
      if (ReadExtended(size, &data) != tE_TarResult::Member) return tE_TarResult::Truncated;
      if (typeflag == 'x') {
        if (ApplyPax(data, &have_pax_path, &pax_path, &have_pax_link, &pax_link, &have_pax_size,
                     &pax_size) != tE_TarResult::Member)
          return tE_TarResult::Malformed;
      } else if (typeflag == 'L' || typeflag == 'K') {
        // A GNU long name: the data up to its first NUL.
        std::string text = data.substr(0, data.find('\0'));
        if (typeflag == 'L') {
          have_long_name = true;
          long_name = text;
        } else {
          have_long_link = true;
          long_link = text;
        }
      }
      // 'g' (pax global header): its records would set defaults for every later member; none of them
      // changes what this reader extracts, so it is read and dropped.
      continue;
    }

    tS_TarMember m;
    m.typeflag = typeflag;
    m.kind = KindOf(typeflag);
    m.name = Field(header, kNameOff, kNameLen);
    // POSIX ustar (magic "ustar" and a NUL) splits long names into a prefix and a name; GNU's magic
    // ("ustar  ") uses those bytes for other fields.
    if (std::memcmp(header + kMagicOff, "ustar\0", 6) == 0) {
      std::string prefix = Field(header, kPrefixOff, kPrefixLen);
      if (!prefix.empty()) m.name = prefix + "/" + m.name;
    }
    m.linkname = Field(header, kLinkOff, kLinkLen);
    if (have_long_name) m.name = long_name;
    if (have_long_link) m.linkname = long_link;
    if (have_pax_path) m.name = pax_path;
    if (have_pax_link) m.linkname = pax_link;
    m.size = have_pax_size ? pax_size : size;

    if (m.name.find('\0') != std::string::npos || m.linkname.find('\0') != std::string::npos)
      return Fail(tE_TarResult::Malformed, "name holds a NUL character");
    if (m.name.size() > kTarMaxNameLength || m.linkname.size() > kTarMaxNameLength)
      return Fail(tE_TarResult::TooLarge, "name longer than its cap");
    if (m.size > kTarMaxMemberSize) return Fail(tE_TarResult::TooLarge, "member larger than its cap");

    m_remaining = m.size;
    m_recordPos = m_recordFill = 0;
    *member = std::move(m);
    return tE_TarResult::Member;
  }
}

tE_TarResult TTarReader::ReadData(uint8_t* buffer, size_t n, size_t* got) {
  *got = 0;
  if (m_failed) return tE_TarResult::Malformed;
  if (m_remaining == 0 || n == 0) return tE_TarResult::Member;
  if (m_recordPos == m_recordFill) {
    if (ReadRecord(m_record) != tE_TarResult::Member)
      return Fail(tE_TarResult::Truncated, "archive ends inside a member's data");
    m_recordPos = 0;
    m_recordFill = m_remaining < kTarRecordSize ? static_cast<size_t>(m_remaining) : kTarRecordSize;
  }
  size_t take = m_recordFill - m_recordPos;
  if (take > n) take = n;
  std::memcpy(buffer, m_record + m_recordPos, take);
  m_recordPos += take;
  m_remaining -= take;
  *got = take;
  return tE_TarResult::Member;
}

bool IsSafeMemberName(const std::string& name) {
  if (name.empty() || name.size() > kTarMaxNameLength) return false;
  if (name.find('\0') != std::string::npos) return false;
  if (name[0] == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
    start = slash + 1;
  }
  return true;
}

namespace {

// Writes the current member's data to the file named by parts below root. False (after a message) when
// the file cannot be made or any byte of it cannot be read or written; a partial file is removed, so a
// truncated member is never left for the upgrade to send.
bool ExtractFile(int root, const std::vector<std::string>& parts, TTarReader& reader,
                 const char* archive_name) {
  UniqueFd dir = OpenParent(root, parts);
  if (!dir.valid()) {
    std::printf("Could not create directory %s\n", Join(parts).c_str());
    return false;
  }
  const std::string& leaf = parts.back();
  UniqueFd file(::openat(dir.get(), leaf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                         0600));
  if (!file.valid()) {
    std::printf("Could not create file %s\n", Join(parts).c_str());
    return false;
  }
  uint8_t buffer[kTarRecordSize];
  bool written = true;
  for (;;) {
    size_t got = 0;
    tE_TarResult r = reader.ReadData(buffer, sizeof buffer, &got);
    if (r != tE_TarResult::Member) {
      std::printf("Short read on %s: Expected 512, got %d\n", archive_name,
                  static_cast<int>(reader.LastShortRead()));
      written = false;
      break;
    }
    if (got == 0) break;
    if (!WriteAll(file.get(), buffer, got)) {
      std::fprintf(stderr, "Failed write\n");
      written = false;
      break;
    }
  }
  if (!file.Close() && written) {
    std::fprintf(stderr, "Failed write\n");
    written = false;
  }
  if (!written) ::unlinkat(dir.get(), leaf.c_str(), 0);
  return written;
}

}  // namespace

int untar(ITarSource& archive, const char* archive_name, const std::string& dest_dir,
          std::vector<tS_UntarMember>* members) {
  members->clear();
  if (!archive_name) archive_name = "";
  UniqueFd root(::open(dest_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.valid()) {
    std::printf("Could not open directory %s\n", dest_dir.c_str());
    return 0;
  }
  TTarReader reader(archive);
  std::vector<tS_UntarMember> out;
  for (;;) {
    tS_TarMember m;
    tE_TarResult r = reader.Next(&m);
    if (r == tE_TarResult::End) break;
    if (r != tE_TarResult::Member) {
      if (r == tE_TarResult::Truncated)
        std::printf("Short read on %s: expected 512, got %d\n", archive_name,
                    static_cast<int>(reader.LastShortRead()));
      else if (r == tE_TarResult::BadChecksum)
        std::printf("Checksum failure\n");
      else
        std::printf("Bad header in %s: %s\n", archive_name, reader.Problem().c_str());
      return 0;
    }
    if (out.size() >= kUntarMaxMembers) {
      std::printf("Too many members in %s (at most %zu)\n", archive_name, kUntarMaxMembers);
      return 0;
    }
    if (!IsSafeMemberName(m.name)) {
      std::printf("Refusing member %s: its name leaves the extraction folder\n", m.name.c_str());
      return 0;
    }
    std::vector<std::string> parts = Components(m.name);
    tS_UntarMember entry;
    entry.name = m.name;
    entry.kind = m.kind;
    switch (m.kind) {
      case tE_TarMemberKind::HardLink: std::printf(" Ignoring hardlink %s\n", m.name.c_str()); break;
      case tE_TarMemberKind::SymLink: std::printf(" Ignoring symlink %s\n", m.name.c_str()); break;
      case tE_TarMemberKind::CharDevice:
        std::printf(" Ignoring character device %s\n", m.name.c_str());
        break;
      case tE_TarMemberKind::BlockDevice: std::printf(" Ignoring block device %s\n", m.name.c_str()); break;
      case tE_TarMemberKind::Fifo: std::printf(" Ignoring FIFO %s\n", m.name.c_str()); break;
      case tE_TarMemberKind::Unsupported:
        std::printf(" Ignoring unsupported member %s\n", m.name.c_str());
        break;
      case tE_TarMemberKind::Directory: {
        UniqueFd dir(::fcntl(root.get(), F_DUPFD_CLOEXEC, 0));
        for (size_t i = 0; i < parts.size() && dir.valid(); ++i) dir = OpenDirBelow(dir.get(), parts[i], true);
        if (!dir.valid()) {
          std::printf("Could not create directory %s\n", m.name.c_str());
          return 0;
        }
        if (!parts.empty()) entry.path = dest_dir + "/" + Join(parts);
        break;
      }
      case tE_TarMemberKind::File: {
        if (parts.empty()) {
          std::printf("Refusing member %s: a file needs a name\n", m.name.c_str());
          return 0;
        }
        if (!ExtractFile(root.get(), parts, reader, archive_name)) return 0;
        entry.path = dest_dir + "/" + Join(parts);
        // A later member of the same name replaces the earlier one's bytes, as tar does.
        for (tS_UntarMember& earlier : out)
          if (earlier.kind == tE_TarMemberKind::File && earlier.path == entry.path) earlier.path.clear();
        break;
      }
    }
    out.push_back(std::move(entry));
  }
  *members = std::move(out);
  return static_cast<int>(members->size());
}

int untar(FILE* archive, const char* archive_name, const std::string& dest_dir,
          std::vector<tS_UntarMember>* members) {
  members->clear();
  if (!archive) return 0;
  TTarFileSource source(archive);
  return untar(source, archive_name, dest_dir, members);
}

TPrivateTempDir::~TPrivateTempDir() { Remove(); }

bool TPrivateTempDir::Create(const char* prefix) {
  Remove();
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string templ = (base / (std::string(prefix ? prefix : "") + "XXXXXX")).string();
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return false;  // mkdtemp makes the folder with mode 0700
  m_path = buf.data();
  return true;
}

bool TPrivateTempDir::Remove() {
  if (m_path.empty()) return true;
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);  // removes links themselves, never what they point to
  bool gone = !std::filesystem::exists(std::filesystem::symlink_status(m_path, ec));
  m_path.clear();
  return gone;
}
