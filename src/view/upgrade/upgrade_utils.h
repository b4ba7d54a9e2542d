// Result of a firmware upgrade or of a parameter-image operation of the upgrade path: 0 to 24, named
// by the status texts (StatusTexts.h). 0 and 15 report success, 2 a cancellation by the user, every
// other code a failure.
#pragma once

namespace upgrade_utils {

enum tE_ExitCode : int {
  EXIT_DONE = 0,
  EXIT_TVK_EXTRACT_FAILED = 1,
  EXIT_CANCELLED = 2,
  EXIT_SINGLE_IMAGE_DOWNLOAD_FAILED = 3,
  EXIT_TVK_NOT_FOR_ADAPTER = 4,
  EXIT_UPGRADE_NOT_FINISHED = 5,
  EXIT_NO_RECONNECT = 6,
  EXIT_OTHER_ADAPTER_AUTHENTICATED = 7,
  EXIT_DEVICE_NOT_UPGRADABLE = 8,
  EXIT_TR069_NOT_FOUND = 9,
  EXIT_TR069_SETTINGS_UNREADABLE = 10,
  EXIT_PLC_SETTINGS_UNREADABLE = 11,
  EXIT_TR069_NO_CONNECTION = 12,
  EXIT_NOT_UPGRADABLE_THROUGH_PLC = 13,
  EXIT_FLASH_INVALIDATE_FAILED = 14,
  EXIT_DONE_15 = 15,
  EXIT_MIPS_RESET_DOWNLOAD_FAILED = 16,
  EXIT_LOCAL_UPGRADES_NOT_ALLOWED = 17,
  EXIT_CHIP_VERSION_UNREADABLE = 18,
  EXIT_PARAMCONFIG_VERSION_UNREADABLE = 19,
  EXIT_PARAMCONFIG_VERSION_UNSUPPORTED = 20,
  EXIT_PARAMETER_UNREADABLE = 21,
  EXIT_PARAMCONFIG_UPDATE_FAILED = 22,
  EXIT_PARAMCONFIG_SAVE_FAILED = 23,
  // Every file was sent and the restart the user asked for did not happen (the adapter was gone).
  EXIT_RESTART_FAILED = 24,
};

}  // namespace upgrade_utils
