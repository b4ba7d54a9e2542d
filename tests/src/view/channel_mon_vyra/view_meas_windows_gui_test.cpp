// The K7 Measurements panel and unregister window under a display, driven by their controls' own
// events against scripted services: the enabling rules, registering, and which grid rows the buttons
// take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/weakref.h>

#include "CHMRegisterMeasVyra.h"
#include "CHMUnregisterMeasVyra.h"
#include "MeasPanelRules.h"
#include "gui_wait.h"
#include "scripted_meas_services.h"
#include "support/wx_screenshot.h"
#include "utils.h"

namespace {

using meas_vyra_test::Reg;
using meas_vyra_test::ScriptedMeasServices;
using meas_vyra_test::Visible;

const std::string kA = "00:b0:52:00:00:0a";
const std::string kB = "00:b0:52:00:00:0b";
const std::string kPeer = "00:b0:52:00:00:02";

template <typename T>
T* Find(wxWindow* window, long id) {
  return dynamic_cast<T*>(wxWindow::FindWindowById(id, window));
}

void Press(wxWindow* window, long id) {
  wxWindow* button = wxWindow::FindWindowById(id, window);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->IsEnabled());
  wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(id));
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// Picks a radio-box entry as a click does: the selection changes, then the box sends its event.
void Pick(wxWindow* window, const std::string& label) {
  auto* box = Find<wxRadioBox>(window, CHMRegisterMeasVyra::ID_RADIOBOX1);
  ASSERT_NE(box, nullptr);
  const int n = box->FindString(label);
  ASSERT_NE(n, wxNOT_FOUND) << label;
  box->SetSelection(n);
  wxCommandEvent pick(wxEVT_RADIOBOX, static_cast<int>(CHMRegisterMeasVyra::ID_RADIOBOX1));
  pick.SetInt(n);
  pick.SetString(label);
  pick.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(pick);
}

void Tick(CHMRegisterMeasVyra* panel) {
  wxTimerEvent tick(panel->GetTimer());
  panel->GetEventHandler()->ProcessEvent(tick);
}

std::vector<std::string> Row(wxGrid* grid, int row) {
  std::vector<std::string> cells;
  for (int col = 0; col < grid->GetNumberCols(); ++col) cells.push_back(grid->GetCellValue(row, col).ToStdString());
  return cells;
}

class MeasWindowsGuiTest : public testing::Test {
 protected:
  void SetUp() override { services.authMac = kA; }
  // Both windows are gone before the next test: none of them outlives its test.
  void TearDown() override {
    wxWeakRef<wxFrame> panelRef(panel), unregRef(unreg);
    if (panel) panel->Destroy();
    if (unreg) unreg->Destroy();
    EXPECT_TRUE(vyratest::RunUntil([&] { return !panelRef && !unregRef; }));
  }
  CHMRegisterMeasVyra* Panel() {
    panel = new CHMRegisterMeasVyra(&services, nullptr);
    return panel;
  }
  wxButton* RegisterButton() { return Find<wxButton>(panel, CHMRegisterMeasVyra::ID_BUTTON1); }
  wxComboBox* Combo() { return Find<wxComboBox>(panel, CHMRegisterMeasVyra::ID_COMBOBOX1); }
  wxTextCtrl* Typed() { return Find<wxTextCtrl>(panel, CHMRegisterMeasVyra::ID_TEXTCTRL2); }

  ScriptedMeasServices services;
  CHMRegisterMeasVyra* panel = nullptr;
  CHMUnregisterMeasVyra* unreg = nullptr;
};

TEST_F(MeasWindowsGuiTest, PanelIsBuiltHiddenAndRefreshesOnShow) {
  Panel();
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(panel->GetTitle(), "Measurements Panel");
  // At least as large as the controls ask, taller to show a session's registrations.
  EXPECT_EQ(panel->GetClientSize().x, 1099);
  EXPECT_GT(panel->GetClientSize().y, 395);
  auto* box = Find<wxRadioBox>(panel, CHMRegisterMeasVyra::ID_RADIOBOX1);
  ASSERT_EQ(box->GetCount(), 17u);
  EXPECT_EQ(box->GetSelection(), 0);
  EXPECT_EQ(Find<wxTextCtrl>(panel, CHMRegisterMeasVyra::ID_TEXTCTRL1)->GetValue(), "1000");
  auto* grid = Find<wxGrid>(panel, CHMRegisterMeasVyra::ID_GRID1);
  EXPECT_EQ(grid->GetColLabelValue(0), "Target Adapter");
  EXPECT_EQ(grid->GetColLabelValue(4), "Path2 added");

  // The timer does nothing while the panel is hidden.
  services.visible = {Visible(kPeer, 2)};
  Tick(panel);
  EXPECT_TRUE(Combo()->IsListEmpty());

  services.registrations = {Reg(chmon::SNR_MEASURE, kPeer, kA, 0x01)};
  panel->Show(true);
  EXPECT_EQ(Combo()->GetCount(), 1u);
  EXPECT_EQ(Combo()->GetValue(), kPeer);
  EXPECT_TRUE(RegisterButton()->IsEnabled());
  ASSERT_EQ(grid->GetNumberRows(), 1);
  EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{kA, kPeer, "SNR", "(1 0 0 0 0 0 0 0)", "no"}));

  // "Close Window" and the close box only hide it.
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON2);
  EXPECT_FALSE(panel->IsShown());
  panel->Show(true);
  panel->Close();
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(MeasWindowsGuiTest, PanelEnablingRules) {
  Panel()->Show(true);
  // No visible station at all: nothing to register SNR with; FFT and the data types need no peer.
  EXPECT_FALSE(RegisterButton()->IsEnabled());
  for (const char* entry : {"FFT", "Data Curve", "Data Histo", "Data Log", "AMAP Vector"}) {
    Pick(panel, entry);
    EXPECT_TRUE(RegisterButton()->IsEnabled()) << entry;
    EXPECT_FALSE(Combo()->IsEnabled()) << entry;
    EXPECT_FALSE(Typed()->IsEnabled()) << entry;
    EXPECT_FALSE(Find<wxCheckBox>(panel, CHMRegisterMeasVyra::ID_CHECKBOX7)->IsEnabled()) << entry;
    EXPECT_TRUE(Find<wxCheckBox>(panel, CHMRegisterMeasVyra::ID_CHECKBOX7)->GetValue()) << entry;
  }
  EXPECT_EQ(Find<wxTextCtrl>(panel, CHMRegisterMeasVyra::ID_TEXTCTRL1)->GetValue(), "2000");

  // Only newly seen stations: the list stays empty, the button is on, and registering finds no remote.
  services.visible = {Visible(kPeer, 1)};
  Pick(panel, "SNR");
  EXPECT_TRUE(Combo()->IsListEmpty());
  EXPECT_TRUE(RegisterButton()->IsEnabled());
  EXPECT_EQ(Find<wxTextCtrl>(panel, CHMRegisterMeasVyra::ID_TEXTCTRL1)->GetValue(), "1000");
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  EXPECT_EQ(services.journal, (std::vector<std::string>{std::string("box Registering measure: ") +
                                                         meas_vyra::kMsgRemoteNotFound}));

  // A typed well-formed MAC takes over from the list; one with a letter that is not hexadecimal does not.
  services.visible = {Visible(kPeer, 2)};
  Typed()->SetValue("00:b0:52:00:00:0x");
  EXPECT_TRUE(Combo()->IsEnabled());
  EXPECT_EQ(Combo()->GetValue(), kPeer);
  Typed()->SetValue("00:B0:52:00:00:0C");
  EXPECT_FALSE(Combo()->IsEnabled());
  EXPECT_TRUE(RegisterButton()->IsEnabled());
  services.journal.clear();
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  ASSERT_EQ(services.journal.size(), 4u);
  EXPECT_EQ(services.journal[0], "reg 00:b0:52:00:00:0c code=0 mask=0xff period=1000");
  Typed()->SetValue("");

  // "Sniffer" without a host adapter that runs discovery.
  Pick(panel, "Sniffer");
  EXPECT_FALSE(RegisterButton()->IsEnabled());
  EXPECT_FALSE(Typed()->IsEnabled());
  EXPECT_FALSE(Find<wxTextCtrl>(panel, CHMRegisterMeasVyra::ID_TEXTCTRL1)->IsEnabled());
  EXPECT_EQ(Find<wxStaticText>(panel, CHMRegisterMeasVyra::ID_STATICTEXT2)->GetLabel(), "HLE MAC addr");
  Pick(panel, "PRCD Rx");
  EXPECT_EQ(Find<wxStaticText>(panel, CHMRegisterMeasVyra::ID_STATICTEXT2)->GetLabel(), "Choose a peer node");
  EXPECT_FALSE(Find<wxCheckBox>(panel, CHMRegisterMeasVyra::ID_CHECKBOX1)->IsEnabled());
  EXPECT_TRUE(Find<wxTextCtrl>(panel, CHMRegisterMeasVyra::ID_TEXTCTRL1)->IsEnabled());

  // The timer: same adapter, nothing changes; another adapter disables the list and the button until
  // the panel is refreshed.
  Tick(panel);
  EXPECT_TRUE(RegisterButton()->IsEnabled());
  services.authMac = kB;
  Tick(panel);
  EXPECT_FALSE(Combo()->IsEnabled());
  EXPECT_FALSE(RegisterButton()->IsEnabled());
  Tick(panel);
  EXPECT_FALSE(RegisterButton()->IsEnabled());
  panel->RefreshContent();
  EXPECT_TRUE(Combo()->IsEnabled());
  EXPECT_TRUE(RegisterButton()->IsEnabled());
}

TEST_F(MeasWindowsGuiTest, PanelRegistersAndShowsTheRow) {
  services.visible = {Visible(kPeer, 2)};
  Panel()->Show(true);
  // i2 only, then i0 and i1 with a period the adapter cannot take, then with one it can.
  for (long id : {CHMRegisterMeasVyra::ID_CHECKBOX2, CHMRegisterMeasVyra::ID_CHECKBOX3, CHMRegisterMeasVyra::ID_CHECKBOX5,
                  CHMRegisterMeasVyra::ID_CHECKBOX6, CHMRegisterMeasVyra::ID_CHECKBOX8, CHMRegisterMeasVyra::ID_CHECKBOX9,
                  CHMRegisterMeasVyra::ID_CHECKBOX7}) {
    Find<wxCheckBox>(panel, id)->SetValue(false);
  }
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  Find<wxCheckBox>(panel, CHMRegisterMeasVyra::ID_CHECKBOX4)->SetValue(false);
  Find<wxCheckBox>(panel, CHMRegisterMeasVyra::ID_CHECKBOX2)->SetValue(true);
  Find<wxCheckBox>(panel, CHMRegisterMeasVyra::ID_CHECKBOX3)->SetValue(true);
  auto* period = Find<wxTextCtrl>(panel, CHMRegisterMeasVyra::ID_TEXTCTRL1);
  period->SetValue("65600");
  services.journal.clear();
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  EXPECT_EQ(services.journal, (std::vector<std::string>{std::string("box Registering measure: ") +
                                                         meas_vyra::kMsgBadPeriod}));
  EXPECT_EQ(period->GetValue(), "");
  period->SetValue("65636");
  services.journal.clear();
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  ASSERT_EQ(services.journal.size(), 4u);
  EXPECT_EQ(services.journal[0], "reg " + kPeer + " code=0 mask=0x07 period=100");
  auto* grid = Find<wxGrid>(panel, CHMRegisterMeasVyra::ID_GRID1);
  ASSERT_EQ(grid->GetNumberRows(), 2);
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{kA, kPeer, "SNR", "(1 1 0 0 0 0 0 0)", "no"}));
  EXPECT_TRUE(grid->IsReadOnly(1, 2));

  const std::string shot = std::string(CORVANTA_ARTEFACT_DIR) + "/measurements_panel.jpg";
  testsupport::WaitForKeptFile(panel, shot, [&](const wxString& into) { utils::Screenshot(panel, into); });
}

TEST_F(MeasWindowsGuiTest, UnregisterWindowTakesWholeRowsOnly) {
  unreg = new CHMUnregisterMeasVyra(&services, nullptr);
  EXPECT_FALSE(unreg->IsShown());
  EXPECT_EQ(unreg->GetTitle(), "Unregister Channel Measures");
  auto* grid = Find<wxGrid>(unreg, CHMUnregisterMeasVyra::ID_GRID1);
  EXPECT_EQ(grid->GetColLabelValue(0), "Target Adaptor");
  EXPECT_EQ(grid->GetColLabelValue(1), "Remote Adaptor");

  // Nothing registered: an empty grid, and the buttons do nothing visible.
  unreg->Show(true);
  EXPECT_EQ(grid->GetNumberRows(), 0);
  for (long id : {CHMUnregisterMeasVyra::ID_BUTTON3, CHMUnregisterMeasVyra::ID_BUTTON4, CHMUnregisterMeasVyra::ID_BUTTON1})
    Press(unreg, id);
  EXPECT_TRUE(services.journal.empty());

  services.registrations = {Reg(chmon::FFT_MEASURE, meas_vyra::kNoPeerMac, kA, 0xFF, 2000, 1),
                            Reg(chmon::CFR_MODULE_MEASURE, kPeer, kB, 0x01, 4000),
                            Reg(chmon::DATA_LOG_MEASURE, meas_vyra::kNoPeerMac, kA, 0xFF)};
  unreg->Show(true);
  ASSERT_EQ(grid->GetNumberRows(), 3);
  EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{kA, "-", "FFT", "-", "yes"}));
  EXPECT_EQ(Row(grid, 2), (std::vector<std::string>{kA, "-", "Raw Data Log", "-", "-"}));

  // Cells of the first row, but not the row itself.
  grid->SelectBlock(0, 0, 0, 3);
  Press(unreg, CHMUnregisterMeasVyra::ID_BUTTON1);
  EXPECT_TRUE(services.journal.empty());
  EXPECT_EQ(grid->GetNumberRows(), 3);

  grid->ClearSelection();
  grid->SelectRow(2);
  Press(unreg, CHMUnregisterMeasVyra::ID_BUTTON1);
  EXPECT_EQ(services.journal, (std::vector<std::string>{"unreg 00:00:00:00:00:00 code=13"}));
  ASSERT_EQ(grid->GetNumberRows(), 2);

  // Re-register all: each row on its adapter, back to the first; the grid stays as it is.
  services.journal.clear();
  Press(unreg, CHMUnregisterMeasVyra::ID_BUTTON3);
  EXPECT_EQ(services.journal,
            (std::vector<std::string>{"reg 00:00:00:00:00:00 code=2 mask=0xff period=2000", "login " + kB,
                                      "reg " + kPeer + " code=1 mask=0x01 period=4000", "login " + kA}));
  EXPECT_EQ(grid->GetSelectedRows().GetCount(), 0u);

  // Unregister all: logs in to the other adapter and back, and leaves an empty grid.
  services.journal.clear();
  Press(unreg, CHMUnregisterMeasVyra::ID_BUTTON4);
  EXPECT_EQ(services.journal, (std::vector<std::string>{"unreg 00:00:00:00:00:00 code=2", "login " + kB,
                                                         "unreg " + kPeer + " code=1", "login " + kA}));
  EXPECT_EQ(grid->GetNumberRows(), 0);
  EXPECT_TRUE(services.registrations.empty());
  EXPECT_EQ(services.authMac, kA);

  Press(unreg, CHMUnregisterMeasVyra::ID_BUTTON2);
  EXPECT_FALSE(unreg->IsShown());
}

TEST_F(MeasWindowsGuiTest, PanelUnregisterButtonsShareTheGrid) {
  services.registrations = {Reg(chmon::CFR_MODULE_MEASURE, kPeer, kA, 0x01, 4000),
                            Reg(chmon::CFR_PHASE_MEASURE, kPeer, kA, 0x06, 4000)};
  Panel()->Show(true);
  auto* grid = Find<wxGrid>(panel, CHMRegisterMeasVyra::ID_GRID1);
  grid->SelectBlock(1, 0, 1, 3);  // cells of the row, not the row
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON5);
  EXPECT_TRUE(services.journal.empty());
  grid->ClearSelection();
  grid->SelectRow(0);
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON5);
  EXPECT_EQ(services.journal,
            (std::vector<std::string>{"unreg " + kPeer + " code=1", "reg " + kPeer + " code=1 mask=0x06 period=4000"}));
  ASSERT_EQ(grid->GetNumberRows(), 1);
  EXPECT_EQ(grid->GetCellValue(0, 2), "CFR Phase");
  services.journal.clear();
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON4);
  EXPECT_EQ(services.journal, (std::vector<std::string>{"unreg " + kPeer + " code=1"}));
  EXPECT_EQ(grid->GetNumberRows(), 0);
}

}  // namespace
