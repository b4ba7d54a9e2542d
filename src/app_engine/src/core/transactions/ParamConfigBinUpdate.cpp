// The parameter-image update before an upgrade: check the image first, read every listed value that
// the station's revision describes, write them into the image, and save it whole or not at all.
#include "core/transactions/ParamConfigBinUpdate.h"

#include "ParamDescriptorLib.h"
#include "ParamFlash.h"
#include "core/Sta.h"
#include "core/transactions/TransactionsManager.h"

namespace engine_app {

namespace {

template <class T>
bool ReadAs(TransactionsManager& manager, Sta* station, const t_param& param, std::vector<uint32_t>& values) {
  std::vector<T> raw;
  if (!manager.GetParam(station, param, raw)) return false;
  for (T v : raw) values.push_back(v);
  return true;
}

// The station's current value of a parameter, each element widened to 32 bits. The value comes from
// that station or not at all, whoever is authenticated meanwhile.
bool ReadParamValueBeforeDoUpgrade(TransactionsManager& manager, Sta* station, const t_param& param,
                                   const t_ParamDescriptorAttributes& descriptor, std::vector<uint32_t>& values) {
  switch (descriptor.elementSize) {
    case PARAM_ITEM_SIZE_1:
      return ReadAs<uint8_t>(manager, station, param, values);
    case PARAM_ITEM_SIZE_2:
      return ReadAs<uint16_t>(manager, station, param, values);
    case PARAM_ITEM_SIZE_4:
      return ReadAs<uint32_t>(manager, station, param, values);
  }
  return false;
}

}  // namespace

int UpdateParamConfigBinFile(TransactionsManager& manager, const UpgradeType& kind, const std::string& imagePath,
                             const std::string& outputPath, const std::vector<t_param>& params,
                             const std::string& slaveMacText, bool encrypted, const std::string& slavePassword,
                             std::string* why) {
  auto note = [&](const std::string& text) {
    if (why) *why = text;
  };
  if (params.empty()) return PARAMCONFIG_BIN_DONE;
  Sta* first = manager.GetAuthenticatedNode();
  if (!first) return PARAMCONFIG_BIN_NO_STATION;
  const MacAddr firstMac = first->GetMAC();
  if (kind != UPGRADE_PARAM_CONFIG && kind != UPGRADE_TR069_CONFIG) return PARAMCONFIG_BIN_DONE;
  const bool tr069 = kind == UPGRADE_TR069_CONFIG;

  if (encrypted) {
    note("encrypted parameter images are not supported");
    return PARAMCONFIG_BIN_NOT_SAVED;
  }
  // The image is checked before anything is read or written: a damaged image must never leave here
  // sealed with fresh CRCs over the adapter's values.
  ParamFlash image(tr069 ? FLASH_TYPE_K4_PARAMCONFIG_A : FLASH_TYPE_K3_PARAMCONFIG, imagePath);
  if (!image.integrityCheck()) {
    note(imagePath + ": " + (image.hasImage() ? ImageCheckText(image.check()) : image.lastError()));
    return PARAMCONFIG_BIN_NOT_SAVED;
  }

  // The first station is logged in to again after the slave was read; 0 when it is not afterwards.
  auto back = [&]() -> bool {
    manager.Authenticate(firstMac, slavePassword);
    Sta* now = manager.GetAuthenticatedNode();
    return now && now->GetMAC() == firstMac;
  };
  t_param_channel family = PARAM_CHANNEL_K3;
  unsigned int revision = first->GetVersioningInfo().GetParamConfigNVMversion();
  Sta* source = first;  // the station whose values are read
  if (tr069) {
    family = PARAM_CHANNEL_K4_TR069;
    Sta* slave = manager.AuthenticateHVTK4Slave(slaveMacText, slavePassword) ? manager.GetAuthenticatedNode() : nullptr;
    const bool versions = slave && manager.getVersionInfoForK4Slave(slave, slavePassword);
    revision = versions ? slave->GetVersioningInfo().GetParamConfigNVMversion() : 0;
    if (revision == 0) {
      note("TR-069 slave " + slaveMacText + (slave ? " gave no parameter revision" : " could not be logged in to"));
      // A slave that took the login is not left as the authenticated station.
      if (slave) back();
      return PARAMCONFIG_BIN_SLAVE_LOGIN;
    }
    source = slave;
  }

  for (const t_param& param : params) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(family, param, revision, d)) continue;
    std::vector<uint32_t> values;
    if (!ReadParamValueBeforeDoUpgrade(manager, source, param, d, values)) {
      note("parameter " + d.name + " could not be read");
      if (!tr069) return PARAMCONFIG_BIN_STATION_READ;
      back();
      return PARAMCONFIG_BIN_SLAVE_READ;
    }
    if (!image.writeParameterValue(param, values)) {
      // The value the user wants kept has no place in this image: nothing is saved.
      note("parameter " + d.name + " could not be written into the image: " + image.lastError());
      if (tr069) back();
      return PARAMCONFIG_BIN_NOT_SAVED;
    }
  }

  const bool saved = image.save(outputPath);
  if (!saved) note(outputPath + " could not be written");
  if (tr069 && !back()) return PARAMCONFIG_BIN_NO_STATION;
  return saved ? PARAMCONFIG_BIN_DONE : PARAMCONFIG_BIN_NOT_SAVED;
}

}  // namespace engine_app
