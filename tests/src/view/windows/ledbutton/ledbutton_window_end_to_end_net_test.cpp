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
#include "support/wx_wait.h"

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
  int param;
  uint32_t bits;
  bool operator==(const Change& o) const { return param == o.param && bits == o.bits; }
};

std::string Describe(const std::vector<Change>& changes, const Values& before, const Values& after) {
  std::ostringstream out;
  for (const Change& c : changes) {
    char line[160];
    const auto b = before.find(static_cast<t_param>(c.param)), a = after.find(static_cast<t_param>(c.param));
    std::snprintf(line, sizeof line, "  {%d, 0x%08X},  // 0x%08X -> 0x%08X\n", static_cast<int>(c.param), c.bits,
                  b == before.end() ? 0u : b->second, a == after.end() ? 0u : a->second);
    out << line;
  }
  return out.str();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

std::vector<Change> Diff(const Values& before, const Values& after) {
  std::vector<Change> out;
  for (const auto& [p, v] : after) {
    const auto b = before.find(p);
    const uint32_t was = b == before.end() ? 0 : b->second;
    if (was != v) out.push_back({static_cast<int>(p), was ^ v});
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

// The bits of each register that some page sets from its controls: those a page's getter gives the same
// whatever comes in. The GPIO maps are written whole by the GPIO mapping page, and of board_options2
// only the LED4-mounted bit is written.
Values OwnedBits(const BtnLedTabs& pages) {
  using G32 = uint32_t (BtnLedTabBase::*)(const uint32_t&);
  using G16 = uint16_t (BtnLedTabBase::*)(const uint16_t&);
  struct Getter {
    t_param param;
    G32 g32;
    G16 g16;
  };
  const Getter getters[] = {
      {led_control, &BtnLedTabBase::getLedControl, nullptr},
      {led_options, &BtnLedTabBase::getLedOptions, nullptr},
      {led_timing, &BtnLedTabBase::getLedTiming, nullptr},
      {led_qty_threshold, &BtnLedTabBase::getLedQtyThreshold, nullptr},
      {led_timing_2, &BtnLedTabBase::getLedTiming2, nullptr},
      {led_timing_3, &BtnLedTabBase::getLedTiming3, nullptr},
      {led_qty_threshold2, &BtnLedTabBase::getLedQtyThreshold2, nullptr},
      {led_qty_output_sel_2, &BtnLedTabBase::getLedQtyOutputSel2, nullptr},
      {led_qty_output_sel2, &BtnLedTabBase::getLedQtyOutputSel2, nullptr},
      {led_qty_output_sel, &BtnLedTabBase::getLedQtyOutputSel, nullptr},
      {led_new_qty_threshold1, &BtnLedTabBase::getLedNewQtyThreshold1, nullptr},
      {led_new_qty_threshold2, &BtnLedTabBase::getLedNewQtyThreshold2, nullptr},
      {led_ctrl_power_aon, &BtnLedTabBase::getLedCtrlPowerAon, nullptr},
      {led_ctrl_stdby_aon, &BtnLedTabBase::getLedCtrlStdbyAon, nullptr},
      {led_ctrl_poweronpairing_aon, &BtnLedTabBase::getLedCtrlPowerOnPairingAon, nullptr},
      {led_qty_threshold3, &BtnLedTabBase::getLedQtyThreshold3, nullptr},
      {led_timing_4, &BtnLedTabBase::getLedTiming4, nullptr},
      {led_output_sel, &BtnLedTabBase::getLedOutputSel, nullptr},
      {led_fr_ind_configured, &BtnLedTabBase::getLedFRIndConfigured, nullptr},
      {led_nmk_ind_configured, &BtnLedTabBase::getLedNMKIndConfigured, nullptr},
      {led_ctrl_poweronfr_aon, &BtnLedTabBase::getLedctrPowerOnFrAON, nullptr},
      {led_dimming, nullptr, &BtnLedTabBase::getLedDimming},
      {led_period_noconnect_ind, nullptr, &BtnLedTabBase::getPeriodNoConnectInd},
      {avlnmgr_uke_control, nullptr, &BtnLedTabBase::getAvlnMgrUkeControl},
      {button_control, nullptr, &BtnLedTabBase::getButtonControl},
      {button_options, nullptr, &BtnLedTabBase::getButtonOptions},
      {button_input_sel, nullptr, &BtnLedTabBase::getButtonInputSel},
      {button_stdby_trig_time_set, nullptr, &BtnLedTabBase::getButtonStdbyTrigTimeSet},
      {button_sc_trig_time_set, nullptr, &BtnLedTabBase::getButtonSCTrigTimeSet},
      {button_gen_encryp_key_fr_trig_time_set, nullptr, &BtnLedTabBase::getButtonGenEncrypKeyFRTrigTimeSet},
  };
  Values owned = {{led_gpio_map, 0xFFFFFFFFu}, {button_gpio_map, 0xFFFFFFFFu}, {board_options2, 1u << 2}};
  for (const Getter& g : getters) {
    uint32_t bits = 0;
    for (const auto& page : pages) {
      if (g.g32) {
        const uint32_t zeros = 0, ones = 0xFFFFFFFFu;
        bits |= ~((page.second->*g.g32)(zeros) ^ (page.second->*g.g32)(ones));
      } else {
        const uint16_t zeros = 0, ones = 0xFFFF;
        bits |= 0xFFFFu & ~((page.second->*g.g16)(zeros) ^ (page.second->*g.g16)(ones));
      }
    }
    owned[g.param] = bits;
  }
  return owned;
}

// The changed bits no page owns: a save may only clear them.
std::vector<Change> Unowned(const std::vector<Change>& changes, const Values& owned) {
  std::vector<Change> out;
  for (const Change& c : changes) {
    const auto o = owned.find(static_cast<t_param>(c.param));
    const uint32_t bits = c.bits & ~(o == owned.end() ? 0u : o->second);
    if (bits) out.push_back({c.param, bits});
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
    {
      testsupport::ModalBound bound("the Leds and Buttons window");
      Menu(viewFrame::ID_MENUITEM_LED);
    }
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
  std::vector<Change> OkWithoutEdits(const std::string& shot, Values* before = nullptr, Values* after = nullptr,
                                     Values* owned = nullptr,
                                     const std::function<void(ButtonWnds&)>& inspect = nullptr) {
    CustomParamContainer& box = frame->GetContainer();
    const Values was = Snapshot(box);
    const int modified = box.GetNumParamsModified();
    OpenAndRun([&](ButtonWnds& w) {
      EXPECT_TRUE(w.GetPagePanel(Tab::TAB_GENERAL)->IsEnabled());
      settingstest::KeepScreenshot(&w, shot);
      if (owned) *owned = OwnedBits(w.GetTabHelpers());
      if (inspect) inspect(w);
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
  bool ones;  // every register preset with all its bits set, else as the layout's fill leaves it
  bool overlap;  // OK asks about overlapping press times
  std::vector<Change> expected;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class LedWindowUnedited : public LedWindowRig, public ::testing::WithParamInterface<QuietCase> {
 protected:
  LedWindowUnedited() {
    if (GetParam().k7)
      k7Revision = GetParam().revision;
    else
      k3Revision = GetParam().revision;
  }
};

TEST_P(LedWindowUnedited, ChangesNothing) {
  const QuietCase& k = GetParam();
  const Mac& mac = k.k7 ? kK7 : kK3;
  const t_param_channel channel = k.k7 ? PARAM_CHANNEL_K7 : PARAM_CHANNEL_K3;
  if (k.hpav) Preset(mac, channel, k.revision, tonemapboss_tx_mode, k.hpav == 1 ? 0u : 1u);
  if (k.ones)
    for (t_param p : kRegisters)
      if (p != tonemapboss_tx_mode && Holds(channel, k.revision, p)) Preset(mac, channel, k.revision, p, 0xFFFFFFFFu);
  PresetAccepted(mac, channel, k.revision);
  boxes.answers.assign(4, wxID_YES);
  LogIn(mac);
  ASSERT_EQ(frame->GetContainer().GetFlashSVNRev(), k.revision);
  const Values stored = Flash(mac, channel, k.revision);
  Values before, after, owned;
  // The mode the revision reaches shows on the thresholds page: free-text thresholds on K3 images with
  // led_new_qty_threshold1, lists to 140 Mbps on the others and on K7 images whose led_qty_threshold2 is
  // 0, lists to 1000 or 1800 Mbps by the HPAV version otherwise.
  const auto mode = [&](ButtonWnds& w) {
    w.GetNotebook()->SetSelection(Tab::TAB_LINK_QTY_THRESHOLDS);
    auto* level1 = Control<DrawnComboBox>(w, B::ID_COMBOBOX1);
    ASSERT_NE(level1, nullptr);
    size_t items = 16;
    if (!k.k7 && Holds(channel, k.revision, led_new_qty_threshold1)) items = 0;
    if (k.k7 && Holds(channel, k.revision, led_qty_threshold2) && stored.at(led_qty_threshold2) != 0)
      items = stored.count(tonemapboss_tx_mode) && stored.at(tonemapboss_tx_mode) != 0 ? 182 : 102;
    EXPECT_EQ(level1->GetCount(), items);
    settingstest::KeepScreenshot(&w, std::string("ledbutton_ok_unedited_") + k.name + "_thresholds");
  };
  const std::vector<Change> changes =
      OkWithoutEdits(std::string("ledbutton_ok_unedited_") + k.name, &before, &after, &owned, mode);
  EXPECT_EQ(changes, k.expected) << "changed:\n"
                                 << Describe(changes, before, after) << "of which bits no page owns:\n"
                                 << Describe(Unowned(changes, owned), before, after);
  // A bit no page owns was set in the image: the save clears it, and never sets one.
  for (const Change& c : Unowned(changes, owned))
    EXPECT_EQ(after[static_cast<t_param>(c.param)] & c.bits, 0u) << "parameter " << c.param;
  // All ones also set press times that overlap: the question is answered Yes.
  const std::vector<std::string> asked =
      k.overlap ? std::vector<std::string>{"Button action times are overlapped. Do you want to continue?"}
                : std::vector<std::string>{};
  EXPECT_EQ(boxes.messages, asked) << Joined(boxes.messages);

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

// An unedited save changes nothing: a register the controls give as they did after the fill keeps its
// stored value, whatever the pages could not show (fields without an item, exclusive options stored
// together, codes without a label), and the bits no page sets stay as stored.
std::vector<QuietCase> QuietCases() {
  return {
      {"k3_32596", false, 32596, 0, false, false, {}},
      {"k3_33994", false, 33994, 0, false, false, {}},
      {"k7_9045", true, 9045, 0, false, false, {}},
      {"k7_10290_hpav1", true, 10290, 1, false, false, {}},
      {"k7_12538_hpav2", true, 12538, 2, false, false, {}},
      {"k7_11340", true, 11340, 0, false, false, {}},
      {"k7_12735_hpav1", true, 12735, 1, false, false, {}},
      {"k7_13389", true, 13389, 0, false, false, {}},
      {"k7_13631", true, 13631, 0, false, false, {}},
      {"k7_13875", true, 13875, 0, false, false, {}},
      {"k7_14017_hpav2", true, 14017, 2, false, false, {}},
      {"k3_32596_ones", false, 32596, 0, true, false, {}},
      {"k3_33994_ones", false, 33994, 0, true, false, {}},
      {"k7_9045_ones", true, 9045, 0, true, true, {}},
      {"k7_10290_hpav1_ones", true, 10290, 1, true, true, {}},
      {"k7_12538_hpav2_ones", true, 12538, 2, true, true, {}},
      {"k7_11340_ones", true, 11340, 0, true, true, {}},
      {"k7_12735_hpav1_ones", true, 12735, 1, true, true, {}},
      {"k7_13389_ones", true, 13389, 0, true, true, {}},
      {"k7_13631_ones", true, 13631, 0, true, true, {}},
      {"k7_13875_ones", true, 13875, 0, true, true, {}},
      {"k7_14017_hpav2_ones", true, 14017, 2, true, true, {}},
  };
}

// ---------------------------------------------------------------------------------------------------
// Edits on every page, saved and shown again.

// One edit: a check box flipped or a choice moved to its next item, on a page, through the control's
// own event; what the control showed afterwards is what the reopened window must show.
struct Edit {
  Tab::tE_Tab page;
  const long* id;
};

struct Edited {
  std::string shown;  // "1"/"0" for a check box, the item's text for a choice
};

std::string Shown(wxWindow* control) {
  if (auto* box = dynamic_cast<wxCheckBox*>(control)) return box->GetValue() ? "1" : "0";
  if (auto* choice = dynamic_cast<wxChoice*>(control)) return choice->GetStringSelection().ToStdString();
  if (auto* combo = dynamic_cast<wxComboBox*>(control)) return combo->GetValue().ToStdString();
  return "?";
}

// Applies the edits page by page, each page shown first as a user reaches it (its tab chosen), and
// keeps a picture of every edited page. What each control shows afterwards.
std::vector<std::string> ApplyEdits(ButtonWnds& w, const std::vector<Edit>& edits, const std::string& shot) {
  std::vector<std::string> shown;
  for (size_t i = 0; i < edits.size(); ++i) {
    const Edit& e = edits[i];
    if (w.GetNotebook()->GetSelection() != e.page) w.GetNotebook()->SetSelection(e.page);
    wxWindow* control = w.FindPageControl(*e.id);
    EXPECT_NE(control, nullptr) << "edit " << i;
    if (!control) {
      shown.push_back("?");
      continue;
    }
    EXPECT_TRUE(control->IsEnabled()) << "edit " << i << " on page " << e.page;
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
      windowtest::Toggle(box);
    } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
      EXPECT_GT(choice->GetCount(), 1u) << "edit " << i;
      windowtest::Choose(choice, choice->GetSelection() < 0 ? 0 : (choice->GetSelection() + 1) % int(choice->GetCount()));
    }
    shown.push_back(Shown(control));
    if (i + 1 == edits.size() || edits[i + 1].page != e.page)
      settingstest::KeepScreenshot(&w, shot + "_page" + std::to_string(e.page));
  }
  return shown;
}

void ExpectShown(ButtonWnds& w, const std::vector<Edit>& edits, const std::vector<std::string>& shown) {
  for (size_t i = 0; i < edits.size() && i < shown.size(); ++i) {
    wxWindow* control = w.FindPageControl(*edits[i].id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(Shown(control), shown[i]) << "edit " << i << " on page " << edits[i].page;
  }
}

struct EditCase {
  const char* name;
  bool k7;
  uint32_t revision;
  std::vector<Edit> edits;
  std::vector<Change> expected;  // the bits the edits changed in the adapter's flash
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class LedWindowEdited : public LedWindowRig, public ::testing::WithParamInterface<EditCase> {
 protected:
  LedWindowEdited() {
    if (GetParam().k7)
      k7Revision = GetParam().revision;
    else
      k3Revision = GetParam().revision;
  }
};

TEST_P(LedWindowEdited, EveryPageSavedToTheAdapterReadBackAndShownAgain) {
  const EditCase& k = GetParam();
  const Mac& mac = k.k7 ? kK7 : kK3;
  const t_param_channel channel = k.k7 ? PARAM_CHANNEL_K7 : PARAM_CHANNEL_K3;
  PresetAccepted(mac, channel, k.revision);
  for (t_param map : {led_gpio_map, button_gpio_map})
    if (Holds(channel, k.revision, map)) Preset(mac, channel, k.revision, map, 0);
  boxes.answers.assign(4, wxID_YES);
  LogIn(mac);
  // What a save rewrites anyway is saved first, so that the flash shows the edits alone afterwards.
  OkWithoutEdits(std::string("ledbutton_edited_") + k.name + "_before");
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  const Values baseline = Flash(mac, channel, k.revision);
  boxes.messages.clear();

  std::vector<std::string> shown;
  OpenAndRun([&](ButtonWnds& w) {
    shown = ApplyEdits(w, k.edits, std::string("ledbutton_edited_") + k.name);
    windowtest::Press(&w, B::ID_BUTTON_OK);
    EXPECT_FALSE(w.IsModal()) << "OK did not close the window";
  });
  EXPECT_EQ(boxes.messages, std::vector<std::string>{}) << Joined(boxes.messages);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  const Values flashed = Flash(mac, channel, k.revision);
  EXPECT_EQ(Diff(baseline, flashed), k.expected) << "flash changed:\n" << Describe(Diff(baseline, flashed), baseline, flashed);

  // Read back from the adapter: the window shows the edits again.
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(mac));
  OpenAndRun([&](ButtonWnds& w) {
    ExpectShown(w, k.edits, shown);
    w.GetNotebook()->SetSelection(k.edits.back().page);
    settingstest::KeepScreenshot(&w, std::string("ledbutton_edited_") + k.name + "_reopened");
    windowtest::Press(&w, B::ID_BUTTON_CANCEL);
  });
}

std::vector<EditCase> EditCases();

INSTANTIATE_TEST_SUITE_P(Revisions, LedWindowEdited, ::testing::ValuesIn(EditCases()),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The edits of every page both families share.
std::vector<Edit> CommonEdits() {
  return {
      {Tab::TAB_GENERAL, &B::ID_CHECKBOX11},         {Tab::TAB_GENERAL, &B::ID_CHECKBOX13},
      {Tab::TAB_STANDBY_LED, &B::ID_CHOICE21},       {Tab::TAB_STANDBY_BUTTON, &B::ID_CHOICE1},
      {Tab::TAB_FACTORY_RESET, &B::ID_CHOICE26},      {Tab::TAB_SC_BUTTON, &B::ID_CHOICE15},
      {Tab::TAB_SC_LED, &B::ID_CHECKBOX12},          {Tab::TAB_GEN_NEW_NMK, &B::ID_CHECKBOX7},
      {Tab::TAB_LINK_QTY, &B::ID_CHECKBOX14},        {Tab::TAB_LINK_QTY_THRESHOLDS, &B::ID_CHOICE52},
      {Tab::TAB_SPECIAL_OPTIONS, &B::ID_CHECKBOX25},
  };
}

std::vector<Edit> K7Edits() {
  std::vector<Edit> edits = {{Tab::TAB_GPIO_MAPPING, &B::ID_CHOICE_LED1_LINKTOGPIO}};
  for (const Edit& e : CommonEdits()) edits.push_back(e);
  return edits;
}

// The flash changes in the edited bits alone: a field the edited page shares a register with keeps its
// stored value while its control shows it as stored.
std::vector<EditCase> EditCases() {
  return {
      {"k3_33994_edited", false, 33994, CommonEdits(), {
           {110, 0x00008000},  // 0x0000035D -> 0x0000835D
           {111, 0x00001A42},  // 0x00000364 -> 0x00001926
           {112, 0x00010000},  // 0x0000036B -> 0x0001036B
           {113, 0x00000600},  // 0x00000372 -> 0x00000572
           {115, 0x00000008},  // 0x00000380 -> 0x00000388
           {121, 0x00000009},  // 0x000001DC -> 0x000001D5
       }},
      {"k7_12538_edited", true, 12538, K7Edits(), {
           {110, 0x00008000},  // 0x000001B2 -> 0x000081B2
           {111, 0x00001A42},  // 0x000001B9 -> 0x00001BFB
           {112, 0x00010000},  // 0x000001C0 -> 0x000101C0
           {113, 0x00000200},  // 0x000001C7 -> 0x000003C7
           {115, 0x00000008},  // 0x000001D5 -> 0x000001DD
           {121, 0x00000009},  // 0x000000D2 -> 0x000000DB
           {250, 0x00000001},  // 0x00000000 -> 0x00000001
       }},
      {"k7_14017_edited", true, 14017, K7Edits(), {
           {110, 0x00008000},  // 0x000001B2 -> 0x000081B2
           {111, 0x00001A42},  // 0x000001B9 -> 0x00001BFB
           {112, 0x00010000},  // 0x000001C0 -> 0x000101C0
           {113, 0x00000200},  // 0x000001C7 -> 0x000003C7
           {115, 0x00000008},  // 0x000001D5 -> 0x000001DD
           {121, 0x00000009},  // 0x000000D2 -> 0x000000DB
           {250, 0x00000001},  // 0x00000000 -> 0x00000001
       }},
  };
}

// ---------------------------------------------------------------------------------------------------
// OK without edits on image files: K3 and K7 images of several revisions and the K4 container's two
// blocks (K3 helpers). The file's pattern sets many bits of every register.

struct FileCase {
  const char* name;
  t_flash_type kind;
  uint32_t revision;
  bool overlap;
  std::vector<Change> expected;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class LedWindowFileUnedited : public LedWindowRig, public ::testing::WithParamInterface<FileCase> {};

TEST_P(LedWindowFileUnedited, ChangesNothing) {
  const FileCase& k = GetParam();
  const std::string in = dir.file(std::string(k.name) + "_in.bin"), out = dir.file(std::string(k.name) + "_out.bin");
  customtest::WriteBytes(in, customtest::WithErasedRuleBlocks(settingstest::ImageBytes(k.kind, k.revision), k.kind, k.revision));
  if (k.kind == FLASH_TYPE_K4_PARAMCONFIG_A || k.kind == FLASH_TYPE_K4_PARAMCONFIG_B) customtest::ReadRuleBlocksAsEmpty();
  ASSERT_TRUE(frame->LoadFromParamconfig(settingstest::Utf8(in)));
  CustomParamContainer& box = frame->GetContainer();
  ASSERT_EQ(box.GetFlashSVNRev(), k.revision);
  // The pattern of the file maps LEDs and buttons onto shared GPIOs and gives toggling times the pages
  // refuse: every LED and button "DISABLED", the times 500 ms on and 300 ms off.
  for (t_param map : {led_gpio_map, button_gpio_map})
    if (box.IsParamSupportedInTheFlash(map)) { ASSERT_TRUE(box.SetParamValue(map, 0u)); }
  for (t_param p : {led_ctrl_power_aon, led_ctrl_stdby_aon, led_ctrl_poweronpairing_aon})
    if (box.IsParamSupportedInTheFlash(p)) { ASSERT_TRUE(box.SetParamValue(p, 0x00030005u)); }
  boxes.answers.assign(4, wxID_YES);
  Values before, after, owned;
  const std::vector<Change> changes =
      OkWithoutEdits(std::string("ledbutton_ok_unedited_") + k.name, &before, &after, &owned);
  EXPECT_EQ(changes, k.expected) << "changed:\n"
                                 << Describe(changes, before, after) << "of which bits no page owns:\n"
                                 << Describe(Unowned(changes, owned), before, after);
  // A bit no page owns was set in the image: the save clears it, and never sets one.
  for (const Change& c : Unowned(changes, owned))
    EXPECT_EQ(after[static_cast<t_param>(c.param)] & c.bits, 0u) << "parameter " << c.param;
  const std::vector<std::string> asked =
      k.overlap ? std::vector<std::string>{"Button action times are overlapped. Do you want to continue?"}
                : std::vector<std::string>{};
  EXPECT_EQ(boxes.messages, asked) << Joined(boxes.messages);

  // The file saved and read back holds the same.
  ASSERT_TRUE(frame->SaveToParamconfig(settingstest::Utf8(out)));
  CustomParamContainer back;
  ButtonsHelper leds;
  leds.SetCustomParamContainer(&back);
  ASSERT_TRUE(leds.LoadFromBin(out));
  after.erase(tonemapboss_tx_mode);  // the capabilities window's parameter, not the helper's
  EXPECT_EQ(Snapshot(back), after);
}

// Edits on every page of a K3 and a K7 image file: saved to a file, the file loaded again, the window
// shows the edits; the file holds exactly the edited bits beside what an unedited save wrote.
struct FileEditCase {
  const char* name;
  t_flash_type kind;
  uint32_t revision;
  std::vector<Edit> edits;
  std::vector<Change> expected;
};

void PrintTo(const FileEditCase& c, std::ostream* os) { *os << c.name; }

class LedWindowFileEdited : public LedWindowRig, public ::testing::WithParamInterface<FileEditCase> {};

TEST_P(LedWindowFileEdited, EveryPageSavedToAFileReadBackAndShownAgain) {
  const FileEditCase& k = GetParam();
  const std::string in = dir.file(std::string(k.name) + "_in.bin"), base = dir.file(std::string(k.name) + "_base.bin"),
                    out = dir.file(std::string(k.name) + "_out.bin");
  customtest::WriteBytes(in, customtest::WithErasedRuleBlocks(settingstest::ImageBytes(k.kind, k.revision), k.kind, k.revision));
  ASSERT_TRUE(frame->LoadFromParamconfig(settingstest::Utf8(in)));
  CustomParamContainer& box = frame->GetContainer();
  for (t_param map : {led_gpio_map, button_gpio_map})
    if (box.IsParamSupportedInTheFlash(map)) { ASSERT_TRUE(box.SetParamValue(map, 0u)); }
  for (t_param p : {led_ctrl_power_aon, led_ctrl_stdby_aon, led_ctrl_poweronpairing_aon})
    if (box.IsParamSupportedInTheFlash(p)) { ASSERT_TRUE(box.SetParamValue(p, 0x00030005u)); }
  boxes.answers.assign(8, wxID_YES);
  // What an unedited save rewrites goes into the file first.
  OkWithoutEdits(std::string("ledbutton_file_edited_") + k.name + "_before");
  ASSERT_TRUE(frame->SaveToParamconfig(settingstest::Utf8(base)));
  ASSERT_TRUE(frame->LoadFromParamconfig(settingstest::Utf8(base)));
  const Values baseline = Snapshot(frame->GetContainer());

  std::vector<std::string> shown;
  OpenAndRun([&](ButtonWnds& w) {
    shown = ApplyEdits(w, k.edits, std::string("ledbutton_file_edited_") + k.name);
    windowtest::Press(&w, B::ID_BUTTON_OK);
    EXPECT_FALSE(w.IsModal()) << "OK did not close the window";
  });
  ASSERT_TRUE(frame->SaveToParamconfig(settingstest::Utf8(out)));
  ASSERT_TRUE(frame->LoadFromParamconfig(settingstest::Utf8(out)));
  const Values reread = Snapshot(frame->GetContainer());
  EXPECT_EQ(Diff(baseline, reread), k.expected) << "file changed:\n" << Describe(Diff(baseline, reread), baseline, reread);
  OpenAndRun([&](ButtonWnds& w) {
    ExpectShown(w, k.edits, shown);
    w.GetNotebook()->SetSelection(k.edits.front().page);
    settingstest::KeepScreenshot(&w, std::string("ledbutton_file_edited_") + k.name + "_reopened");
    windowtest::Press(&w, B::ID_BUTTON_CANCEL);
  });
}

std::vector<FileEditCase> FileEditCases();

INSTANTIATE_TEST_SUITE_P(Images, LedWindowFileEdited, ::testing::ValuesIn(FileEditCases()),
                         [](const ::testing::TestParamInfo<FileEditCase>& info) { return std::string(info.param.name); });

// The images store "all LEDs on" with "all LEDs off" (110 bits 21 and 22) and, on K3, the not-established
// with the established indication (111 bits 17 and 12): the General page's edits write its share of those
// registers, which keeps the one option of each pair the page shows.
std::vector<FileEditCase> FileEditCases() {
  return {
      {"k3_file_33994_edited", FLASH_TYPE_K3_PARAMCONFIG, 33994, CommonEdits(), {
           {110, 0x00208000},  // 0x676E757C -> 0x674EF57C
           {111, 0x00021A42},  // 0x838A9198 -> 0x83888BDA
           {112, 0x0F010000},  // 0x9FA6ADB4 -> 0x90A7ADB4
           {113, 0x00000200},  // 0xBBC2C9D0 -> 0xBBC2CBD0
           {115, 0x00000118},  // 0xF3FA0108 -> 0xF3FA0010
           {121, 0x00000009},  // 0x00001B22 -> 0x00001B2B
           {122, 0x00000001},  // 0x0000C6CD -> 0x0000C6CC
       }},
      {"k7_file_12538_edited", FLASH_TYPE_K7_PARAMCONFIG, 12538, K7Edits(), {
           {110, 0x00208000},  // 0xECE5DED7 -> 0xECC55ED7
           {111, 0x00001A42},  // 0x0801FAF3 -> 0x0801E0B1
           {112, 0x00030000},  // 0x241D160F -> 0x241E160F
           {113, 0x00000200},  // 0x4039322B -> 0x4039302B
           {115, 0x00000048},  // 0x5C554E47 -> 0x5C554E0F
           {121, 0x00000009},  // 0x0000C2BB -> 0x0000C2B2
           {250, 0x00000001},  // 0x00000000 -> 0x00000001
       }},
      {"k7_file_14017_edited", FLASH_TYPE_K7_PARAMCONFIG, 14017, K7Edits(), {
           {110, 0x00208000},  // 0xECE5DED7 -> 0xECC55ED7
           {111, 0x00001A42},  // 0x0801FAF3 -> 0x0801E0B1
           {112, 0x00030000},  // 0x241D160F -> 0x241E160F
           {113, 0x00000200},  // 0x4039322B -> 0x4039302B
           {115, 0x00000048},  // 0x5C554E47 -> 0x5C554E0F
           {121, 0x00000009},  // 0x0000C2BB -> 0x0000C2B2
           {250, 0x00000001},  // 0x00000000 -> 0x00000001
       }},
  };
}

std::vector<FileCase> FileCases();

INSTANTIATE_TEST_SUITE_P(Images, LedWindowFileUnedited, ::testing::ValuesIn(FileCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

std::vector<FileCase> FileCases() {
  return {
      {"k3_file_33994", FLASH_TYPE_K3_PARAMCONFIG, 33994, false, {}},
      {"k3_file_33246", FLASH_TYPE_K3_PARAMCONFIG, 33246, false, {}},
      {"k7_file_12538", FLASH_TYPE_K7_PARAMCONFIG, 12538, true, {}},
      {"k7_file_9045", FLASH_TYPE_K7_PARAMCONFIG, 9045, false, {}},
      {"k7_file_14017", FLASH_TYPE_K7_PARAMCONFIG, 14017, true, {}},
      {"k4_file_block_a", FLASH_TYPE_K4_PARAMCONFIG_A, settingstest::kK4Rev, false, {}},
      {"k4_file_block_b", FLASH_TYPE_K4_PARAMCONFIG_B, settingstest::kK4Rev, false, {}},
  };
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
