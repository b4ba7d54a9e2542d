// The upgrade driver over the APFW_UPGRADE exchange (see l2driver_upgrade.h).
#include "l2driver_upgrade.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "n2/n2.h"
#include "untar.h"

// An image header that the boot loader refuses: a recognisable marker followed by all-ones length and
// checksum fields. Writing it over the start of the image makes the adapter fall back to its loader.
const uint8_t kInvalidImageHeader[16] = {0x43, 0x56, 0x49, 0x4E, 0x56, 0x41, 0x4C, 0x44,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const uint8_t kInvalidImageHeaderVyra[32] = {
    0x43, 0x56, 0x49, 0x4E, 0x56, 0x41, 0x4C, 0x44, 0x56, 0x59, 0x52, 0x41, 0x00, 0x00, 0x00, 0x02,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

namespace {

// Flash targets by upgrade type.
constexpr const char* kTargetNames[] = {
    "binimage",       "paramconfig00",   "headerinfo00",     "microcode", "ralinkcfg",
    "ralinkbin",      "smallbinimage",   "tr069_binimage",   "tr069_cfgimage",
    "tr069_sslcfg",   "tr069b_cfgimage", "tr069_sslcpecert", "raw",       "nullbinimage",
};
static_assert(sizeof(kTargetNames) / sizeof(kTargetNames[0]) == kUpgradeTypeMax + 1, "one target per type");

void StoreError(tS_UpgradeErrorInfo* error_info, int32_t code, const char* text) {
  error_info->code = code;
  std::memset(error_info->text, 0, sizeof error_info->text);
  if (text) std::strncpy(error_info->text, text, sizeof error_info->text - 1);
}

void ClearError(tS_UpgradeErrorInfo* error_info) {
  error_info->code = 0;
  std::memset(error_info->text, 0, sizeof error_info->text);
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
typedef std::unique_ptr<FILE, FileCloser> UniqueFile;

// Reads a whole regular file into memory; false for a missing, unreadable or special file, or a file
// too long for 16-bit block numbers.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  UniqueFile f(std::fopen(path, "rb"));
  if (!f) return false;
  struct stat st;
  if (::fstat(::fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  uint64_t size = static_cast<uint64_t>(st.st_size);
  // Whole blocks are numbered from 1 and the final block one above the last: all must fit 16 bits.
  if (size / kAPFW_UPGRADE_BlockSize + 1 > kUpgradeMaxBlocks) return false;
  bytes->assign(static_cast<size_t>(size), 0);
  if (size && std::fread(bytes->data(), 1, bytes->size(), f.get()) != bytes->size()) return false;
  // The file must end where its size said: one more byte means it grew while being read.
  uint8_t extra;
  if (std::fread(&extra, 1, 1, f.get()) != 0 || std::ferror(f.get())) return false;
  return true;
}

const char* BaseName(const char* name) {
  const char* slash = std::strrchr(name, '/');
  return slash ? slash + 1 : name;
}

enum class TvkMode { Upgrade, Test };

// The package upgrade and the upgrade test (which sends the member of test_type to percent).
bool UpgradeTvk(const char* path, tS_UpgradeErrorInfo* error_info, TvkMode mode, uint32_t test_type, int percent) {
  L2_ASSERT(path != nullptr);
  L2_ASSERT(error_info != nullptr);
  ClearError(error_info);
  UniqueFile archive(std::fopen(path, "rb"));
  if (!archive) {
    StoreError(error_info, UPGRADE_ERR_TVK, "Cannot open tvk file");
    return false;
  }
  // The members go into a folder of their own, never the working or program folder; it is removed
  // with everything in it when this function returns, whatever happened.
  TPrivateTempDir folder;
  std::vector<tS_UntarMember> members;
  if (!folder.Create() || untar(archive.get(), path, folder.path(), &members) == 0) {
    StoreError(error_info, UPGRADE_ERR_TVK, "Cannot read tvk file");
    return false;
  }
  archive.reset();

  auto send = [&](const tS_UntarMember& m, int type) {
    std::printf("Downloading file '%s'\n", m.name.c_str());
    std::fflush(stdout);
    if (mode == TvkMode::Test && static_cast<uint32_t>(type) == test_type)
      return l2driver_upgrade_internal(m.path.c_str(), static_cast<uint32_t>(type), error_info, percent);
    return l2driver_upgrade(m.path.c_str(), static_cast<uint32_t>(type), error_info);
  };

  // Only regular files that were written whole can be sent; skipped links and devices, folders and
  // members replaced by a later one of the same name have no path.
  auto sendable = [](const tS_UntarMember& m) { return m.kind == tE_TarMemberKind::File && !m.path.empty(); };

  // Every recognised file but the firmware image, in archive order.
  size_t sent = 0;
  for (const tS_UntarMember& m : members) {
    if (!sendable(m)) continue;
    int type = getFileTypeFromFilename(m.name.c_str());
    if (type <= 0) continue;
    if (!send(m, type)) return false;
    ++sent;
  }
  // The firmware image last: the first one found decides the result.
  for (const tS_UntarMember& m : members) {
    if (!sendable(m)) continue;
    if (getFileTypeFromFilename(m.name.c_str()) == UPGRADE_TYPE_BINIMAGE) return send(m, UPGRADE_TYPE_BINIMAGE);
  }
  // A package in which no member is a file this driver knows flashed nothing: that is no success.
  if (sent == 0) {
    std::string text = std::string("No upgrade file in tvk file ") + BaseName(path);
    if (text.size() >= kUpgradeErrorTextSize) text = text.substr(0, kUpgradeErrorTextSize - 4) + "...";
    StoreError(error_info, UPGRADE_ERR_TVK, text.c_str());
    return false;
  }
  return true;
}

// The flash invalidation shared by both families; vyra stops as soon as the start or block 1 fails.
bool SendBadPacket(const uint8_t* pattern, size_t pattern_size, bool vyra) {
  tS_UpgradeErrorInfo error_info;
  ClearError(&error_info);
  bool started = FwUpgradeStart(kTargetNames[UPGRADE_TYPE_BINIMAGE], &error_info);
  if (vyra && !started) return false;
  uint8_t block[kAPFW_UPGRADE_BlockSize] = {};
  std::memcpy(block, pattern, pattern_size);
  if (FwSendBlockOfData(block, 1, sizeof block, &error_info)) {
    // Block 1 again, shorter: the adapter takes the file as ended after the broken header.
    const uint8_t zeros[100] = {};
    FwSendBlockOfData(zeros, 1, sizeof zeros, &error_info);
  } else if (vyra) {
    return false;
  }
  return error_info.code >= 0;
}

}  // namespace

const char* UpgradeTargetName(uint32_t type) { return type <= kUpgradeTypeMax ? kTargetNames[type] : nullptr; }

bool Handle_response(const tS_APFW_UPGRADE_REQ& request, tS_UpgradeErrorInfo* error_info, uint16_t block_number) {
  L2_ASSERT(error_info != nullptr);
  tS_APFW_UPGRADE_Result result;
  Exec_APFW_UPGRADE(request, &result);
  bool ok = false;
  switch (result.status) {
    case L2_RESULT_CNF:
      if (result.cnf.code == kAPFW_UPGRADE_Success) {
        ok = true;
      } else {
        // The adapter's text fits the record only when it has 79 characters or fewer.
        bool fits = result.cnf.text && std::strlen(result.cnf.text) < kUpgradeErrorTextSize;
        StoreError(error_info, static_cast<int32_t>(result.cnf.code), fits ? result.cnf.text : nullptr);
      }
      break;
    case L2_RESULT_NO_ANSWER: StoreError(error_info, UPGRADE_ERR_LINK_DOWN, "Link is down"); break;
    case L2_RESULT_NOT_SENT: StoreError(error_info, UPGRADE_ERR_NOT_SENT, "Request not sent"); break;
    case L2_RESULT_ERROR_CNF: StoreError(error_info, UPGRADE_ERR_ERROR_CNF, "APL2C_ERROR.CNF arrived"); break;
    default: StoreError(error_info, UPGRADE_ERR_UNDEF, "UNDEF ERROR arrived"); break;
  }
  if (!ok)
    L2_TRACE("upgrade: operation %u block %u failed with code %d\n", request.operation, block_number,
             error_info->code);
  Free_APFW_UPGRADE_CNF(&result.cnf);
  return ok;
}

bool FwUpgradeStart(const char* target_name, tS_UpgradeErrorInfo* error_info) {
  L2_ASSERT(target_name != nullptr);
  tS_APFW_UPGRADE_REQ request;
  std::memset(&request, 0, sizeof request);
  size_t n = std::strlen(target_name);
  L2_ASSERT(n <= kAPFW_UPGRADE_MaxData);
  request.operation = APFW_UPGRADE_OP_START;
  request.length = static_cast<uint16_t>(n);
  std::memcpy(request.data, target_name, n);
  return Handle_response(request, error_info, 0);
}

bool FwSendBlockOfData(const uint8_t* data, uint16_t block_number, uint16_t length, tS_UpgradeErrorInfo* error_info) {
  L2_ASSERT(length <= kAPFW_UPGRADE_BlockSize);
  L2_ASSERT(length == 0 || data != nullptr);
  tS_APFW_UPGRADE_REQ request;
  std::memset(&request, 0, sizeof request);
  request.operation = APFW_UPGRADE_OP_DATA;
  request.block = block_number;
  request.length = length;
  if (length) std::memcpy(request.data, data, length);
  return Handle_response(request, error_info, block_number);
}

namespace {

// The common sending of a file; final_when_whole says whether a file of whole blocks still gets the
// closing empty block (not so for the old-firmware parameter upgrade, whose result is then the start's).
bool UpgradeFile(const char* path, uint32_t type, tS_UpgradeErrorInfo* error_info, int percent, bool final_when_whole) {
  L2_ASSERT(path != nullptr);
  L2_ASSERT(error_info != nullptr);
  ClearError(error_info);
  std::vector<uint8_t> file;
  if (type > kUpgradeTypeMax || !ReadWholeFile(path, &file)) {
    StoreError(error_info, UPGRADE_ERR_FILE, "File not found");
    return false;
  }
  if (!FwUpgradeStart(kTargetNames[type], error_info)) return false;

  // A share outside 0 to 100 percent would send blocks beyond the end of the file.
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  const size_t whole = file.size() / kAPFW_UPGRADE_BlockSize;
  const size_t rest = file.size() % kAPFW_UPGRADE_BlockSize;
  size_t blocks = whole;
  if (percent != 0) blocks = static_cast<size_t>(static_cast<double>(whole) * percent / 100.0);
  if (blocks > whole) blocks = whole;

  for (size_t i = 0; i < blocks; ++i) {
    if (!FwSendBlockOfData(file.data() + i * kAPFW_UPGRADE_BlockSize, static_cast<uint16_t>(i + 1),
                           kAPFW_UPGRADE_BlockSize, error_info))
      return false;
  }
  if (percent == 0) return false;  // the file was left unfinished on purpose
  if (rest == 0 && !final_when_whole) return true;
  // The final block is always shorter than a whole one, which tells the adapter the file has ended.
  // It holds the bytes just after the last block sent, as many as the file has beyond its whole blocks.
  const uint8_t* tail = file.data() + blocks * kAPFW_UPGRADE_BlockSize;
  return FwSendBlockOfData(rest ? tail : nullptr, static_cast<uint16_t>(blocks + 1), static_cast<uint16_t>(rest),
                           error_info);
}

}  // namespace

bool l2driver_upgrade_internal(const char* path, uint32_t type, tS_UpgradeErrorInfo* error_info, int percent) {
  return UpgradeFile(path, type, error_info, percent, true);
}

bool l2driver_upgrade(const char* path, uint32_t type, tS_UpgradeErrorInfo* error_info) {
  return l2driver_upgrade_internal(path, type, error_info, 100);
}

bool l2driver_upgrade_paramconfig_oldFWversions(const char* path, tS_UpgradeErrorInfo* error_info) {
  return UpgradeFile(path, UPGRADE_TYPE_PARAMCONFIG, error_info, 100, false);
}

bool l2driver_upgrade_tvk(const char* path, tS_UpgradeErrorInfo* error_info) {
  return UpgradeTvk(path, error_info, TvkMode::Upgrade, 0, 100);
}

bool l2driver_upgrade_send_bad_pkt() { return SendBadPacket(kInvalidImageHeader, sizeof kInvalidImageHeader, false); }

bool l2driver_upgrade_send_bad_pkt_vyra() {
  return SendBadPacket(kInvalidImageHeaderVyra, sizeof kInvalidImageHeaderVyra, true);
}

bool l2driver_upgrade_test_tvk(const char* path, uint32_t type, int percent, tS_UpgradeErrorInfo* error_info) {
  l2driver_upgrade_send_bad_pkt();
  return UpgradeTvk(path, error_info, TvkMode::Test, type, percent);
}

bool l2driver_upgrade_test_tvk_vyra(const char* path, uint32_t type, int percent, tS_UpgradeErrorInfo* error_info) {
  l2driver_upgrade_send_bad_pkt_vyra();
  return UpgradeTvk(path, error_info, TvkMode::Test, type, percent);
}

int getFileTypeFromFilename(const char* name) {
  if (!name) return -1;
  // Typed by the member's own name: a folder name in its path says nothing about the file.
  std::string base = BaseName(name);
  auto has = [&](const char* s) { return base.find(s) != std::string::npos; };
  if (has("tr069sslcpecert")) return UPGRADE_TYPE_TR069_SSLCPECERT;
  if (has("tr069ssl")) return UPGRADE_TYPE_TR069_SSLCFG;
  if (has("paramconfig")) return UPGRADE_TYPE_PARAMCONFIG;
  if (has("bin_upgrade")) return UPGRADE_TYPE_MICROCODE;
  if (has("tr069cfg")) return UPGRADE_TYPE_TR069_CFGIMAGE;
  if (has("tr069bcfg")) return UPGRADE_TYPE_TR069B_CFGIMAGE;
  if (has("pensa_tr069slave_no_diag") || has("pensa_tr069slave_xtra_diag")) return UPGRADE_TYPE_TR069_BINIMAGE;
  if (has("fw_upgrade") && !has("tr069slave")) return UPGRADE_TYPE_BINIMAGE;
  return -1;
}
