// Device management commands: authorising a station into the network, the network password, the
// factory-default and current passwords in flash, the MAC address and backup-firmware mark in the
// flash header, the factory reset, the simple-connect (UKE) actions and the IP-address event. Each
// runs for one station under the transactions mutex and reports failure as false (authorisation: as
// result 1), never by exception.
#pragma once

#include <cstdint>
#include <string>

#include "core/NID.h"
#include "core/transactions/ICommand.h"
#include "core/transactions/ParamCommand.h"
#include "interface/StaActionsTypes.h"

namespace engine_app {

enum tE_UKECmdAction : uint8_t {
  UKE_START_PAIRING = 0,
  UKE_RANDOMIZE_NETWORK_KEY = 1,
};

class AuthorizeCommand : public ICommand {
 public:
  // Sets the shared indication status to 1.
  explicit AuthorizeCommand(Sta* station);
  // Authorises with the current authentication information of the station: a confirm of 3 waits up
  // to 10 s for the indication, whose first byte is then the result.
  tE_AUTHORIZE_CNF exec(const std::string& devicePassword, SecurityLevel level);
};

class ChangeNetworkCommand : public ICommand {
 public:
  using ICommand::ICommand;
  // Sets the NMK of the password with the default NID; no answer at all also counts as success.
  bool exec(const std::string& networkPassword, SecurityLevel level);
};

class PasswordsCommand : public ICommand {
 public:
  PasswordsCommand(const ParamCommand::t_latestParamConfigs& latest, Sta* station)
      : ICommand(station), m_latest(latest) {}
  // The 16-byte DAK as four big-endian 32-bit parameters (dak_1 to dak_4); stops at the first failure.
  bool ChangeFactoryDefaultDPW(const uint8_t* dak);
  // The NMK (16 bytes) and then the NID derived from it and the level.
  bool ChangeFactoryDefaultNPW(const uint8_t* nmk, SecurityLevel level);
  // The user NMK and then the derived user NID, which is also returned.
  bool ChangeCurrentNPW(const uint8_t* nmk, SecurityLevel level, NID& nidOut);

 private:
  template <class T>
  bool Write(t_param param, const std::vector<T>& values);
  const ParamCommand::t_latestParamConfigs& m_latest;
};

class MACAddressCommand : public ICommand {
 public:
  // Reads the station's chip family word.
  explicit MACAddressCommand(Sta* station);
  // Six one-byte header reads: offsets 56-61 for the TR-069 slave MAC; otherwise 8-13 (families 2
  // and 3), 16-21 (family 0) or 20-25. `mac` changes only when all six were read.
  bool get(uint8_t (&mac)[6], bool tr069Slave);
  // Refuses multicast and all-zero addresses without traffic.
  bool set(const uint8_t (&mac)[6]);
  bool set_hvtk4(const uint8_t (&mac)[6]);

  static uint32_t ReadOffset(uint32_t chipLine, bool tr069Slave);
  static uint32_t WriteOffset(uint32_t chipLine);
  // True when the station takes the whole address in one header write.
  static bool OneStep(uint32_t chipLine, uint32_t fwVersion);

 private:
  bool Write(uint32_t base, const uint8_t (&mac)[6]);
  uint32_t m_chipLine;
};

class BackupFWCommand : public ICommand {
 public:
  static constexpr uint32_t kPresentMark = 0x000D0000;
  using ICommand::ICommand;
  bool setIsPresent();
  bool isPresent(bool& present);
  // Header offset of the mark: 36 on chip family 0, 40 on the others.
  static uint32_t MarkOffset(uint32_t chipLine);

 private:
  bool Supported() const;
};

class FactoryResetCommand : public ICommand {
 public:
  using ICommand::ICommand;
  // Success unless no confirm or an error confirm came.
  bool exec();
};

class UKECommand : public ICommand {
 public:
  using ICommand::ICommand;
  // The adapter's status byte is returned when the confirm came; success for status 0 or 3.
  bool exec(tE_UKECmdAction action, tE_uke_cmd_status& status);
};

class ApfwSetEventCommand : public ICommand {
 public:
  using ICommand::ICommand;
  // Sends event 1 with the four address bytes. The text must be four dot-separated decimal numbers
  // of 0 to 255; anything else is refused without traffic.
  bool setIP(const std::string& ipv4Text);
  // The checked conversion setIP uses.
  static bool ParseIPv4(const std::string& text, uint8_t (&bytes)[4]);
};

}  // namespace engine_app
