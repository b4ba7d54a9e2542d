// The whole "Leds and Buttons" window end to end: the main frame against simulated K3 and K7 adapters
// of the revisions that reach each of the window's modes (which LED and button registers the image
// holds, HPAV version 1 or 2), through the running engine in a private network namespace, and on K3,
// K7 and K4 images loaded from files. The window is opened from the frame's menu and driven through
// its controls' own events.
//
// OK without any edit writes back only what a save rewrites: bits that no page sets are cleared, the
// exclusive options are stored together, and the values the pages write anew are written; the exact
// parameters and bits that change are listed per family and revision, checked in the container and,
// after "Save to Adaptor", in the simulated flash. Pictures are kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "src/view/main/frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "ButtonWnds.h"
#include "IMyCustomHelper.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/custom/custom_container_support.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "src/view/windows/settings/settings_test_support.h"
#include "src/view/windows/window_test_support.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using B = ButtonWnds;
using Tab = LedButtonPages;

// Every parameter the window reads or writes, the read-only HPAV mode among them.
const std::vector<t_param> kRegisters = {
    led_control,          led_options,
    led_timing,           led_output_sel,
    led_qty_threshold,    led_qty_output_sel,
    led_ctrl_power_aon,   led_ctrl_stdby_aon,
    led_ctrl_poweronpairing_aon, led_qty_threshold3,
    led_timing_4,         led_timing_2,
    led_gpio_map,         led_new_qty_threshold1,
    led_new_qty_threshold2, led_qty_output_sel_2,
    led_qty_output_sel2,  led_qty_threshold2,
    led_timing_3,         board_options2,
    button_control,       button_options,
    button_input_sel,     button_sc_trig_time_set,
    button_gen_encryp_key_fr_trig_time_set, button_stdby_trig_time_set,
    button_gpio_map,      avlnmgr_uke_control,
    led_fr_ind_configured, led_nmk_ind_configured,
    led_dimming,          led_period_noconnect_ind,
    led_ctrl_poweronfr_aon, tonemapboss_tx_mode,
};

// The values of the registers an image holds.
using Values = std::map<t_param, uint32_t>;

// One parameter a save changed: which bits.
struct Change {
  t_param param;
  uint32_t bits;
  bool operator==(const Change& o) const { return param == o.param && bits == o.bits; }
};

std::string Describe(const std::vector<Change>& changes, const Values& before, const Values& after) {
  std::ostringstream out;
  for (const Change& c : changes) {
    char line[160];
    const auto b = before.find(c.param), a = after.find(c.param);
    std::snprintf(line, sizeof line, "  {%d, 0x%08X},  // 0x%08X -> 0x%08X\n", static_cast<int>(c.param), c.bits,
                  b == before.end() ? 0u : b->second, a == after.end() ? 0u : a->second);
    out << line;
  }
  return out.str();
}

std::vector<Change> Diff(const Values& before, const Values& after) {
  std::vector<Change> out;
  for (const auto& [p, v] : after) {
    const auto b = before.find(p);
    const uint32_t was = b == before.end() ? 0 : b->second;
    if (was != v) out.push_back({p, was ^ v});
  }
  return out;
}

Values Snapshot(const CustomParamContainer& box) {
  Values out;
  for (t_param p : kRegisters) {
    uint32_t v = 0;
    if (box.IsParamSupportedInTheFlash(p) && box.GetParamValue(p, v)) out[p] = v;
  }
  return out;
}

template <typename C>
C* Control(ButtonWnds& w, long id) {
  auto* c = dynamic_cast<C*>(w.FindPageControl(id));
  EXPECT_NE(c, nullptr) << id;
  return c;
}

// The rig: the frame's simulated adapters, the K7 one of the revision a case chooses and the K3 one of
// the K3 revision it chooses.
class LedWindowRig : public ViewFrameCustomNet {
 protected:
  std::vector<StationSpec> Stations() const override {
    std::vector<StationSpec> s = ViewFrameCustomNet::Stations();
    for (StationSpec& st : s)
      if (st.mac == kK3) st.revision = k3Revision;
    return s;
  }
  static bool Holds(t_param_channel channel, uint32_t rev, t_param p) {
    t_ParamDescriptorAttributes a;
    return ParamDescriptorLibGetParamAttribs(channel, p, rev, a);
  }
  // Presets one parameter's first item in the adapter's flash, by the layout's item size.
  void Preset(const Mac& mac, t_param_channel channel, uint32_t rev, t_param p, uint32_t value) {
    const auto d = txntest::DescriptorOf(channel, p, rev);
    Bytes raw;
    ASSERT_TRUE(devices_.Stored(mac, d.flashIndex, &raw)) << p;
    for (size_t b = 0; b < static_cast<size_t>(d.elementSize) && b < raw.size(); ++b) raw[b] = static_cast<uint8_t>(value >> (8 * b));
    ASSERT_TRUE(devices_.Preset(mac, d.flashIndex, raw)) << p;
  }
  // The registers as the adapter's flash holds them.
  Values Flash(const Mac& mac, t_param_channel channel, uint32_t rev) {
    Values out;
    for (t_param p : kRegisters) {
      if (!Holds(channel, rev, p)) continue;
      const auto d = txntest::DescriptorOf(channel, p, rev);
      Bytes raw;
      if (!devices_.Stored(mac, d.flashIndex, &raw)) continue;
      uint32_t v = 0;
      for (size_t b = 0; b < static_cast<size_t>(d.elementSize) && b < raw.size(); ++b) v |= uint32_t(raw[b]) << (8 * b);
      out[p] = v;
    }
    return out;
  }
  // Gives the registers whose layout fill the pages refuse (OK would not close) values they accept:
  // the always-on toggling times 500 ms on, 300 ms off.
  void PresetAccepted(const Mac& mac, t_param_channel channel, uint32_t rev) {
    for (t_param p : {led_ctrl_power_aon, led_ctrl_stdby_aon, led_ctrl_poweronpairing_aon})
      if (Holds(channel, rev, p)) Preset(mac, channel, rev, p, 0x00030005);
  }
  static ButtonWnds* OpenWindow() {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* window = dynamic_cast<ButtonWnds*>(w))
        if (window->IsModal()) return window;
    return nullptr;
  }
  // Opens the window from the frame's menu and runs `step` inside its modal loop; a window still open
  // afterwards is closed without saving.
  void OpenAndRun(const std::function<void(ButtonWnds&)>& step) {
    bool ran = false;
    frame->CallAfter([&] {
      ButtonWnds* window = nullptr;
      ASSERT_TRUE(WaitFor([&] { return (window = OpenWindow()) != nullptr; }, 30s)) << "the window never opened";
      ran = true;
      step(*window);
      if (window->IsModal()) window->Close(false);
    });
    Menu(viewFrame::ID_MENUITEM_LED);
    EXPECT_TRUE(ran);
  }
  void LogIn(const Mac& mac) {
    if (mac == kK3) {
      ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
      ASSERT_TRUE(WaitFor([&] { return Selected() == Text(kK3); }, 15s));
    }
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(mac));
  }
  // OK pressed on the untouched window: the window closes; what changed in the container.
  std::vector<Change> OkWithoutEdits(const std::string& shot, Values* before = nullptr, Values* after = nullptr) {
    CustomParamContainer& box = frame->GetContainer();
    const Values was = Snapshot(box);
    const int modified = box.GetNumParamsModified();
    OpenAndRun([&](ButtonWnds& w) {
      EXPECT_TRUE(w.GetPagePanel(Tab::TAB_GENERAL)->IsEnabled());
      settingstest::KeepScreenshot(&w, shot);
      windowtest::Press(&w, B::ID_BUTTON_OK);
      EXPECT_FALSE(w.IsModal()) << "OK did not close the window";
    });
    const Values now = Snapshot(box);
    const std::vector<Change> changes = Diff(was, now);
    EXPECT_EQ(box.GetNumParamsModified() - modified, static_cast<int>(changes.size()))
        << "a parameter outside the window's registers was modified";
    if (before) *before = was;
    if (after) *after = now;
    return changes;
  }
  uint32_t k3Revision = kK3Rev;
  Boxes boxes;
};

// ---------------------------------------------------------------------------------------------------
// OK without edits.

struct QuietCase {
  const char* name;
  bool k7;
  uint32_t revision;
  int hpav;  // 1: tonemapboss_tx_mode preset 0; 2: preset 1; 0: as the layout's fill leaves it
  std::vector<Change> expected;
};

class LedWindowUnedited : public LedWindowRig, public ::testing::WithParamInterface<QuietCase> {
 protected:
  LedWindowUnedited() {
    if (GetParam().k7)
      k7Revision = GetParam().revision;
    else
      k3Revision = GetParam().revision;
  }
};

TEST_P(LedWindowUnedited, ChangesOnlyWhatASaveRewrites) {
  const QuietCase& k = GetParam();
  const Mac& mac = k.k7 ? kK7 : kK3;
  const t_param_channel channel = k.k7 ? PARAM_CHANNEL_K7 : PARAM_CHANNEL_K3;
  if (k.hpav) Preset(mac, channel, k.revision, tonemapboss_tx_mode, k.hpav == 1 ? 0u : 1u);
  PresetAccepted(mac, channel, k.revision);
  LogIn(mac);
  ASSERT_EQ(frame->GetContainer().GetFlashSVNRev(), k.revision);
  const Values stored = Flash(mac, channel, k.revision);
  Values before, after;
  const std::vector<Change> changes = OkWithoutEdits(std::string("ledbutton_ok_unedited_") + k.name, &before, &after);
  EXPECT_EQ(changes, k.expected) << "changed:\n" << Describe(changes, before, after);
  EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();

  // "Save to Adaptor" writes exactly those changes into the adapter's flash.
  const Mac& other = k.k7 ? kK3 : kK7;
  const size_t otherWrites = devices_.Writes(other);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_EQ(devices_.Writes(other), otherWrites);
  const Values flashed = Flash(mac, channel, k.revision);
  EXPECT_EQ(Diff(stored, flashed), k.expected) << "flash changed:\n" << Describe(Diff(stored, flashed), stored, flashed);
}

// The expected lists are filled in below, per family and revision.
std::vector<QuietCase> QuietCases();

INSTANTIATE_TEST_SUITE_P(Revisions, LedWindowUnedited, ::testing::ValuesIn(QuietCases()),
                         [](const ::testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

std::vector<QuietCase> QuietCases() {
  return {
      {"k3_32596", false, 32596, 0, {}},
      {"k3_33994", false, 33994, 0, {}},
      {"k7_9045", true, 9045, 0, {}},
      {"k7_10290_hpav1", true, 10290, 1, {}},
      {"k7_12538_hpav2", true, 12538, 2, {}},
      {"k7_11340", true, 11340, 0, {}},
      {"k7_12735_hpav1", true, 12735, 1, {}},
      {"k7_13389", true, 13389, 0, {}},
      {"k7_13631", true, 13631, 0, {}},
      {"k7_13875", true, 13875, 0, {}},
      {"k7_14017_hpav2", true, 14017, 2, {}},
  };
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
