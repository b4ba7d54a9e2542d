// Member typing, package unpacking and checks, "hw_version.txt", and the package transfer order.
#include "UpgradeUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "IEngineWrapper.h"
#include "untar.h"
#include "utils.h"

namespace upgrade_utils {

namespace {

// "hw_version.txt" is a few lines; a larger member is read only this far.
constexpr size_t kHwVersionMaxBytes = 64 * 1024;

// The archive is closed on every return from Extract.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

std::string FileName(const wxString& path) { return utils::tostdString(path); }

// A case-sensitive substring test over the whole name, folders included.
bool Contains(const wxString& text, const char* part) { return text.find(part) != wxString::npos; }

// The part of a member name after its last '/'.
std::string BaseName(const std::string& name) {
  // For example, "dir/sub/fw_upgrade.bin" gives "fw_upgrade.bin"; a name ending in '/' gives "".
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Rejects base names that would name the folder itself or its parent.
bool IsUsableBaseName(const std::string& base) { return !base.empty() && base != "." && base != ".."; }

// Writes the current member's data to `path`, replacing a file of that name. False unless every
// declared byte arrived and was written.
bool CopyMember(TTarReader& reader, const std::string& path, std::string* captured, size_t captureCap) {
  ::unlink(path.c_str());  // a second member of the same base name replaces the first
  // After the unlink the file must be new: O_EXCL and O_NOFOLLOW make open fail rather than reuse
  // whatever appeared at the path.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  uint8_t buffer[16 * 1024];
  for (;;) {
    size_t got = 0;
    // ReadData keeps returning Member while inside the member; a read of 0 bytes marks the
    // member's end.
    if (reader.ReadData(buffer, sizeof buffer, &got) != tE_TarResult::Member) {
      ok = false;  // the archive ended inside the member
      break;
    }
    if (got == 0) break;
    // At most captureCap bytes are captured. A 70 KiB member gives its first 64 KiB, and the whole
    // member is still written.
    if (captured && captured->size() < captureCap)
      captured->append(reinterpret_cast<const char*>(buffer), std::min(got, captureCap - captured->size()));
    size_t done = 0;
    // write may take fewer bytes than asked, so the rest of the chunk is written until done.
    while (done < got) {
      const ssize_t n = ::write(fd, buffer + done, got - done);
      if (n <= 0) {
        ok = false;
        break;
      }
      done += static_cast<size_t>(n);
    }
    if (!ok) break;
  }
  // A failing close counts as a failed copy.
  if (::close(fd) != 0) ok = false;
  return ok;
}

// The unpacking shared by UnTarTVK and GetChipInfoFromTVK; `hwVersion` (when given) receives the
// bytes of the first root member named "hw_version.txt", `found` whether there was one.
bool Extract(const wxString& path, TExtractFolder& folder, wxArrayString& names, std::string* hwVersion,
             bool* found) {
  const std::string file = FileName(path);
  if (file.empty()) return false;
  UniqueFile archive(std::fopen(file.c_str(), "rb"));
  if (!archive) return false;
  TTarFileSource source(archive.get());
  TTarReader reader(source);
  size_t members = 0;
  for (;;) {
    tS_TarMember member;
    const tE_TarResult result = reader.Next(&member);
    // An archive of zero members also returns true with no names; GetChipInfoFromTVK and
    // IsAValidTVKFile reject that case.
    if (result == tE_TarResult::End) return true;
    if (result != tE_TarResult::Member) {
      // A file that holds no member (empty, or not an archive) lists nothing, which no check accepts;
      // a damaged header after members fails the extraction.
      return members == 0;
    }
    // The cap counts every member, including the skipped ones that are not files.
    if (++members > kUntarMaxMembers) return false;
    if (member.kind != tE_TarMemberKind::File) continue;  // folders, links, devices are never sent
    if (!IsSafeMemberName(member.name)) return false;
    const wxString name = utils::towxString(member.name);
    if (name.empty()) return false;  // not UTF-8: the name cannot be typed or shown
    // Names are listed in archive order with their folders, while the file on disk takes only the
    // base name.
    names.Add(name);
    const std::string base = BaseName(member.name);
    if (!IsUsableBaseName(base)) return false;
    // The folder is created at the first regular member; an archive with no regular file creates
    // none.
    if (!folder.Create()) return false;
    // Only the first member named exactly "hw_version.txt" at the root is captured;
    // "sub/hw_version.txt" is not.
    const bool capture = hwVersion && found && !*found && member.name == "hw_version.txt";
    if (capture) *found = true;
    if (!CopyMember(reader, folder.Path() + "/" + base, capture ? hwVersion : nullptr, kHwVersionMaxBytes))
      return false;
  }
}

// Decodes UTF-16 code units into UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
  std::string out;
  // For example, the bytes 0x41 0x00 read little-endian give 0x0041.
  auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  // Encodes a code point into 1 to 4 UTF-8 bytes by its range; U+00E9, for example, becomes 0xC3
  // 0xA9.
  auto put = [&](uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  // An odd trailing byte is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        put(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A surrogate without its partner becomes U+FFFD.
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    put(c);
  }
  return out;
}

std::string Latin1ToUtf8(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A Latin-1 byte is its own code point, so 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The text as UTF-8: the byte-order mark decides; without one UTF-8 when valid, else Latin-1.
std::string DecodeText(const std::string& bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) return Utf16ToUtf8(bytes.substr(2), true);
  // A failed conversion gives an empty result, so empty input is returned before the Latin-1
  // fallback can treat it as invalid.
  if (!utils::towxString(bytes).empty() || bytes.empty()) return bytes;
  return Latin1ToUtf8(bytes);
}

// Empty fields are kept: "a::b" gives "a", "", "b", and "" gives one empty field.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

}  // namespace

TExtractFolder::~TExtractFolder() { Remove(); }

// Once a folder exists, later calls reuse it.
bool TExtractFolder::Create() {
  if (!m_path.empty()) return true;
  std::string base = "/tmp";
  // TMPDIR is used only when it is an absolute path.
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp == '/') base = tmp;
  std::string templ = base + "/corvanta-upgrade-XXXXXX";
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  // mkdtemp replaces the XXXXXX with unique characters and creates the folder with mode 0700.
  if (!::mkdtemp(name.data())) return false;
  m_path = name.data();
  return true;
}

void TExtractFolder::Remove() {
  if (m_path.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);  // removes links themselves, never what they point to
  // The path is cleared, so a second Remove does nothing and a later Create makes a new folder.
  m_path.clear();
}

// The tests run in this order, so a name that contains both "fw_upgrade" and "paramconfig" is
// typed as a firmware image; "x_tr069slave_fw_upgrade.bin" is typed as a TR-069 image.
bool UpgradeType(const wxString& name, engine_app::UpgradeType& type) {
  if (Contains(name, "fw_upgrade")) {
    type = Contains(name, "tr069slave") || Contains(name, "ETHBOOT_SLAVE_TR069") ? engine_app::UPGRADE_TR069_IMAGE
                                                                                 : engine_app::UPGRADE_FIRMWARE_IMAGE;
  } else if (Contains(name, "paramconfig")) {
    type = engine_app::UPGRADE_PARAM_CONFIG;
  } else if (Contains(name, "bin_upgrade")) {
    type = engine_app::UPGRADE_MICROCODE;
  } else if (Contains(name, "tr069cfg")) {
    type = engine_app::UPGRADE_TR069_CONFIG;
  } else if (Contains(name, "tr069bcfg")) {
    type = engine_app::UPGRADE_TR069B_CONFIG;
  } else {
    return false;
  }
  return true;
}

bool UnTarTVK(const wxString& path, TExtractFolder& folder, wxArrayString& names) {
  return Extract(path, folder, names, nullptr, nullptr);
}

// All three kinds are required; extra or untyped members are allowed, and a TR-069 image does not
// count as firmware.
bool IsAValidTVKFile(const wxArrayString& names) {
  bool firmware = false, microcode = false, paramconfig = false;
  for (const wxString& name : names) {
    engine_app::UpgradeType type;
    if (!UpgradeType(name, type)) continue;
    firmware |= type == engine_app::UPGRADE_FIRMWARE_IMAGE;
    microcode |= type == engine_app::UPGRADE_MICROCODE;
    paramconfig |= type == engine_app::UPGRADE_PARAM_CONFIG;
  }
  return firmware && microcode && paramconfig;
}

bool IsFWDualImgTVK(const wxArrayString& names) {
  for (const wxString& name : names)
    if (Contains(name, "fw_upgrade")) return Contains(name, "DUAL");
  return false;
}

bool ReadHwVersionText(const std::string& bytes, engine_app::tS_ChipInfo& info) {
  bool found = false;
  // Lines are split on '\n' with a trailing '\r' removed, then into ':' fields. For "flags:
  // -DRELEASE_HVT9K7A -O2", fields[1] holds the flag.
  for (std::string line : Split(DecodeText(bytes), '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = Split(line, ':');
    if (fields.size() < 2) continue;
    // Later lines overwrite earlier values; only a flags line can make the result true.
    if (fields[0] == "flags") {
      const std::string& value = fields[1];
      if (value.find("-DRELEASE_HVT9K7A") != std::string::npos) {
        info.chip_line = engine_app::CHIP_LINE_K7;
        info.chip_type = 8;
        found = true;
      } else if (value.find("-DRELEASE_HVT9K7F") != std::string::npos) {
        info.chip_line = engine_app::CHIP_LINE_K7_1216;
        info.chip_type = 11;
        found = true;
      }
    } else if (fields[0] == "version name") {
      // The third field decides: "version name:x:abc_B0_1" gives sub_value 1, while a line with
      // two fields gives 2.
      const std::string third = fields.size() > 2 ? fields[2] : std::string();
      if (third.find("_A1_") != std::string::npos)
        info.sub_value = 0;
      else if (third.find("_B0_") != std::string::npos)
        info.sub_value = 1;
      else
        info.sub_value = 2;
    }
  }
  // sub_value may have been set even when false is returned.
  return found;
}

bool GetChipInfoFromTVK(const wxString& path, engine_app::tS_ChipInfo& info) {
  // The folder of its own is removed when this function returns.
  TExtractFolder folder;
  wxArrayString names;
  std::string text;
  bool found = false;
  if (!Extract(path, folder, names, &text, &found) || names.empty() || !found) return false;
  return ReadHwVersionText(text, info);
}

wxString GetImgFileFullPath(const TExtractFolder& folder, const wxString& name) {
  // Two members with the same base name map to one file, which holds the later member's data.
  return utils::towxString(folder.Path() + "/" + BaseName(utils::tostdString(name)));
}

// Nothing happens when the folder was never created; otherwise each listed file goes, then the
// folder.
void DeleteFiles(TExtractFolder& folder, const wxArrayString& names) {
  if (!folder.Exists()) return;
  for (const wxString& name : names) {
    const std::string base = BaseName(utils::tostdString(name));
    if (IsUsableBaseName(base)) ::unlink((folder.Path() + "/" + base).c_str());
  }
  folder.Remove();
}

tE_ExitCode DownloadFile(IEngineWrapper& bridge, const TExtractFolder* folder, engine_app::UpgradeType type,
                         const wxString& name) {
  wxString path = name;
  // Raw paths are used as given; all other types are resolved inside the folder.
  if (type != engine_app::UPGRADE_RAW) {
    if (!folder || !folder->Exists()) return EXIT_SINGLE_IMAGE_DOWNLOAD_FAILED;
    path = GetImgFileFullPath(*folder, name);
  }
  const std::string file = utils::tostdString(path);
  if (file.empty()) return EXIT_SINGLE_IMAGE_DOWNLOAD_FAILED;
  return bridge.Upgrade(file, type) ? EXIT_DONE : EXIT_SINGLE_IMAGE_DOWNLOAD_FAILED;
}

tE_ExitCode DownloadAllFilesExceptFirmwareMaster(IEngineWrapper& bridge, const TExtractFolder& folder,
                                                 const wxArrayString& names) {
  for (const wxString& name : names) {
    engine_app::UpgradeType type;
    // Untyped members and firmware images are skipped; the others are sent in list order until the
    // first failure.
    if (!UpgradeType(name, type) || type == engine_app::UPGRADE_FIRMWARE_IMAGE) continue;
    const tE_ExitCode code = DownloadFile(bridge, &folder, type, name);
    if (code != EXIT_DONE) return code;
  }
  return EXIT_DONE;
}

tE_ExitCode DownloadFirmwareMaster(IEngineWrapper& bridge, const TExtractFolder& folder, const wxArrayString& names) {
  // Only the first firmware image is sent; a package with none ends as not finished.
  for (const wxString& name : names) {
    engine_app::UpgradeType type;
    if (UpgradeType(name, type) && type == engine_app::UPGRADE_FIRMWARE_IMAGE)
      return DownloadFile(bridge, &folder, type, name);
  }
  return EXIT_UPGRADE_NOT_FINISHED;
}

bool invalidateFlash(IEngineWrapper& bridge) { return bridge.UpgradeInvalidateFlash(); }

}  // namespace upgrade_utils
