// UpgradeCommand: writes a file into the authenticated station's flash through the upgrade exchange:
// one file of a given kind, every file of a TVK package, or an invalidation of the flash image. The
// Run* functions run one command for the authenticated station under the transactions mutex.
#pragma once

#include <cstdint>
#include <string>

#include "core/transactions/ICommand.h"
#include "l2driver_upgrade.h"

namespace engine_app {

class TransactionsManager;

// The kind of file an upgrade writes, and the flash target it goes to.
enum UpgradeType : uint8_t {
  UPGRADE_FIRMWARE_IMAGE = 0,       // "binimage"
  UPGRADE_MICROCODE = 1,            // "microcode"
  UPGRADE_PARAM_CONFIG = 2,         // "paramconfig00" (or the old-firmware transfer)
  UPGRADE_HEADER_INFO = 3,          // "headerinfo00"
  UPGRADE_UNSUPPORTED = 4,          // refused
  UPGRADE_WIFI_CONFIG = 5,          // "ralinkcfg"
  UPGRADE_WIFI_BINARY = 6,          // "ralinkbin"
  UPGRADE_SMALL_IMAGE = 7,          // "smallbinimage"
  UPGRADE_TR069_IMAGE = 8,          // "tr069_binimage"
  UPGRADE_TR069_CONFIG = 9,         // "tr069_cfgimage"
  UPGRADE_TR069_SSL_CONFIG = 10,    // "tr069_sslcfg"
  UPGRADE_TR069B_CONFIG = 11,       // "tr069b_cfgimage"
  UPGRADE_TR069_CPE_CERT = 12,      // "tr069_sslcpecert"
  UPGRADE_RAW = 13,                 // "raw"
};

class UpgradeCommand : public ICommand {
 public:
  // Keeps the station's chip family word and firmware version word.
  explicit UpgradeCommand(Sta* station);

  // The library's upgrade type of a kind; false for kind 4 and kinds above 13.
  static bool LibraryType(UpgradeType kind, uint32_t& type);

  // One file; true when the library reports success. Kind 4 and kinds above 13 fail without traffic.
  bool exec(const std::string& path, const UpgradeType& kind);
  // Every file of a TVK package, the firmware image last.
  bool exec(const std::string& path);
  // Invalidates the flash image (the Vyra form for chip families 2 and 3).
  bool invalidateFlash();
  // Chip family 0 with a firmware version word below 23392: such firmware takes the parameter file
  // through the old transfer.
  bool isM3AndBugDownloadingParamConfig() const;

  // The library's record of the last failure (code 0 and no text before any failure).
  const tS_UpgradeErrorInfo& ErrorInfo() const { return m_error; }

 private:
  bool Fail(int32_t code, const char* text);

  const uint32_t m_chipLine;
  const uint32_t m_firmwareVersion;
  tS_UpgradeErrorInfo m_error{};
};

// Operations of the transactions manager: one UpgradeCommand for the authenticated station under the
// transactions mutex; false at once without one. `details`, when given, receives the library's error
// record of a failure (code 0 "no authenticated station" without one).
bool RunUpgrade(TransactionsManager& manager, const std::string& path, const UpgradeType& kind,
                tS_UpgradeErrorInfo* details = nullptr);
bool RunUpgradeTVK(TransactionsManager& manager, const std::string& path, tS_UpgradeErrorInfo* details = nullptr);
bool RunUpgradeInvalidateFlash(TransactionsManager& manager);

}  // namespace engine_app
