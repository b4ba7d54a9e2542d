// Where the passwords window has its keys derived: the device access key (DAK) from a device password
// and the network membership key (NMK) with the network identifier (NID) from a network password, as
// HomePlug AV prescribes. The program's derivation is the running engine's; no device traffic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IKeyDerivation {
 public:
  virtual ~IKeyDerivation() = default;
  // Appends the 16 key bytes; false, nothing appended, when the password is refused.
  virtual bool GenDAK(const std::string& password, std::vector<uint8_t>& dak) = 0;
  // Appends 16 NMK bytes and 7 NID bytes; false, nothing appended, when the password is refused.
  virtual bool GenNMKAndNID(const std::string& password, std::vector<uint8_t>& nmk, std::vector<uint8_t>& nid,
                            uint8_t securityLevel) = 0;
};

// The engine that start-up made (engine_app::Engine::Current()); never one started here. Without a
// running engine every password is refused.
class EngineKeyDerivation : public IKeyDerivation {
 public:
  bool GenDAK(const std::string& password, std::vector<uint8_t>& dak) override;
  bool GenNMKAndNID(const std::string& password, std::vector<uint8_t>& nmk, std::vector<uint8_t>& nid,
                    uint8_t securityLevel) override;
};
