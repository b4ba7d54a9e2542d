// ICommand: the base of every device command. A command lives for one operation of the transactions
// manager, which runs it under the transactions mutex for one station.
#pragma once

#include <cstdint>

#include "core/EngineTypes.h"

namespace engine_app {

class Sta;

class ICommand {
 public:
  // The transactions manager never makes a command without a station; a command given none anyway
  // acts on nothing and every one of its operations fails.
  explicit ICommand(Sta* station) : m_station(station) {}
  virtual ~ICommand() = default;
  ICommand(const ICommand&) = delete;
  ICommand& operator=(const ICommand&) = delete;

  Sta* GetL2Device() const { return m_station; }
  // The station's chip information (the initial, unknown values without a station).
  tS_ChipInfo GetChipInfo() const;
  // Versioning word 2.
  uint32_t GetFWVersion() const;
  // Versioning word 5: the revision of the station's parameter image.
  uint32_t GetParamConfigNVMversion() const;
  // Parameter family: 2 for chip family words 2 and 3, else 1 for chip type codes 6 and 7, else 0.
  uint32_t GetChannel() const;

 protected:
  Sta* const m_station;
};

}  // namespace engine_app
