// Prepares a parameter image for an upgrade: copies the authenticated station's current values of
// chosen parameters into the image (a K3 parameter-configuration image, or block A of a K4 TR-069
// configuration whose values come from the TR-069 slave chip) and saves it. The front end's
// UpdateParamConfigBinFile calls this; each step below is one operation of the transactions manager.
#pragma once

#include <string>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/transactions/UpgradeCommand.h"

namespace engine_app {

class TransactionsManager;

// Result codes.
enum tE_ParamConfigBinUpdate : int {
  PARAMCONFIG_BIN_NO_STATION = 0,     // none authenticated, or the first one is not again at the end
  PARAMCONFIG_BIN_DONE = 1,           // saved; also an empty list and kinds other than 2 and 9
  PARAMCONFIG_BIN_NOT_SAVED = 2,      // the image could not be opened, failed its check, took no value,
                                      // or could not be saved
  PARAMCONFIG_BIN_SLAVE_LOGIN = 5,    // the TR-069 slave could not be logged in to, or gave no revision
  PARAMCONFIG_BIN_SLAVE_READ = 6,     // a value could not be read from the TR-069 slave
  PARAMCONFIG_BIN_STATION_READ = 7,   // a value could not be read from the station
};

// kind: UPGRADE_PARAM_CONFIG (K3 image, family 0, the station's parameter revision) or
// UPGRADE_TR069_CONFIG (K4 block A, family 1, the slave's revision; the slave is logged in to with
// its MAC text and password, and the first station again with that password at the end).
// `encrypted` asks for an encrypted image, which this system does not read: the image is then not
// opened and the result is PARAMCONFIG_BIN_NOT_SAVED. `why`, when given, receives a reason on failure.
int UpdateParamConfigBinFile(TransactionsManager& manager, const UpgradeType& kind, const std::string& imagePath,
                             const std::string& outputPath, const std::vector<t_param>& params,
                             const std::string& slaveMacText, bool encrypted, const std::string& slavePassword,
                             std::string* why = nullptr);

}  // namespace engine_app
