// The main frame's window launchers, driven as the program drives them: the command a click on the
// menu item sends goes to the frame (the item is there and enabled, or the identifier is bound without
// an item), against simulated K7 and K3 adapters in a private network namespace through the running
// engine. Each parameter window opens over the frame's helper of its kind, with its initial controls
// before anything is loaded and with the loaded image's values after a load from an adapter of its
// family (the image is in the controls before the user sees the window), and is gone when the command
// returns. The plain launchers open their windows (the Bridge Table centred on the frame, showing its
// every row); "View Measure..." shows the frame's own viewer for a K3 measurement and the dialog's
// viewer for a K7 one. Every window's picture is kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AMAPK7Wnd.h"
#include "AMAPWnd.h"
#include "BridgeTable.h"
#include "ButtonWnds.h"
#include "CHMViewMeas.h"
#include "CHMViewMeasSelect.h"
#include "CapsModesWnd.h"
#include "DSLInterferenceWnd.h"
#include "DynamicNotchesWnd.h"
#include "EthernetSettings.h"
#include "ExtPhyLedWnd.h"
#include "HardwareSettingsWnd.h"
#include "IGMPWnd.h"
#include "NetIsolationWnd.h"
#include "PersistenceMode.h"
#include "PowerSavingWnd.h"
#include "QosCustomWnd.h"
#include "ReadMemBlocksWnd.h"
#include "SnifferWnd.h"
#include "TR069CFGWnd.h"
#include "TR069MasterCFGWnd.h"
#include "TestHWWnd.h"
#include "TrafficGenWnd.h"
#include "UserManufacIDWnd.h"
#include "UserSettingsWnd.h"
#include "WeakSisterWnd.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"
#include "wxPlotCtrlFrameBase.h"
#include "support/wx_wait.h"

namespace enginetest {
namespace {

using settingstest::Click;
using settingstest::KeepScreenshot;

// What the user sees of a window's controls: each control's kind, state and shown value, in the
// order of the window tree.
void Fingerprint(wxWindow* window, std::vector<std::string>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    std::string value;
    if (auto* text = dynamic_cast<wxTextCtrl*>(child))
      value = "text " + text->GetValue().ToStdString();
    else if (auto* check = dynamic_cast<wxCheckBox*>(child))
      value = "check " + std::to_string(check->Get3StateValue());
    else if (auto* radio = dynamic_cast<wxRadioButton*>(child))
      value = "radio " + std::to_string(radio->GetValue());
    else if (auto* combo = dynamic_cast<wxComboBox*>(child))
      value = "combo " + std::to_string(combo->GetSelection()) + " " + combo->GetValue().ToStdString();
    else if (auto* choice = dynamic_cast<wxChoice*>(child))
      value = "choice " + std::to_string(choice->GetSelection());
    else if (auto* box = dynamic_cast<wxRadioBox*>(child))
      value = "radiobox " + std::to_string(box->GetSelection());
    else if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
      value = "spin " + std::to_string(spin->GetValue());
    else if (auto* slider = dynamic_cast<wxSlider*>(child))
      value = "slider " + std::to_string(slider->GetValue());
    else if (auto* list = dynamic_cast<wxListBox*>(child))
      value = "list " + std::to_string(list->GetCount()) + " " + std::to_string(list->GetSelection());
    else if (auto* label = dynamic_cast<wxStaticText*>(child))
      value = "label " + label->GetLabel().ToStdString();
    else if (auto* grid = dynamic_cast<wxGrid*>(child)) {
      value = "grid " + std::to_string(grid->GetNumberRows()) + "x" + std::to_string(grid->GetNumberCols());
      for (int r = 0; r < grid->GetNumberRows(); ++r)
        for (int c = 0; c < grid->GetNumberCols(); ++c) value += "|" + grid->GetCellValue(r, c).ToStdString();
    }
    if (!value.empty()) out.push_back(value + (child->IsThisEnabled() ? " on" : " off"));
    Fingerprint(child, out);
  }
}

std::vector<std::string> Fingerprint(wxWindow* window) {
  std::vector<std::string> out;
  Fingerprint(window, out);
  return out;
}

template <typename T>
IMyCustomHelper* HelperOf(viewFrame* frame) {
  for (IMyCustomHelper* h : frame->GetHelpers())
    if (dynamic_cast<T*>(h)) return h;
  return nullptr;
}

template <typename T>
bool IsA(wxWindow* w) {
  return dynamic_cast<T*>(w) != nullptr;
}

// One parameter-window launcher: its identifier, the window and the helper it must get, the adapter
// whose parameters the window edits, whether that adapter's image puts values into the controls that
// differ from the initial ones (so the test sees the image arrive), and what else the window shows
// once that image is loaded.
struct Launcher {
  long id;
  const char* name;
  bool (*isWindow)(wxWindow*);
  IMyCustomHelper* (*helper)(viewFrame*);
  bool k3;
  bool imageShows;
  void (*whenLoaded)(wxWindow*) = nullptr;
};

// Parameter 216 is held by K3 images only: there the two pin choices are the user's to change.
void Tr069MasterChoicesEnabled(wxWindow* window) {
  auto* master = dynamic_cast<TR069MasterCFGWnd*>(window);
  ASSERT_NE(master, nullptr);
  EXPECT_TRUE(master->GetPowerChoice()->IsEnabled());
  EXPECT_TRUE(master->GetResetChoice()->IsEnabled());
}

// Made at run time: the frame's identifiers are given out while the program starts.
std::vector<Launcher> Launchers() {
  return {
    {viewFrame::ID_MENUITEM_AMAPK7, "amap_k7", IsA<AMAPK7Wnd>, HelperOf<AMAPHelperK7>, false, true},
    {viewFrame::ID_MENUITEM_AMAPK3, "amap_k3", IsA<AMAPWnd>, HelperOf<AMAPHelperK3>, true, true},
    {viewFrame::ID_MENUITEM_DYN_NOTCH, "dynamic_notches", IsA<DynamicNotchesWnd>, HelperOf<DynamicNotchesHelper>, true,
     true},
    {viewFrame::ID_MENUITEM_USERMANID, "user_manufac_id", IsA<UserManufacIDWnd>, HelperOf<UserManufacIDHelper>, false,
     true},
    {viewFrame::ID_MENUITEM_USERSETTINGS, "user_settings", IsA<UserSettingsWnd>, HelperOf<UserSettingsHelper>, false,
     true},
    // The simulated K7 adapter's LED registers hold what the window shows when nothing is loaded.
    {viewFrame::ID_MENUITEM_LED, "leds_buttons", IsA<ButtonWnds>, HelperOf<ButtonsHelper>, false, false},
    {viewFrame::ID_MENUITEM_LED_PHY_EXT, "ext_phy_led", IsA<ExtPhyLedWnd>, HelperOf<ExtPhyLedHelper>, false, true},
    {viewFrame::ID_MENUITEM_CAPS_MODES, "caps_modes", IsA<CapsModesWnd>, HelperOf<CapsModesHelper>, false, true},
    {viewFrame::ID_MENUITEM_HARDWARESETTINGS, "hardware_settings", IsA<HardwareSettingsWnd>,
     HelperOf<HardwareSettingsHelper>, false, true},
    {viewFrame::ID_MENUITEM_FLOWCTRL, "ethernet_settings", IsA<EthernetSettings>, HelperOf<EthernetSettingsHelper>,
     false, true},
    {viewFrame::ID_MENUITEM_IDLEMODE, "power_saving", IsA<PowerSavingWnd>, HelperOf<PowerSavingHelper>, false, true},
    {viewFrame::ID_MENUITEM_NNMv2, "net_isolation", IsA<NetIsolationWnd>, HelperOf<NetIsolationHelper>, false, true},
    {viewFrame::ID_MENUITEM_WEAK_SISTER, "weak_sister", IsA<WeakSisterWnd>, HelperOf<WeakSisterHelper>, false, true},
    {viewFrame::ID_MENUITEM_IGMP, "igmp", IsA<IGMPWnd>, HelperOf<IGMPHelper>, false, true},
    {viewFrame::ID_MENUITEM_QOSCUSTOM, "qos", IsA<QosCustomWnd>, HelperOf<QoSCustomHelper>, false, true},
    {viewFrame::ID_MENUITEM_TR69_MASTER, "tr069_master", IsA<TR069MasterCFGWnd>, HelperOf<TR069MasterCFGHelper>, true,
     true, Tr069MasterChoicesEnabled},
  };
}

class FrameLaunchersNet : public ViewFrameCustomNet {
 protected:
  // The modal top-level window the frame opened, if any.
  static wxWindow* OpenModal(bool (*isWindow)(wxWindow*)) {
    for (wxWindow* w : wxTopLevelWindows)
      if (isWindow(w))
        if (auto* modal = dynamic_cast<wxModalWindow*>(w); modal && modal->IsModal()) return w;
    return nullptr;
  }
  static size_t Count(bool (*isWindow)(wxWindow*)) {
    size_t n = 0;
    for (wxWindow* w : wxTopLevelWindows) n += isWindow(w);
    return n;
  }
  // Sends the identifier to the frame and runs `step` inside the window's modal loop; the window is
  // closed afterwards if the step left it open. False when the window never opened.
  bool OpenAndRun(long id, bool (*isWindow)(wxWindow*), const std::function<void(wxWindow*)>& step) {
    auto ran = std::make_shared<bool>(false);
    auto returned = std::make_shared<bool>(false);
    frame->CallAfter([this, ran, returned, isWindow, step] {
      if (*returned) return;  // the command came back without a window
      wxWindow* window = nullptr;
      if (!WaitFor([&] { return (window = OpenModal(isWindow)) != nullptr; }, 60s)) return;
      *ran = true;
      step(window);
      if (auto* modal = dynamic_cast<wxModalWindow*>(window); modal && modal->IsModal()) window->Close(false);
    });
    {
      testsupport::ModalBound bound("the window of command " + std::to_string(id));
      Menu(id);
    }
    *returned = true;
    return *ran;
  }
  // The item's command may be sent: the item sits in the menu and the rules left it enabled.
  void ExpectEnabled(wxMenu* menu, long id) {
    ASSERT_NE(menu, nullptr);
    wxMenuItem* item = menu->FindItem(static_cast<int>(id));
    ASSERT_NE(item, nullptr) << id;
    EXPECT_TRUE(item->IsEnabled()) << id;
  }
  void LoadFrom(const Mac& mac) {
    if (Selected() != Text(mac)) {
      ASSERT_EQ(login->ConnectToDevice(Text(mac)), 1);
      ASSERT_TRUE(WaitFor([&] { return Selected() == Text(mac); }, 15s));
    }
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(mac));
    ASSERT_TRUE(frame->GetContainer().IsFlashSVNRevisionSupported());
  }
  // Opens the window through the frame and checks what every launch must give; the controls as the
  // user first saw them.
  std::vector<std::string> Launch(const Launcher& l, const std::string& shot, bool loaded = false) {
    ExpectEnabled(frame->GetCustomisationMenu(), l.id);
    IMyCustomHelper* helper = l.helper(frame);
    EXPECT_NE(helper, nullptr);
    if (!helper) return {};
    const size_t before = Count(l.isWindow);
    const int modified = frame->GetContainer().GetNumParamsModified();
    std::vector<std::string> shown;
    const bool opened = OpenAndRun(l.id, l.isWindow, [&](wxWindow* window) {
      shown = Fingerprint(window);
      EXPECT_EQ(window->GetParent(), frame);
      // Bound to the frame's helper of its kind.
      EXPECT_EQ(helper->GetWnd(), dynamic_cast<CustomWndImpl*>(window));
      // The image was put in before the window showed: filling it again changes nothing.
      helper->UpdateView();
      EXPECT_EQ(Fingerprint(window), shown) << "the window showed before it was filled";
      if (loaded && l.whenLoaded) l.whenLoaded(window);
      KeepScreenshot(window, "frame_launcher_" + shot);
      Click(dynamic_cast<CustomWndFrame*>(window)->GetCancelButton());
    });
    EXPECT_TRUE(opened) << "the window never opened";
    // Destroyed on return, and the helper names no window any more.
    EXPECT_EQ(Count(l.isWindow), before);
    EXPECT_EQ(helper->GetWnd(), nullptr);
    EXPECT_EQ(frame->GetContainer().GetNumParamsModified(), modified);
    return shown;
  }
  Boxes boxes;
};

TEST_F(FrameLaunchersNet, EachParameterWindowOpensOnItsHelperWithInitialControlsThenWithTheImage) {
  ASSERT_FALSE(frame->GetContainer().IsInit());
  const std::vector<Launcher> launchers = Launchers();
  std::vector<std::vector<std::string>> initial;
  for (const Launcher& l : launchers) {
    SCOPED_TRACE(l.name);
    initial.push_back(Launch(l, std::string(l.name) + "_initial"));
    ASSERT_FALSE(initial.back().empty()) << "no controls seen";
    EXPECT_FALSE(frame->GetContainer().IsInit());
  }
  // Opened again: the initial controls each time.
  for (size_t i = 0; i < launchers.size(); ++i) {
    SCOPED_TRACE(launchers[i].name);
    EXPECT_EQ(Launch(launchers[i], std::string(launchers[i].name) + "_initial_again"), initial[i]);
  }
  for (bool k3 : {false, true}) {
    LoadFrom(k3 ? kK3 : kK7);
    for (size_t i = 0; i < launchers.size(); ++i) {
      const Launcher& l = launchers[i];
      if (l.k3 != k3) continue;
      SCOPED_TRACE(l.name);
      const std::vector<std::string> loaded = Launch(l, std::string(l.name) + (k3 ? "_k3" : "_k7"), true);
      if (l.imageShows) { EXPECT_NE(loaded, initial[i]) << "the image never reached the controls"; }
    }
  }
}

// What of the Bridge Table the user cannot see: its column label, or a row outside the grid's cells or
// the window's client area ("" when all of it shows).
std::string HiddenOfBridgeTable(const BridgeTable* table) {
  const wxGrid* grid = table->Grid();
  const wxRect client(table->ClientToScreen(wxPoint(0, 0)), table->GetClientSize());
  const wxRect label = grid->GetGridColLabelWindow()->GetScreenRect();
  if (label.IsEmpty() || !client.Contains(label)) return "the column label";
  const wxWindow* cells = grid->GetGridWindow();
  const wxRect shown = wxRect(cells->ClientToScreen(wxPoint(0, 0)), cells->GetClientSize()).Intersect(client);
  for (int row = 0; row < grid->GetNumberRows(); ++row) {
    wxRect cell = grid->CellToRect(row, 0);
    cell.SetPosition(cells->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition())));
    if (!shown.Contains(cell)) return "row " + std::to_string(row) + " of " + std::to_string(grid->GetNumberRows());
  }
  return "";
}

// The sniffer dialog's preselected action: 0 register, 1 unregister.
int SnifferAction(wxWindow* window) {
  auto* box = dynamic_cast<wxRadioBox*>(window->FindWindow(static_cast<long>(SnifferWnd::ID_RADIOBOX_ACTION)));
  return box ? box->GetSelection() : -1;
}

TEST_F(FrameLaunchersNet, PlainLaunchersOpenTheirWindows) {
  struct Plain {
    long id;
    const char* name;
    bool (*isWindow)(wxWindow*);
    wxMenu* menu;  // null: bound without an item
    std::function<void(wxWindow*)> check;  // what the window got from the launcher
  };
  const Plain plain[] = {
      // Opened centred on the frame with its column and every row in sight; rows learnt later grow it.
      {viewFrame::ID_MENUITEM_BRG_TABLE, "bridge_table", IsA<BridgeTable>, frame->GetToolsMenu(),
       [this](wxWindow* w) {
         auto* table = static_cast<BridgeTable*>(w);
         EXPECT_GT(table->Grid()->GetNumberRows(), 0) << "no bridged address listed";
         const wxPoint centre = table->GetScreenRect().GetPosition() + table->GetSize() / 2;
         const wxPoint frameCentre = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
         EXPECT_LE(std::abs(centre.x - frameCentre.x), 2) << "not centred on the frame";
         EXPECT_LE(std::abs(centre.y - frameCentre.y), 2) << "not centred on the frame";
         EXPECT_TRUE(WaitFor([&] { return HiddenOfBridgeTable(table).empty(); }, 10s))
             << "waited for every row to show; hidden: " << HiddenOfBridgeTable(table);
         std::vector<Mac> learnt;
         for (uint8_t i = 1; i <= 12; ++i) learnt.push_back({0x02, 0xBB, 0, 0, 0, i});
         segments_[0]->network->SetBridged(learnt);
         wxTimerEvent tick(table->RefreshTimer());
         table->GetEventHandler()->ProcessEvent(tick);
         EXPECT_EQ(table->Grid()->GetNumberRows(), 12);
         EXPECT_TRUE(WaitFor([&] { return HiddenOfBridgeTable(table).empty(); }, 10s))
             << "waited for the learnt rows to show; hidden: " << HiddenOfBridgeTable(table);
       }},
      {viewFrame::ID_MENUITEM_AUTHMODE, "authentication_mode", IsA<PersistenceMode>, nullptr, nullptr},
      // The selected tree item, the authenticated adapter: the window accepts it and reads from it.
      {viewFrame::ID_MENUITEM_READMEMBLOCKS, "read_memory_blocks", IsA<ReadMemBlocksWnd>, frame->GetDiagnosticsMenu(),
       nullptr},
      {viewFrame::ID_MENUITEM_TESTHW, "test_hw", IsA<TestHWWnd>, frame->GetDiagnosticsMenu(),
       [](wxWindow* w) { EXPECT_TRUE(static_cast<TestHWWnd*>(w)->PollRunningForTesting()) << "item not taken"; }},
      {viewFrame::ID_MENUITEM_TOOLS_SNIFFER_ENABLE, "sniffer_enable", IsA<SnifferWnd>, frame->GetToolsMenu(),
       [](wxWindow* w) { EXPECT_EQ(SnifferAction(w), 0); }},
      {viewFrame::ID_MENUITEM_TOOLS_SNIFFER_DISABLE, "sniffer_disable", IsA<SnifferWnd>, frame->GetToolsMenu(),
       [](wxWindow* w) { EXPECT_EQ(SnifferAction(w), 1); }},
      {viewFrame::ID_MENUITEM_TOOLS_DSL_INTERFERENCE, "dsl_interference", IsA<DSLInterferenceWnd>,
       frame->GetToolsMenu(), nullptr},
      {viewFrame::ID_MENUITEM_TRAFFIC_GEN, "traffic_generator", IsA<TrafficGenWnd>, frame->GetToolsMenu(), nullptr},
      {viewFrame::ID_MENUITEM_TR69, "tr069_remote_management", IsA<TR069CFGWnd>, nullptr, nullptr},
  };
  const wxMenu* offTheBar[] = {frame->GetDiagnosticsMenu(), frame->GetToolsMenu(), frame->GetCustomisationMenu()};
  for (const Plain& p : plain) {
    SCOPED_TRACE(p.name);
    if (p.menu) {
      ExpectEnabled(p.menu, p.id);
      for (size_t i = 0; i < frame->GetMenuBar()->GetMenuCount(); ++i)
        EXPECT_NE(frame->GetMenuBar()->GetMenu(i), p.menu) << "the menu is on the bar";
    } else {
      EXPECT_EQ(frame->GetMenuBar()->FindItem(static_cast<int>(p.id)), nullptr);
      for (const wxMenu* menu : offTheBar) EXPECT_EQ(menu->FindItem(static_cast<int>(p.id)), nullptr);
    }
    const size_t before = Count(p.isWindow);
    EXPECT_TRUE(OpenAndRun(p.id, p.isWindow, [&](wxWindow* window) {
      EXPECT_EQ(window->GetParent(), frame);
      if (p.check) p.check(window);
      KeepScreenshot(window, std::string("frame_launcher_") + p.name);
      window->Close(false);
    }));
    EXPECT_EQ(Count(p.isWindow), before);
  }
}

TEST_F(FrameLaunchersNet, ViewMeasureShowsTheFramesViewerForK3AndTheDialogsViewerForK7) {
  ExpectEnabled(frame->GetToolsMenu(), viewFrame::ID_MENUITEM_VIEWMEAS);
  CHMViewMeas* own = frame->GetViewMeas();
  ASSERT_NE(own, nullptr);
  ASSERT_FALSE(own->IsShown());
  const auto viewers = [own] {
    std::vector<wxWindow*> out;
    for (wxWindow* w : wxTopLevelWindows)
      if (IsA<wxPlotCtrlFrameBase>(w) && w != static_cast<wxWindow*>(own)) out.push_back(w);
    return out;
  };
  const auto choose = [](wxWindow* window, const char* chip) {
    auto* dialog = static_cast<CHMViewMeasSelect*>(window);
    wxRadioBox* chips = dialog->GetChipRadioBox();
    chips->SetSelection(chips->FindString(chip));
    wxCommandEvent e(wxEVT_RADIOBOX, chips->GetId());
    e.SetInt(chips->GetSelection());
    chips->GetEventHandler()->ProcessEvent(e);
  };
  // K3 origin: the frame's viewer only once the dialog has closed.
  bool shownInside = true;
  EXPECT_TRUE(OpenAndRun(viewFrame::ID_MENUITEM_VIEWMEAS, IsA<CHMViewMeasSelect>, [&](wxWindow* window) {
    EXPECT_EQ(window->GetParent(), frame);
    KeepScreenshot(window, "frame_launcher_view_measure");
    choose(window, "HVTK3A");
    Click(static_cast<CHMViewMeasSelect*>(window)->GetOkButton());
    shownInside = own->IsShown();
  }));
  EXPECT_FALSE(shownInside);
  EXPECT_TRUE(own->IsShown());
  EXPECT_EQ(Count(IsA<CHMViewMeasSelect>), 0u);
  KeepScreenshot(own, "frame_launcher_view_measure_k3_viewer");
  own->Close();  // the close box hides it
  ASSERT_TRUE(WaitFor([&] { return !own->IsShown(); }, 30s));
  // K7 origin: the dialog's own viewer, and the frame's stays hidden.
  const size_t viewersBefore = viewers().size();
  EXPECT_TRUE(OpenAndRun(viewFrame::ID_MENUITEM_VIEWMEAS, IsA<CHMViewMeasSelect>, [&](wxWindow* window) {
    choose(window, "HVTK7A");
    EXPECT_EQ(static_cast<CHMViewMeasSelect*>(window)->GetChipRadioBox()->GetStringSelection(), "HVTK7A");
    Click(static_cast<CHMViewMeasSelect*>(window)->GetOkButton());
  }));
  EXPECT_FALSE(own->IsShown());
  std::vector<wxWindow*> after = viewers();
  ASSERT_EQ(after.size(), viewersBefore + 1);
  wxWindow* opened = after.back();
  EXPECT_TRUE(opened->IsShown());
  EXPECT_NE(opened, static_cast<wxWindow*>(own));
  KeepScreenshot(opened, "frame_launcher_view_measure_k7_viewer");
  opened->Destroy();
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
