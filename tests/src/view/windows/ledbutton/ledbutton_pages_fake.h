// A page helper for the LED and button window's tests: it logs every call into a shared log, sets
// chosen bits in the registers it is asked for, and answers the checks as told.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BtnLedTabBase.h"

namespace ledbuttontest {

// Every overridden call appends "name.call" to the shared log. A test can then check which page
// was asked what, and in which order, across all pages.
class FakePage : public BtnLedTabBase {
 public:
  // The log is not owned and may be null, in which case nothing is recorded.
  FakePage(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

  // IntegrityCheck returns integrity. GetUIControlValuesAllUI returns collects, so setting
  // collects to false makes this page refuse to collect.
  bool integrity = true;
  bool collects = true;
  // Bits each getter sets in its register, by getter name.
  std::map<std::string, uint32_t> bits;
  // What the last fill handed over.
  ButtonsHelper::tS_Regs filled;
  // Runs inside GetUIControlValuesAllUI, before collects is returned. It lets a test set what no
  // getter builds, such as the gpio maps or led4_mounted.
  std::function<void(ButtonsHelper::tS_Regs&)> onCollect;
  // Windows this page fills, by event; the input-selection bits it sets.
  std::map<button_event_t, btn_trigger_range_t> windows;
  // OR'd into getButtonInputSel together with any bits entry for that getter.
  uint16_t inputSelBits = 0;

  // The comma operator logs first, then yields integrity.
  bool IntegrityCheck() override { return Log("IntegrityCheck"), integrity; }
  void UpdateUILeds(const ButtonsHelper::tS_Regs&) override { Log("UpdateUILeds"); }
  // Keeps a copy of the registers, so a test can see what a fill handed this page.
  void UpdateUIBtns(const ButtonsHelper::tS_Regs& r) override { Log("UpdateUIBtns"), filled = r; }
  void UpdateUIUKECtrl(const ButtonsHelper::tS_Regs&) override { Log("UpdateUIUKECtrl"); }
  void UpdateAllUI(const ButtonsHelper::tS_Regs&) override { Log("UpdateAllUI"); }
  bool GetUIControlValuesAllUI(ButtonsHelper::tS_Regs& r) override {
    Log("GetUIControlValuesAllUI");
    if (onCollect) onCollect(r);
    return collects;
  }
  void UpdateTriggerText() override { Log("UpdateTriggerText"); }
  // The value is logged in decimal, so 0x1234 appears as "=4660".
  void SpecialConsiderationSettings(const uint32_t& o) override { Log("SpecialConsiderationSettings=" + std::to_string(o)); }
  void RunFMODE(const ButtonsHelper::tS_Regs&) override { Log("RunFMODE"); }
  // Without a window stored for the event, range is left as the caller passed it.
  void getButtonTriggerRange(const button_event_t& e, btn_trigger_range_t& range) override {
    Log("range" + std::to_string(static_cast<int>(e)));
    const auto it = windows.find(e);
    if (it != windows.end()) range = it->second;
  }

// Each generated getter logs its own name and returns its input with the bits for that name OR'd
// in. When pages are chained one after another, their bits accumulate. The cast to T cuts the
// result to 16 bits for the uint16_t getters, so 0x00010001 becomes 0x0001.
#define LEDBUTTON_FAKE_GETTER(T, name)                            \
  T name(const T& v) override {                                   \
    Log(#name);                                                   \
    const auto it = bits.find(#name);                             \
    return static_cast<T>(it == bits.end() ? v : v | it->second); \
  }
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedControl)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedOptions)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedTiming)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedTiming2)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedTiming3)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedTiming4)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedOutputSel)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedQtyOutputSel)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedQtyThreshold)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedQtyThreshold2)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedQtyThreshold3)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedQtyOutputSel2)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedNewQtyThreshold1)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedNewQtyThreshold2)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedCtrlPowerAon)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedCtrlStdbyAon)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedCtrlPowerOnPairingAon)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedFRIndConfigured)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedNMKIndConfigured)
  LEDBUTTON_FAKE_GETTER(uint32_t, getLedctrPowerOnFrAON)
  LEDBUTTON_FAKE_GETTER(uint16_t, getLedDimming)
  LEDBUTTON_FAKE_GETTER(uint16_t, getPeriodNoConnectInd)
  LEDBUTTON_FAKE_GETTER(uint16_t, getAvlnMgrUkeControl)
  LEDBUTTON_FAKE_GETTER(uint16_t, getButtonControl)
  LEDBUTTON_FAKE_GETTER(uint16_t, getButtonOptions)
  LEDBUTTON_FAKE_GETTER(uint16_t, getButtonStdbyTrigTimeSet)
  LEDBUTTON_FAKE_GETTER(uint16_t, getButtonSCTrigTimeSet)
  LEDBUTTON_FAKE_GETTER(uint16_t, getButtonGenEncrypKeyFRTrigTimeSet)
#undef LEDBUTTON_FAKE_GETTER
  uint16_t getButtonInputSel(const uint16_t& v) override {
    Log("getButtonInputSel");
    const auto it = bits.find("getButtonInputSel");
    return static_cast<uint16_t>(v | inputSelBits | (it == bits.end() ? 0u : it->second));
  }

 private:
  void Log(const std::string& what) {
    if (m_log) m_log->push_back(m_name + "." + what);
  }
  std::string m_name;
  std::vector<std::string>* m_log;
};

// Eleven fake pages keyed like the window's, named p0 to p10.
struct FakePages {
  std::vector<std::string> log;
  // The pages are owned through unique_ptr, so their addresses stay fixed as the vector grows. The
  // raw pointers in tabs therefore stay valid for the life of FakePages.
  std::vector<std::unique_ptr<FakePage>> pages;
  BtnLedTabs tabs;
  FakePages() {
    // Each index k is cast to a tab key, so page k sits under tab k.
    for (int k = 0; k < LedButtonPages::kTabCount; ++k) {
      pages.push_back(std::make_unique<FakePage>("p" + std::to_string(k), &log));
      tabs[static_cast<LedButtonPages::tE_Tab>(k)] = pages.back().get();
    }
  }
  // k must be a page index, 0 to kTabCount − 1.
  FakePage& operator[](int k) { return *pages[static_cast<size_t>(k)]; }
  // The log entries that name one call, in order.
  std::vector<std::string> Calls(const std::string& suffix) const {
    std::vector<std::string> out;
    for (const std::string& s : log)
      if (s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(s);
    return out;
  }
};

}  // namespace ledbuttontest
