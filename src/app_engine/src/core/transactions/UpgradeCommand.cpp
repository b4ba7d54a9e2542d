// UpgradeCommand: the upgrade kinds mapped to the library's flash targets, the old-firmware parameter
// transfer, TVK packages and flash invalidation.
#include "core/transactions/UpgradeCommand.h"

#include <cstring>

#include "core/transactions/TransactionsManager.h"

namespace engine_app {

namespace {

// Firmware of chip family 0 older than this takes the parameter file without a closing empty block.
constexpr uint32_t kFirstFixedParamConfigFirmware = 23392;

}  // namespace

// The chip family and firmware version are read once, when the command is built, so every later
// check on this command sees the same values.
UpgradeCommand::UpgradeCommand(Sta* station)
    : ICommand(station), m_chipLine(GetChipInfo().chip_line), m_firmwareVersion(GetFWVersion()) {}

// Kinds 0 to 3 have named library types. Kind 4 has none, so later kinds move down by one:
// UPGRADE_TR069_IMAGE (8) becomes 7.
bool UpgradeCommand::LibraryType(UpgradeType kind, uint32_t& type) {
  switch (kind) {
    case UPGRADE_FIRMWARE_IMAGE:
      type = UPGRADE_TYPE_BINIMAGE;
      return true;
    case UPGRADE_MICROCODE:
      type = UPGRADE_TYPE_MICROCODE;
      return true;
    case UPGRADE_PARAM_CONFIG:
      type = UPGRADE_TYPE_PARAMCONFIG;
      return true;
    case UPGRADE_HEADER_INFO:
      type = UPGRADE_TYPE_HEADERINFO;
      return true;
    case UPGRADE_WIFI_CONFIG:
    case UPGRADE_WIFI_BINARY:
    case UPGRADE_SMALL_IMAGE:
    case UPGRADE_TR069_IMAGE:
    case UPGRADE_TR069_CONFIG:
    case UPGRADE_TR069_SSL_CONFIG:
    case UPGRADE_TR069B_CONFIG:
    case UPGRADE_TR069_CPE_CERT:
    case UPGRADE_RAW:
      type = static_cast<uint32_t>(kind) - 1;  // 5 to 13 are the library's 4 to 12
      return true;
    // Reached for UPGRADE_UNSUPPORTED and any value above 13; type is left as the caller set it.
    default:
      return false;
  }
}

// For example, family 0 at version 23391 gives true and at 23392 gives false; any other family
// gives false.
bool UpgradeCommand::isM3AndBugDownloadingParamConfig() const {
  return m_chipLine == CHIP_LINE_OLDER_0 && m_firmwareVersion < kFirstFixedParamConfigFirmware;
}

// snprintf cuts the text to the record's buffer. Fail always returns false, so callers can return
// its result directly.
bool UpgradeCommand::Fail(int32_t code, const char* text) {
  m_error.code = code;
  std::snprintf(m_error.text, sizeof m_error.text, "%s", text);
  return false;
}

bool UpgradeCommand::exec(const std::string& path, const UpgradeType& kind) {
  if (!m_station) return Fail(UPGRADE_ERR_LINK_DOWN, "no station");
  uint32_t type = 0;
  if (!LibraryType(kind, type)) return Fail(UPGRADE_ERR_FILE, "upgrade kind not supported");
  // Cleared only after both checks pass, so a Fail record from an earlier check is never wiped. A
  // record left by an earlier exec on this command is cleared before the library writes.
  std::memset(&m_error, 0, sizeof m_error);
  // The old transfer ignores type; only the parameter file on affected firmware takes this path.
  if (kind == UPGRADE_PARAM_CONFIG && isM3AndBugDownloadingParamConfig())
    return l2driver_upgrade_paramconfig_oldFWversions(path.c_str(), &m_error);
  return l2driver_upgrade(path.c_str(), type, &m_error);
}

bool UpgradeCommand::exec(const std::string& path) {
  if (!m_station) return Fail(UPGRADE_ERR_LINK_DOWN, "no station");
  std::memset(&m_error, 0, sizeof m_error);
  return l2driver_upgrade_tvk(path.c_str(), &m_error);
}

bool UpgradeCommand::invalidateFlash() {
  if (!m_station) return Fail(UPGRADE_ERR_LINK_DOWN, "no station");
  // Families K7 and K7_1216 get the Vyra form of the bad packet; m_error is not cleared on this
  // path.
  if (m_chipLine == CHIP_LINE_K7 || m_chipLine == CHIP_LINE_K7_1216) return l2driver_upgrade_send_bad_pkt_vyra();
  return l2driver_upgrade_send_bad_pkt();
}

namespace {

template <class Fn>
bool RunCommand(TransactionsManager& manager, tS_UpgradeErrorInfo* details, Fn&& fn) {
  // Preset with code 0 and the "no authenticated station" text. It survives only when the lambda
  // never runs; otherwise the command's record replaces it, success or failure.
  tS_UpgradeErrorInfo none{};
  std::snprintf(none.text, sizeof none.text, "%s", "no authenticated station");
  const bool ok = manager.RunForAuthenticated(false, [&](Sta* station) {
    UpgradeCommand command(station);
    const bool done = fn(command);
    none = command.ErrorInfo();
    return done;
  });
  if (details) *details = none;
  return ok;
}

}  // namespace

bool RunUpgrade(TransactionsManager& manager, const std::string& path, const UpgradeType& kind,
                tS_UpgradeErrorInfo* details) {
  return RunCommand(manager, details, [&](UpgradeCommand& c) { return c.exec(path, kind); });
}

bool RunUpgradeTVK(TransactionsManager& manager, const std::string& path, tS_UpgradeErrorInfo* details) {
  return RunCommand(manager, details, [&](UpgradeCommand& c) { return c.exec(path); });
}

bool RunUpgradeInvalidateFlash(TransactionsManager& manager) {
  // No details pointer: the error record of an invalidation is dropped.
  return RunCommand(manager, nullptr, [](UpgradeCommand& c) { return c.invalidateFlash(); });
}

}  // namespace engine_app
