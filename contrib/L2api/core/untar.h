// Reading tar archives (POSIX ustar, GNU and pax) and extracting a package into a private folder.
//
// A TVK package comes from outside, so every byte of it is treated as hostile: headers are read from
// fixed 512-byte records, every number and length is checked against the caps below before use, the
// extended headers of the pax and GNU formats ('x', 'g', 'L', 'K') are applied to the member they
// precede and are never members themselves, and members are written only below a folder that the caller
// made for the purpose, never through a name that is absolute or climbs out with "..".
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Caps on what one archive may declare.
constexpr size_t kTarRecordSize = 512;
constexpr size_t kTarMaxNameLength = 511;                // a member name fits a 512-character slot
constexpr uint64_t kTarMaxMemberSize = 32u * 1024 * 1024;  // the upgrade exchange can carry no more
constexpr uint64_t kTarMaxExtendedHeaderSize = 64 * 1024;  // pax records, GNU long names
constexpr size_t kUntarMaxMembers = 10;                  // members of one package (10 name slots)

// Where the archive's bytes come from.
class ITarSource {
 public:
  virtual ~ITarSource() = default;
  // Reads up to n bytes; fewer only at the end of the archive or on a read error.
  virtual size_t Read(uint8_t* buffer, size_t n) = 0;
};

class TTarMemorySource : public ITarSource {
 public:
  TTarMemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  size_t Read(uint8_t* buffer, size_t n) override;

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// Reads an open stream; the caller keeps and closes it.
class TTarFileSource : public ITarSource {
 public:
  explicit TTarFileSource(FILE* file) : m_file(file) {}
  size_t Read(uint8_t* buffer, size_t n) override;

 private:
  FILE* m_file;
};

// What a member is, from the type byte at offset 156.
enum class tE_TarMemberKind {
  File,         // '0', NUL, '7' and any type this reader does not know
  Directory,    // '5'
  HardLink,     // '1'
  SymLink,      // '2'
  CharDevice,   // '3'
  BlockDevice,  // '4'
  Fifo,         // '6'
  Unsupported,  // GNU special records ('D', 'M', 'N', 'S', 'V') whose data is not the member's bytes
};

struct tS_TarMember {
  std::string name;      // long name and pax path applied, ustar prefix joined
  std::string linkname;  // target of a link (long link name and pax linkpath applied)
  char typeflag = '0';
  tE_TarMemberKind kind = tE_TarMemberKind::File;
  uint64_t size = 0;     // bytes of data that follow the header
};

enum class tE_TarResult {
  Member,       // a member header was read
  End,          // the end-of-archive record (512 zero bytes)
  Truncated,    // the archive ended inside a header or a member's data
  BadChecksum,  // a header's checksum does not match its bytes
  Malformed,    // a field or an extended header cannot be parsed
  TooLarge,     // a declared size or name exceeds its cap
};

// "Member", "End", "Truncated", ...
const char* TarResultName(tE_TarResult result);

// Reads the archive header by header. After Next() returned Member, the member's data may be read with
// ReadData(); whatever is left unread is skipped by the next call to Next().
class TTarReader {
 public:
  explicit TTarReader(ITarSource& source);

  tE_TarResult Next(tS_TarMember* member);

  // Reads up to n bytes of the current member's data into buffer; *got is 0 at the end of the member.
  tE_TarResult ReadData(uint8_t* buffer, size_t n, size_t* got);

  // Bytes of the current member's data not yet read.
  uint64_t Remaining() const { return m_remaining; }

  // For messages: how many bytes the last short read delivered of the 512 it asked for.
  size_t LastShortRead() const { return m_lastShortRead; }
  // What was wrong with the last header that failed ("" when none did).
  const std::string& Problem() const { return m_problem; }

 private:
  tE_TarResult ReadRecord(uint8_t* record);
  tE_TarResult SkipRest();
  tE_TarResult ReadExtended(uint64_t size, std::string* out);
  tE_TarResult ApplyPax(const std::string& records, bool* have_path, std::string* path,
                        bool* have_link, std::string* link, bool* have_size, uint64_t* size);
  tE_TarResult Fail(tE_TarResult result, const std::string& problem);

  ITarSource& m_source;
  uint64_t m_remaining = 0;  // data bytes of the current member not yet read
  uint8_t m_record[kTarRecordSize];  // the data record being read
  size_t m_recordPos = 0;            // next data byte in m_record
  size_t m_recordFill = 0;           // data bytes of m_record (the rest is padding)
  size_t m_lastShortRead = 0;
  std::string m_problem;
  bool m_failed = false;
};

// True when a member name may be written below the extraction folder: not empty, no NUL, not
// absolute, no ".." component, at most kTarMaxNameLength characters. "./" components are harmless.
bool IsSafeMemberName(const std::string& name);

// One member of an extracted package, in archive order.
struct tS_UntarMember {
  std::string name;          // as in the archive
  tE_TarMemberKind kind = tE_TarMemberKind::File;
  std::string path;          // the extracted file below the folder; "" when nothing was written
};

// Extracts the archive below dest_dir, an existing folder that the caller made for the purpose.
// Regular files and directories are written (files 0600, directories 0700); links, devices, FIFOs and
// GNU special records are skipped with a message; extended headers are applied. Returns the number of
// members (skipped ones and directories included) and fills members; returns 0 on any error: a short
// read, a bad checksum, a malformed or oversized header, an unsafe name, more than kUntarMaxMembers
// members, or a file that could not be written whole. archive_name only appears in messages.
int untar(ITarSource& archive, const char* archive_name, const std::string& dest_dir,
          std::vector<tS_UntarMember>* members);
int untar(FILE* archive, const char* archive_name, const std::string& dest_dir,
          std::vector<tS_UntarMember>* members);

// A folder of its own below the system's temporary folder (mkdtemp, mode 0700), removed with
// everything in it when the object goes. The removal never follows a symbolic link.
class TPrivateTempDir {
 public:
  TPrivateTempDir() = default;
  ~TPrivateTempDir();
  TPrivateTempDir(const TPrivateTempDir&) = delete;
  TPrivateTempDir& operator=(const TPrivateTempDir&) = delete;

  // Makes the folder; false when that is not possible.
  bool Create(const char* prefix = "corvanta-tvk-");
  const std::string& path() const { return m_path; }
  // Removes the folder and its content now; true when nothing is left.
  bool Remove();

 private:
  std::string m_path;
};
