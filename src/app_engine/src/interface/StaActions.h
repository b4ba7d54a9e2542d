// StaActions: the application's handle for everything it does to the authenticated station. Each
// call acts on whichever station is authenticated at that moment; the station may change between
// two calls. Every device exchange runs under the transactions mutex.
//
// Result codes (int), unless an operation says otherwise:
//   kNoStation (0)  no authenticated station, nothing was sent;
//   kDone (1)       done;
//   kFailed (2)     the device operation failed (also when the station went away between the check
//                   and the exchange).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/EngineTypes.h"
#include "interface/StaActionsTypes.h"
#include "interface/StaInfo.h"
#include "meas_data.h"

namespace engine_app {

class StaActionsImpl;
class TQoSRule;
struct tS_QoSConnectionDataParamInfo;
// The kind of file an upgrade writes (firmware image, microcode, parameter configuration, ...).
enum UpgradeType : uint8_t;

class StaActions {
 public:
  static constexpr int kNoStation = 0;
  static constexpr int kDone = 1;
  static constexpr int kFailed = 2;

  // Results of UpdateParamConfigBinFile besides kNoStation, kDone and kFailed (image not saved).
  static constexpr int kSlaveLoginFailed = 5;  // TR-069 slave: no login or no parameter revision
  static constexpr int kSlaveReadFailed = 6;   // a value could not be read from the TR-069 slave
  static constexpr int kStationReadFailed = 7; // a value could not be read from the station

  // A raw parameter read.
  struct tS_ParamRawResult {
    uint16_t element_size = 0;
    uint16_t element_count = 0;
    std::vector<uint32_t> values;
  };
  using tS_QoSConnectionDataParamInfo = engine_app::tS_QoSConnectionDataParamInfo;

  // Made by the engine (Engine::GetAuthStationHandler).
  explicit StaActions(std::unique_ptr<StaActionsImpl> impl);
  ~StaActions();
  StaActions(const StaActions&) = delete;
  StaActions& operator=(const StaActions&) = delete;

  // Values of the authenticated station; 0 or 1.
  int GetMacAddress(uint8_t (&mac)[6]);
  int GetFirmwareType(tE_FirmwareType& type);
  int GetFirmwareImageType(tE_FirmwareImageType& type);
  int GetChipInfo(tS_ChipInfo& info);
  int GetDiscoveyInterface(tE_DiscoveryIF& intf);
  // Binds `info` to the authenticated station; 0 or 1.
  int GetStationInfo(StaInfo& info);

  // True in `supported` when the station's descriptor lookup finds the parameter; 0 or 1.
  int ParamIsSupported(const t_param& param, bool& supported);

  // Parameter reads: the first element (element size 1, 2 or 4), all elements appended, or the bytes
  // up to the first zero appended to the text.
  int GetParam(const t_param& param, uint8_t& value);
  int GetParam(const t_param& param, uint16_t& value);
  int GetParam(const t_param& param, uint32_t& value);
  int GetParam(const t_param& param, std::vector<uint8_t>& values);
  int GetParam(const t_param& param, std::vector<uint16_t>& values);
  int GetParam(const t_param& param, std::vector<uint32_t>& values);
  int GetParam(const t_param& param, std::string& text);
  // Parameter writes: one element, all elements, or a text exactly as long as the byte parameter
  // (no terminator; any other length gives 2 without traffic).
  int SetParam(const t_param& param, uint8_t value);
  int SetParam(const t_param& param, uint16_t value);
  int SetParam(const t_param& param, uint32_t value);
  int SetParam(const t_param& param, const std::vector<uint8_t>& values);
  int SetParam(const t_param& param, const std::vector<uint16_t>& values);
  int SetParam(const t_param& param, const std::vector<uint32_t>& values);
  int SetParam(const t_param& param, std::string text);
  // Raw parameter by flash index: on a confirm with status 1 the element size and count are stored
  // and the values appended; otherwise 2.
  int GetParamRaw(uint16_t flashIndex, tS_ParamRawResult* result);
  int SetParamRaw(uint16_t flashIndex, std::vector<uint8_t> bytes);

  int Restart();
  int FactoryReset();
  // The authorisation outcome, without the authenticated-station check (1 when there is none).
  tE_AUTHORIZE_CNF Authorize(const std::string& devicePassword, SecurityLevel level);
  int SetNetwork(const std::string& networkPassword, SecurityLevel level);

  int Upgrade(const std::string& path, UpgradeType kind);
  int UpgradeTVK(const std::string& path);
  int UpgradeInvalidateFlash();
  // Copies the station's current values of `params` into the parameter image at `imagePath` and saves
  // it to `outputPath`: kNoStation, kDone, kFailed (not saved), kSlaveLoginFailed, kSlaveReadFailed,
  // kStationReadFailed. Kinds other than parameter configuration (2) and TR-069 configuration (9),
  // and an empty list, give kDone at once.
  int UpdateParamConfigBinFile(UpgradeType kind, const std::string& imagePath, const std::string& outputPath,
                               const std::vector<t_param>& params, const std::string& slaveMacText,
                               bool encrypted, const std::string& slaveDevicePassword);

  int GetMacFromHeader(uint8_t (&mac)[6], bool tr069Slave);
  int SetMac(const uint8_t (&mac)[6]);
  int SetMacSlaveTR069(const uint8_t (&mac)[6]);
  int SetFWBackupIsPresent();
  int IsFWBackupPresent(bool& present);

  // Each derives its key first; a password the library refuses gives 2 without traffic.
  int ChangeFactoryDefaultDPW(const std::string& devicePassword);
  int ChangeFactoryDefaultNPW(const std::string& networkPassword, SecurityLevel level);
  // On success the new NID becomes a network of the station database and the station's network.
  int ChangeCurrentNPW(const std::string& networkPassword, SecurityLevel level);

  int ReadCounters(uint8_t selector, std::vector<uint32_t>& words);
  int ReadLogs(std::vector<uint32_t>& words);
  int ReadMem(uint32_t address, uint32_t& word);
  int ReadMem(uint32_t address, uint32_t count, std::vector<uint32_t>& words);
  int SetGPIOPinData(uint16_t mask, tE_HalgpioBank bank);
  int ClearGPIOPinData(uint16_t mask, tE_HalgpioBank bank);
  int GetDebugStatus(std::vector<uint8_t>& data);
  // The debug status's data byte 13.
  int GetButtonConfigTimesPressed(uint8_t& count);

  // Channel-monitor registrations through the channel monitor; 0 or 1 (the adapter's answer does not
  // change the result).
  int RegisterChannelMeasure(chmon::Band band, const uint8_t (&peer)[6], chmon::ChannelMeasureType type);
  int RegisterChannelMeasureVyra(const uint8_t (&peer)[6], chmon::DatadumpMeasureType type, uint8_t intervalMask,
                                 uint16_t reportPeriod);
  int UnregisterChannelMeasure(chmon::Band band, const uint8_t (&peer)[6], chmon::ChannelMeasureType type);

  // 1 or 2 (2 also without an authenticated station).
  int EnableSniffer(const tS_SnifferRequest& request);
  int DisableSniffer(const tS_SnifferRequest& request);
  int SetIPAddress(const std::string& ipv4Text);
  int StartTrafficGenerator(const tS_TrafficGeneratorRequest& request);
  int GetTrafficGeneratorCounters(tS_TrafficGeneratorCounters& counters);
  int UKEStart(tE_uke_cmd_status& status);
  int UKERandomizeKey(tE_uke_cmd_status& status);

  // QoS rule block conversions, with or without an authenticated adapter (they send nothing):
  // SerializeQoS gives 13 (built), 14 (no descriptor), 16 (no rules, block all 0xFF) or 0;
  // DeserializeQoS 1 or 2.
  int SerializeQoS(const tS_QoSConnectionDataParamInfo& info, std::vector<TQoSRule>& rules,
                   std::vector<uint8_t>& block);
  int DeserializeQoS(const std::vector<uint8_t>& block, const tS_QoSConnectionDataParamInfo& info,
                     std::vector<TQoSRule>& rules);

 private:
  std::unique_ptr<StaActionsImpl> m_impl;
};

// The decoding the parameter model's QoS checks use (qos_utils::SetRuleBlockDecoder): the classifier
// type of each rule's first classifier, in block order; false when the block does not decode.
bool DecodeQoSRuleTypes(const std::vector<uint8_t>& block, const tS_QoSConnectionDataParamInfo& info,
                        std::vector<uint8_t>& firstTypes);

}  // namespace engine_app
