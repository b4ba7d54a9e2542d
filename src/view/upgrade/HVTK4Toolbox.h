// Files built on the host for TR-069 boards: the K4 downloadable image (the members of a TVK package
// behind a header and one entry header each) and the 4096-byte certificate bin of an SSL certificate.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/string.h>

#include "core/transactions/UpgradeCommand.h"

class HVTK4Toolbox {
 public:
  // One built file in memory: an entry (its 32-byte entry header and the member's bytes) or a whole
  // image. The bytes come from the C allocator; Release frees record and bytes.
  struct tS_BinFile {
    FILE* file = nullptr;  // open only while a member is read
    uint32_t size = 0;
    unsigned char* bytes = nullptr;
  };

  // What a package member becomes in the image, from its path inside the package.
  enum tE_MemberKind {
    MEMBER_UNTYPED,        // matches no rule: no entry
    MEMBER_VERSION_INFO,   // "hw_version": no entry
    MEMBER_FIRMWARE,       // "fw_upgrade": the last entry
    MEMBER_ENTRY,          // an entry in package order
  };

  // Image layout (little-endian numbers).
  static constexpr uint32_t kImageHeaderSize = 48;  // marker, entry count, zeros
  static constexpr uint32_t kEntryHeaderSize = 32;  // member length, target code, zeros
  static constexpr uint32_t kImageCountOffset = 16;
  static const unsigned char kImageMarker[16];

  // Certificate bin layout (big-endian header numbers).
  static constexpr uint32_t kCertBinSize = 4096;
  static constexpr uint32_t kCertDataOffset = 16;
  static constexpr uint32_t kCertMaxLength = 4076;  // its terminating zero then lands in the last word

  HVTK4Toolbox() = default;
  ~HVTK4Toolbox() = default;

  // Unpacks the package into a private temporary folder, builds the image from its members and
  // removes everything extracted, folder included. Null when the package cannot be unpacked, a member
  // cannot be read, there is no firmware image, or the image would reach 4 GiB. The caller owns the
  // result (Release).
  tS_BinFile* BuildDownloableTVKImage(const wxString& packagePath);

  // Writes the certificate bin beside the certificate (its extension replaced by "bin") and returns its
  // path; "" when the certificate is longer than 4076 bytes, cannot be read, already ends in ".bin"
  // (its bin would overwrite it) or the bin cannot be written. A failure leaves any earlier bin as it was.
  wxString BuildCertBinFile(const wxString& certificatePath);

  // The image of already extracted members, given as (file path, path inside the package) in package
  // order; the files are neither moved nor removed.
  tS_BinFile* BuildImageFromMembers(const std::vector<std::pair<std::string, std::string>>& members);

  // Types a member by its path inside the package; `type` is set for the firmware image and entries.
  static tE_MemberKind MemberKind(const std::string& nameInPackage, engine_app::UpgradeType& type);
  // The image's target code of an upgrade type; false for types an image cannot carry.
  static bool TargetCode(engine_app::UpgradeType type, uint32_t& code);

  // Reads a whole file into a new entry with its entry header. Null for a type without a target code,
  // a file that cannot be opened or read, or a member of 4 GiB or more with its entry header.
  tS_BinFile* OpenFile(const char* path, engine_app::UpgradeType type);
  // The image header followed by the entries in vector order; null when the image would reach 4 GiB,
  // an entry is null or its size disagrees with its own header.
  tS_BinFile* CreateFile(std::vector<tS_BinFile*>& entries);
  // The file's length in bytes, leaving it positioned at its start; -1 when it cannot be told.
  static int64_t GetFileLength(FILE* file);
  // Writes bytes 0 to 15 and the terminating zero of a certificate bin holding `length` certificate
  // bytes from offset 16 (length at most 4076).
  void BuildHeader(unsigned char* block, int length);

  // Frees a record and its bytes (null is ignored).
  static void Release(tS_BinFile* file);
};
