// Test equipment of the capabilities/modes and Ethernet settings windows: a user's clicks on radio
// boxes, check boxes and lists (the control changes, then its own command event fires), and a
// container loaded as from an adapter, with the chip information the adapter gave.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>

#include "IParamEngineBridge.h"
#include "settings_test_support.h"

namespace settingstest {

inline void Pick(wxRadioBox* radio, int item) {
  ASSERT_NE(radio, nullptr);
  radio->SetSelection(item);
  wxCommandEvent event(wxEVT_RADIOBOX, radio->GetId());
  event.SetEventObject(radio);
  event.SetInt(item);
  radio->ProcessWindowEvent(event);
}

inline void Tick(wxCheckBox* box, bool checked) {
  ASSERT_NE(box, nullptr);
  box->SetValue(checked);
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(checked ? 1 : 0);
  box->ProcessWindowEvent(event);
}

inline void Choose(wxChoice* list, int item) {
  ASSERT_NE(list, nullptr);
  list->SetSelection(item);
  wxCommandEvent event(wxEVT_CHOICE, list->GetId());
  event.SetEventObject(list);
  event.SetInt(item);
  list->ProcessWindowEvent(event);
}

// The engine's side of an adapter load: a K7 chip line; writes succeed.
class K7AdapterBridge : public IParamEngineBridge {
 public:
  bool GetChipLine(engine_app::tE_ChipLine& line) override {
    line = engine_app::CHIP_LINE_K7;
    return true;
  }
  bool SetParam(const t_param&, const uint8_t&) override { return true; }
  bool SetParam(const t_param&, const uint16_t&) override { return true; }
  bool SetParam(const t_param&, const uint32_t&) override { return true; }
  bool SetParam(const t_param&, const std::vector<uint8_t>&) override { return true; }
  bool SetParam(const t_param&, const std::vector<uint16_t>&) override { return true; }
  bool SetParam(const t_param&, const std::vector<uint32_t>&) override { return true; }
};

// A K7 image held as an adapter load with this chip (line, type), the helper's parameters added.
inline bool LoadAsFromAdapter(CustomParamContainer& container, IMyCustomHelper& helper, uint32_t revision,
                              uint32_t chipLine, uint32_t chipType) {
  static K7AdapterBridge bridge;
  container.SetEngineBridge(&bridge);
  helper.SetCustomParamContainer(&container);
  const std::vector<uint8_t> image = ImageBytes(FLASH_TYPE_K7_PARAMCONFIG, revision);
  engine_app::tS_ChipInfo chip;
  chip.chip_line = chipLine;
  chip.chip_type = chipType;
  if (!container.Load(DATA_SOURCE_ADAPTER, image.data(), static_cast<uint32_t>(image.size()), chip)) return false;
  helper.AddParamsToContainer();
  return true;
}

template <typename T>
T StoredValue(const CustomParamContainer& container, t_param p) {
  T v = 0;
  EXPECT_TRUE(container.GetParamValue(p, v)) << p;
  return v;
}

}  // namespace settingstest
