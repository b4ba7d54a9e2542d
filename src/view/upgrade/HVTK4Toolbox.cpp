// The K4 downloadable image and the certificate bin.
#include "HVTK4Toolbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <wx/filename.h>

#include "crc_utils.h"
#include "utils.h"

const unsigned char HVTK4Toolbox::kImageMarker[16] = {0xA3, 0x97, 0xA2, 0x55, 0x53, 0xBE, 0xF1, 0xFC,
                                                      0xF9, 0x79, 0x6B, 0x52, 0x14, 0x13, 0xE9, 0xE2};

namespace {

// Sizes are worked out in 64 bits: an entry or image must stay below 4 GiB to be described by the
// format's 32-bit lengths.
constexpr uint64_t kFormatLimit = uint64_t{1} << 32;

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

std::string FileName(const wxString& path) {
  wxCharBuffer bytes = path.fn_str();
  return bytes.data() ? std::string(bytes.data()) : std::string();
}

void PutLE32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t GetLE32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void PutBE32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The path of an extracted file inside its package: what follows the private extraction folder
// ("<temporary folder>/tvk_prefix_XXXXXX/"). The temporary folder's own name must not type a member.
std::string PathInPackage(const std::string& path) {
  const size_t folder = path.find("/tvk_prefix_");
  if (folder == std::string::npos) return path;
  const size_t slash = path.find('/', folder + 1);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Frees every entry of the list when the build ends, however it ends.
struct EntryList {
  std::vector<HVTK4Toolbox::tS_BinFile*> entries;
  ~EntryList() {
    for (HVTK4Toolbox::tS_BinFile* e : entries) HVTK4Toolbox::Release(e);
  }
};

// Removes what the package extraction left when the build ends, however it ends.
struct ExtractedFiles {
  wxArrayString files;
  ~ExtractedFiles() {
    if (!files.empty()) utils::RemoveExtractedFiles(files);
  }
};

}  // namespace

void HVTK4Toolbox::Release(tS_BinFile* file) {
  if (!file) return;
  if (file->file) std::fclose(file->file);
  std::free(file->bytes);
  delete file;
}

bool HVTK4Toolbox::TargetCode(engine_app::UpgradeType type, uint32_t& code) {
  // Upgrade type to the layer-2 library's upgrade target.
  static const struct {
    engine_app::UpgradeType type;
    uint32_t code;
  } kTargets[] = {
      {engine_app::UPGRADE_FIRMWARE_IMAGE, 0},    // binimage
      {engine_app::UPGRADE_MICROCODE, 3},         // microcode
      {engine_app::UPGRADE_PARAM_CONFIG, 1},      // paramconfig00
      {engine_app::UPGRADE_TR069_IMAGE, 7},       // tr069_binimage
      {engine_app::UPGRADE_TR069_CONFIG, 8},      // tr069_cfgimage
      {engine_app::UPGRADE_TR069_SSL_CONFIG, 9},  // tr069_sslcfg
      {engine_app::UPGRADE_TR069B_CONFIG, 10},    // tr069b_cfgimage
      {engine_app::UPGRADE_TR069_CPE_CERT, 11},   // tr069_sslcpecert
  };
  for (const auto& t : kTargets) {
    if (t.type == type) {
      code = t.code;
      return true;
    }
  }
  return false;
}

HVTK4Toolbox::tE_MemberKind HVTK4Toolbox::MemberKind(const std::string& name, engine_app::UpgradeType& type) {
  // Tried in this order: the TR-069 image carries "fw_upgrade" too and is told by its own marker.
  if (Contains(name, "hw_version")) return MEMBER_VERSION_INFO;
  if (Contains(name, "pensa_tr069slave_no_diag")) {
    type = engine_app::UPGRADE_TR069_IMAGE;
    return MEMBER_ENTRY;
  }
  if (Contains(name, "fw_upgrade")) {
    type = engine_app::UPGRADE_FIRMWARE_IMAGE;
    return MEMBER_FIRMWARE;
  }
  static const struct {
    const char* part;
    engine_app::UpgradeType type;
  } kRules[] = {
      {"paramconfig", engine_app::UPGRADE_PARAM_CONFIG},
      {"bin_upgrade", engine_app::UPGRADE_MICROCODE},
      {"tr069cfg", engine_app::UPGRADE_TR069_CONFIG},
      {"tr069bcfg", engine_app::UPGRADE_TR069B_CONFIG},
  };
  for (const auto& r : kRules) {
    if (Contains(name, r.part)) {
      type = r.type;
      return MEMBER_ENTRY;
    }
  }
  return MEMBER_UNTYPED;
}

int64_t HVTK4Toolbox::GetFileLength(FILE* file) {
  if (!file) return -1;
  if (::fseeko(file, 0, SEEK_END) != 0) return -1;
  const off_t length = ::ftello(file);
  if (::fseeko(file, 0, SEEK_SET) != 0) return -1;
  return length < 0 ? -1 : static_cast<int64_t>(length);
}

HVTK4Toolbox::tS_BinFile* HVTK4Toolbox::OpenFile(const char* path, engine_app::UpgradeType type) {
  uint32_t code = 0;
  if (!path || !TargetCode(type, code)) return nullptr;
  std::unique_ptr<tS_BinFile, void (*)(tS_BinFile*)> entry(new tS_BinFile, &Release);
  entry->file = std::fopen(path, "rb");
  if (!entry->file) return nullptr;
  const int64_t length = GetFileLength(entry->file);
  // The member and its entry header must stay below 4 GiB (the format's 32-bit lengths).
  if (length < 0 || static_cast<uint64_t>(length) + kEntryHeaderSize >= kFormatLimit) return nullptr;
  const auto size = static_cast<uint32_t>(length);
  entry->bytes = static_cast<unsigned char*>(std::calloc(size_t{size} + kEntryHeaderSize, 1));
  if (!entry->bytes) return nullptr;
  entry->size = size + kEntryHeaderSize;
  PutLE32(entry->bytes, size);
  PutLE32(entry->bytes + 4, code);
  // A folder opens but does not read; a file cut short while read gives fewer bytes: both refused.
  if (size > 0 && std::fread(entry->bytes + kEntryHeaderSize, 1, size, entry->file) != size) return nullptr;
  if (std::ferror(entry->file)) return nullptr;
  std::fclose(entry->file);
  entry->file = nullptr;
  return entry.release();
}

HVTK4Toolbox::tS_BinFile* HVTK4Toolbox::CreateFile(std::vector<tS_BinFile*>& entries) {
  uint64_t total = kImageHeaderSize;
  for (const tS_BinFile* e : entries) {
    // Each entry must be a whole entry whose header describes exactly its own bytes.
    if (!e || !e->bytes || e->size < kEntryHeaderSize) return nullptr;
    if (uint64_t{GetLE32(e->bytes)} + kEntryHeaderSize != e->size) return nullptr;
    total += e->size;
    if (total >= kFormatLimit) return nullptr;
  }
  if (entries.size() >= kFormatLimit) return nullptr;
  std::unique_ptr<tS_BinFile, void (*)(tS_BinFile*)> image(new tS_BinFile, &Release);
  image->bytes = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(total), 1));
  if (!image->bytes) return nullptr;
  image->size = static_cast<uint32_t>(total);
  std::memcpy(image->bytes, kImageMarker, sizeof kImageMarker);
  PutLE32(image->bytes + kImageCountOffset, static_cast<uint32_t>(entries.size()));
  size_t at = kImageHeaderSize;
  for (const tS_BinFile* e : entries) {
    std::memcpy(image->bytes + at, e->bytes, e->size);
    at += e->size;
  }
  return image.release();
}

HVTK4Toolbox::tS_BinFile* HVTK4Toolbox::BuildImageFromMembers(
    const std::vector<std::pair<std::string, std::string>>& members) {
  EntryList list;
  const std::string* firmware = nullptr;
  for (const auto& member : members) {
    engine_app::UpgradeType type = engine_app::UPGRADE_UNSUPPORTED;
    switch (MemberKind(member.second, type)) {
      case MEMBER_ENTRY: {
        tS_BinFile* entry = OpenFile(member.first.c_str(), type);
        if (!entry) return nullptr;
        list.entries.push_back(entry);
        break;
      }
      case MEMBER_FIRMWARE:
        firmware = &member.first;  // the last one wins; the others are left out
        break;
      case MEMBER_VERSION_INFO:
      case MEMBER_UNTYPED:
        break;
    }
  }
  if (!firmware) return nullptr;
  tS_BinFile* entry = OpenFile(firmware->c_str(), engine_app::UPGRADE_FIRMWARE_IMAGE);
  if (!entry) return nullptr;
  list.entries.push_back(entry);
  return CreateFile(list.entries);
}

HVTK4Toolbox::tS_BinFile* HVTK4Toolbox::BuildDownloableTVKImage(const wxString& packagePath) {
  ExtractedFiles extracted;
  if (!utils::ExtractTVKfile(packagePath, extracted.files)) {
    extracted.files.clear();  // a failed extraction has already removed its folder
    return nullptr;
  }
  std::vector<std::pair<std::string, std::string>> members;
  for (const wxString& file : extracted.files) {
    const std::string path = FileName(file);
    if (path.empty()) return nullptr;
    members.emplace_back(path, PathInPackage(path));
  }
  return BuildImageFromMembers(members);
}

void HVTK4Toolbox::BuildHeader(unsigned char* block, int length) {
  if (!block || length < 0 || static_cast<uint32_t>(length) > kCertMaxLength) return;
  const auto n = static_cast<uint32_t>(length);
  PutBE32(block, 0);
  PutBE32(block + 4, n + 1);
  block[kCertDataOffset + n] = 0;  // the certificate's terminating zero
  PutBE32(block + 8, crc_utils::CRC32(block + kCertDataOffset, n + 1));
  PutBE32(block + 12, crc_utils::CRC32(block, 12));
}

wxString HVTK4Toolbox::BuildCertBinFile(const wxString& certificatePath) {
  wxFileName out(certificatePath);
  // The bin goes beside the certificate; a certificate named *.bin would be overwritten by it.
  if (out.GetExt() == "bin") return wxString();
  out.SetExt("bin");
  const std::string input = FileName(certificatePath);
  const std::string output = FileName(out.GetFullPath());
  if (input.empty() || output.empty()) return wxString();

  unsigned char block[kCertBinSize];
  std::memset(block, 0xFF, sizeof block);
  std::memset(block + kCertBinSize - 4, 0, 4);
  int64_t length = -1;
  {
    UniqueFile cert(std::fopen(input.c_str(), "rb"));
    if (!cert) return wxString();
    length = GetFileLength(cert.get());
    if (length < 0 || length > kCertMaxLength) return wxString();
    const auto n = static_cast<size_t>(length);
    if (n > 0 && std::fread(block + kCertDataOffset, 1, n, cert.get()) != n) return wxString();
    if (std::ferror(cert.get())) return wxString();
  }
  BuildHeader(block, static_cast<int>(length));

  // Written beside the target and renamed over it, so a failed write never leaves half a bin.
  std::string temp = output + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return wxString();
  ::fchmod(fd, 0644);  // a plain file like the certificate, not mkstemp's private mode
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    ::unlink(name.data());
    return wxString();
  }
  const bool written = std::fwrite(block, 1, sizeof block, f) == sizeof block;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || ::rename(name.data(), output.c_str()) != 0) {
    ::unlink(name.data());
    return wxString();
  }
  return out.GetFullPath();
}
