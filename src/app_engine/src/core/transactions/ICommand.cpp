// ICommand: what every command reads of its station's versioning information.
#include "core/transactions/ICommand.h"

#include "core/Sta.h"

namespace engine_app {

tS_ChipInfo ICommand::GetChipInfo() const {
  // Without a station this returns a default tS_ChipInfo, and the two version getters below return
  // 0.
  return m_station ? m_station->GetVersioningInfo().GetChipInfo() : tS_ChipInfo{};
}

uint32_t ICommand::GetFWVersion() const { return m_station ? m_station->GetVersioningInfo().GetFWVersion() : 0; }

uint32_t ICommand::GetParamConfigNVMversion() const {
  return m_station ? m_station->GetVersioningInfo().GetParamConfigNVMversion() : 0;
}

uint32_t ICommand::GetChannel() const {
  const tS_ChipInfo chip = GetChipInfo();
  // The chip-line test runs first, so a K7 chip gets 2 whatever its type. Without a station both
  // tests fail and the result is 0.
  if (chip.chip_line == CHIP_LINE_K7 || chip.chip_line == CHIP_LINE_K7_1216) return 2;
  if (chip.chip_type == kChipTypeTR069SlaveFromCode3 || chip.chip_type == kChipTypeTR069Slave) return 1;
  return 0;
}

}  // namespace engine_app
