// The user settings, external PHY LED, hardware settings, IGMP and neighbour isolation windows on a
// real display, opened as the main frame opens them and driven from inside their loops with their
// controls' own events: what they show per image family and revision, what OK writes or refuses, the
// hardware window's clamping while typing, its AFCI coupling, warning box and help frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ExtPhyLedWnd.h"
#include "HardwareSettingsRules.h"
#include "HardwareSettingsWnd.h"
#include "IGMPWnd.h"
#include "NetIsolationWnd.h"
#include "UserSettingsWnd.h"
#include "param_window_driver.h"
#include "../window_test_support.h"
#include "settings_test_support.h"
#include "support/wx_test_support.h"

namespace {

using windowtest::Toggle;
using namespace settingstest;

// K7 revision loaded wherever the hardware window's AFCI controls must be present; the plain
// kK7Rev image leaves the AFCI box disabled.
constexpr uint32_t kK7RevAfci = 13448;

// The dialogs' captions too.
class CaptionedDialogs : public ScriptedDialogs {
 public:
  // Titles of every dialog entered, in order, so a test can check both a message and its caption;
  // tests clear it together with the base class's record.
  std::vector<std::string> captions;

 protected:
  // Records the title before delegating, so the caption is kept even when the scripted base
  // answers and closes the dialog at once.
  int Enter(wxDialog* dialog) override {
    captions.push_back(dialog->GetTitle().ToStdString(wxConvUTF8));
    return ScriptedDialogs::Enter(dialog);
  }
};

// Setting a selection from code raises no wxEVT_RADIOBOX in wxWidgets, so the event is built and
// sent by hand; the window's handler then runs as if the user had clicked.
void Select(wxRadioBox* box, int item) {
  box->SetSelection(item);
  wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(item);
  box->ProcessWindowEvent(event);
}

// Same as the radio box version: SetSelection alone would not reach the window's wxEVT_CHOICE
// handler.
void Select(wxChoice* choice, int item) {
  choice->SetSelection(item);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetEventObject(choice);
  event.SetInt(item);
  choice->ProcessWindowEvent(event);
}

// Shared fixture for each window: a parameter container, the window's helper bound to it by
// LoadInto, and scripted dialogs that answer any message box the window raises.
template <typename Helper>
class DeviceWindowTest : public testing::Test {
 protected:
  // The wx assertion count is read when the fixture is built, so any wxWidgets assertion during
  // the test fails it here, with the last message attached.
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }
  // Unloads first, so one test can switch between image families or revisions on the same
  // container.
  void Load(t_flash_type kind, uint32_t revision) {
    box.Unload();
    ASSERT_TRUE(LoadInto(box, helper, kind, revision));
  }
  // Fails the test when the parameter is absent from the loaded image and then returns 0, so a
  // missing parameter cannot pass as a stored zero.
  uint32_t Stored(t_param p) {
    uint32_t v = 0;
    EXPECT_TRUE(box.GetParamValue(p, v)) << p;
    return v;
  }
  const int asserts = testsupport::WxAssertCount();
  CustomParamContainer box;
  Helper helper;
  CaptionedDialogs dialogs;
};

// --- user settings

using UserSettingsWindowGuiTest = DeviceWindowTest<UserSettingsHelper>;

// With user_options at 0xFD01, only bits 0 and 8 of the ten shown are set, so only those
// user-level boxes start checked; bits above 9 are not shown and must survive OK unchanged.
TEST_F(UserSettingsWindowGuiTest, ShowsBothLevelsAndOkWritesTheClickedBox) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  // user_options holds the user-level bits and user_options_manufacturer the manufacturer-level
  // bits; the second starts at 0 so a single toggle is easy to read back.
  ASSERT_TRUE(box.SetParamValue(user_options, uint16_t{0xFD01}));
  ASSERT_TRUE(box.SetParamValue(user_options_manufacturer, uint16_t{0}));
  // Counting from here isolates the writes made by OK from the two SetParamValue calls above.
  const int before = box.GetNumParamsModified();
  UserSettingsWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  EXPECT_EQ(wnd.GetTitle(), "User Settings");
  ASSERT_EQ(wnd.GetNotebook()->GetPageCount(), 2u);
  EXPECT_EQ(wnd.GetNotebook()->GetPageText(0), "Switch Off Leds");
  EXPECT_EQ(wnd.GetNotebook()->GetPageText(1), "Disable GMII");
  EXPECT_EQ(wnd.GetNotebook()->GetSelection(), 0);
  EXPECT_EQ(wnd.GetBox(false, 0)->GetLabel(), "Eth Led");
  EXPECT_EQ(wnd.GetBox(true, 5)->GetLabel(), "Frst NetRst Led");
  EXPECT_EQ(wnd.GetBox(false, 9)->GetLabel(), "ETH1 Disabled");
  EXPECT_EQ(wnd.FindWindow(UserSettingsWnd::ID_CHECKBOX_UPGRADE_LED_MANUF), wnd.GetBox(true, 7));
  for (int bit = 0; bit < 10; ++bit) {
    EXPECT_EQ(wnd.GetBox(false, bit)->GetValue(), bit == 0 || bit == 8) << bit;
    EXPECT_FALSE(wnd.GetBox(true, bit)->GetValue()) << bit;
    EXPECT_TRUE(wnd.GetBox(true, bit)->IsEnabled());
  }
  EXPECT_EQ(wnd.GetSize(), wxSize(350, 400));
  RunModal(wnd, [&] {
    KeepScreenshot(&wnd, "user_settings_k7_image");
    // Manufacturer box 7 toggled on a zero word gives 1 << 7, the 0x0080 expected below;
    // user_options is checked to stay 0xFD01 and the modified count to grow by exactly one.
    Toggle(wnd.GetBox(true, 7));  // "Upgrade Led", manufacturer level
    Click(wnd.GetOkButton());
  });
  EXPECT_FALSE(wnd.IsShown());
  EXPECT_EQ(Stored(user_options_manufacturer), 0x0080u);
  EXPECT_EQ(Stored(user_options), 0xFD01u);
  EXPECT_EQ(box.GetNumParamsModified(), before + 1);
  EXPECT_TRUE(dialogs.shown.empty());
}

// Revision kK7RevOld and 11444 lack both words, so every box is disabled and OK closes without
// writing; GetBox alternates the level with the bit to cover both columns.
TEST_F(UserSettingsWindowGuiTest, ImagesWithoutTheParametersDisableEveryBoxAndOkWritesNothing) {
  for (uint32_t revision : {kK7RevOld, 11444u}) {
    SCOPED_TRACE(revision);
    Load(FLASH_TYPE_K7_PARAMCONFIG, revision);
    UserSettingsWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    for (int bit = 0; bit < 10; ++bit) EXPECT_FALSE(wnd.GetBox(bit % 2 == 0, bit)->IsEnabled()) << bit;
    RunModal(wnd, [&] { Click(wnd.GetOkButton()); });
    EXPECT_FALSE(wnd.IsShown());
    EXPECT_EQ(box.GetNumParamsModified(), 0);
  }
  // No image: the boxes stay enabled and unchecked; OK is refused.
  box.Unload();
  UserSettingsWnd wnd(nullptr, &helper, -1);
  EXPECT_FALSE(helper.UpdateView());
  EXPECT_TRUE(wnd.GetBox(false, 3)->IsEnabled());
  EXPECT_FALSE(wnd.GetBox(false, 3)->GetValue());
  RunModal(wnd, [&] {
    Click(wnd.GetOkButton());
    Click(wnd.GetCancelButton());
  });
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});
}

// --- external PHY LED

using ExtPhyLedWindowGuiTest = DeviceWindowTest<ExtPhyLedHelper>;

// board_options2 at 0x0008 makes the LED count as mounted; with led_options2 at 0x32 the two
// choices show "Phy Output Led2" and the traffic indication.
TEST_F(ExtPhyLedWindowGuiTest, MountedLedIsEditedAndUnchangedOkMarksNothing) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  ASSERT_TRUE(box.SetParamValue(board_options2, uint16_t{0x0008}));
  ASSERT_TRUE(box.SetParamValue(led_options2, uint32_t{0x32}));
  const int before = box.GetNumParamsModified();
  {
    ExtPhyLedWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    EXPECT_EQ(wnd.GetTitle(), "HVTE2 Leds");
    EXPECT_EQ(wnd.GetMinSize(), wxSize(600, 300));
    EXPECT_EQ(wnd.GetWiredTo()->GetStringSelection(), "Phy Output Led2");
    EXPECT_EQ(wnd.GetIndication()->GetStringSelection(), "Device is receiving or transmiting packets");
    EXPECT_TRUE(wnd.GetWiredTo()->IsEnabled());
    EXPECT_TRUE(wnd.GetIndication()->IsEnabled());
    RunModal(wnd, [&] {
      KeepScreenshot(&wnd, "ext_phy_led_k7_mounted");
      Click(wnd.GetOkButton());
    });
    EXPECT_FALSE(wnd.IsShown());
    EXPECT_EQ(box.GetNumParamsModified(), before);
  }
  // Second pass: selecting indication 1 turns 0x32 into 0x12, so the choice changes the 0x20 bit
  // and keeps the others.
  ExtPhyLedWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  RunModal(wnd, [&] {
    Select(wnd.GetIndication(), 1);  // "Copper link"
    Click(wnd.GetOkButton());
  });
  EXPECT_EQ(Stored(led_options2), 0x12u);
  EXPECT_TRUE(dialogs.shown.empty());
}

// Three images that leave nothing editable: K7 with board_options2 cleared, the old K7 revision
// and K3. Both choices are disabled with no selection, and OK is refused.
TEST_F(ExtPhyLedWindowGuiTest, NothingToEditRefusesOkUntilCancel) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
  };
  for (const Case& c : {Case{"K7 LED not mounted", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev},
                        Case{"K7 9045", FLASH_TYPE_K7_PARAMCONFIG, kK7RevOld},
                        Case{"K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev}}) {
    SCOPED_TRACE(c.name);
    dialogs.shown.clear();
    Load(c.kind, c.revision);
    // Return values are ignored because the old K7 and the K3 images may not hold these
    // parameters; the refusal must happen either way.
    box.SetParamValue(board_options2, uint16_t{0});
    box.SetParamValue(led_options2, uint32_t{0x32});
    const int before = box.GetNumParamsModified();
    ExtPhyLedWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    EXPECT_FALSE(wnd.GetWiredTo()->IsEnabled());
    EXPECT_FALSE(wnd.GetIndication()->IsEnabled());
    EXPECT_EQ(wnd.GetWiredTo()->GetSelection(), wxNOT_FOUND);
    bool open = false;
    RunModal(wnd, [&] {
      if (c.kind == FLASH_TYPE_K3_PARAMCONFIG) KeepScreenshot(&wnd, "ext_phy_led_k3_disabled");
      Click(wnd.GetOkButton());
      // Read inside the loop, right after OK: true means the refusal kept the modal loop running,
      // so the Cancel click below is the one that ends it.
      open = wnd.IsModal();
      Click(wnd.GetCancelButton());
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});
    EXPECT_EQ(box.GetNumParamsModified(), before);
  }
}

// --- hardware settings

using HardwareSettingsWindowGuiTest = DeviceWindowTest<HardwareSettingsHelper>;

// Clamping depends on a loaded image: with only the container bound and nothing loaded, typed
// offsets and zero-cross values are kept as typed.
TEST_F(HardwareSettingsWindowGuiTest, TypedOffsetsAndZeroCrossAreClampedOnlyAfterLoading) {
  // Before any image was loaded nothing is clamped.
  helper.SetCustomParamContainer(&box);
  {
    HardwareSettingsWnd wnd(nullptr, &helper, -1);
    EXPECT_FALSE(helper.UpdateView());
    RunModal(wnd, [&] {
      Type(wnd.GetOffset60Hz(), "99999");
      Type(wnd.GetOffset50Hz(), "-1");
      Type(wnd.GetZeroCross(), "-40000");
      Click(wnd.GetCancelButton());
    });
    EXPECT_EQ(wnd.GetOffset60Hz()->GetValue(), "99999");
    EXPECT_EQ(wnd.GetOffset50Hz()->GetValue(), "-1");
    EXPECT_EQ(wnd.GetZeroCross()->GetValue(), "-40000");
  }
  // afci_end_forbidden at 1 after a start of 0 switches the AFCI mode on, which is what makes the
  // zero-cross field editable for the typed cases.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7RevAfci);
  ASSERT_TRUE(box.SetParamValue(afci_start_forbidden, uint32_t{0}));
  ASSERT_TRUE(box.SetParamValue(afci_end_forbidden, uint32_t{1}));  // the mode on: zero-cross editable
  ASSERT_TRUE(box.SetParamValue(beaconmgr_default_offset_60hz, uint16_t{60000}));
  HardwareSettingsWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  // 60000 exceeds the 52083 limit applied to typing, yet it is shown as is: only user edits are
  // clamped, not values read from the image.
  EXPECT_EQ(wnd.GetOffset60Hz()->GetValue(), "60000");  // from the image: not clamped
  struct Case {
    wxTextCtrl* field;
    const char* typed;
    const char* shown;
  };
  // Each row is typed into its field in turn: the 60 Hz field tops out at 52083, the 50 Hz one at
  // 62499, the zero-cross one at the int16 range; negatives become 0, and values in range or
  // non-numeric text are left alone.
  const Case cases[] = {{wnd.GetOffset60Hz(), "99999", "52083"}, {wnd.GetOffset50Hz(), "99999", "62499"},
                        {wnd.GetOffset60Hz(), "-1", "0"},        {wnd.GetOffset50Hz(), "-1", "0"},
                        {wnd.GetOffset50Hz(), "1234", "1234"},   {wnd.GetZeroCross(), "-40000", "-32768"},
                        {wnd.GetZeroCross(), "40000", "32767"},  {wnd.GetZeroCross(), "-123", "-123"},
                        {wnd.GetOffset60Hz(), "ab", "ab"}};
  bool open = false;
  RunModal(wnd, [&] {
    for (const Case& c : cases) {
      Type(c.field, c.typed);
      // Polls instead of reading once, so a correction that lands only after the typing event has
      // been handled is still seen.
      EXPECT_TRUE(WaitFor([&] { return c.field->GetValue() == c.shown; })) << c.typed << " -> " << c.field->GetValue();
    }
    // Page 2 is chosen only so the screenshot shows the typed fields.
    wnd.GetNotebook()->SetSelection(2);
    KeepScreenshot(&wnd, "hardware_settings_typed");
    // The last row left "ab" in the 60 Hz field, so OK must refuse with "Cannot save data" rather
    // than save.
    Click(wnd.GetOkButton());  // letters in the 60 Hz field: refused
    open = wnd.IsModal();
    Click(wnd.GetCancelButton());
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});
}

// A paste is a single insertion, unlike typing character by character; this checks that the
// clamping applies to the text left after the field drops the characters past its length limit.
TEST_F(HardwareSettingsWindowGuiTest, PastedOffsetsAreClampedOnTheTextThatStaysAfterTheCut) {
  struct Case {
    int field;  // 0 the 60 Hz, 1 the 50 Hz, 2 the zero-cross field
    const char* pasted;
    const char* shown;
  };
  // Texts longer than the field whose cut part is a number: at the limit, just beyond, far beyond, and
  // numbers whose low 16 bits are small (65536 is 0). A pasted number too long for the field is clamped
  // as a whole. The last case of each field is what OK saves.
  const Case offsets[] = {{0, "52083x", "52083"},  {0, "52084x", "52083"},   {0, "655360", "52083"},
                          {0, "99999999", "52083"}, {0, "60000x", "52083"},   {1, "62499x", "62499"},
                          {1, "62500x", "62499"},  {1, "65536x", "62499"},   {1, "12345678", "62499"},
                          {1, "1234x", "1234x"},   {1, "12345xy", "12345"}};
  const Case zeroCross[] = {{2, "327670x", "32767"}, {2, "400000x", "32767"}, {2, "-32768x", "-32768"},
                            {2, "-40000x", "-32768"}};
  auto paste = [](HardwareSettingsWnd& wnd, const Case& c) {
    // Maps the row's index to its field, so one table can cover all three.
    wxTextCtrl* field = c.field == 0 ? wnd.GetOffset60Hz() : c.field == 1 ? wnd.GetOffset50Hz() : wnd.GetZeroCross();
    // A paste: the whole text replaced by one insertion.
    field->SelectAll();
    field->WriteText(c.pasted);
    // Same polling as the typing test, since the correction may follow the insertion.
    EXPECT_TRUE(WaitFor([&] { return field->GetValue() == c.shown; })) << c.pasted << " -> " << field->GetValue();
  };
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  {
    HardwareSettingsWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    RunModal(wnd, [&] {
      for (const Case& c : offsets) paste(wnd, c);
      Click(wnd.GetOkButton());
    });
    EXPECT_FALSE(wnd.IsShown());
    // Last row for each field: 52083 for 60 Hz and 12345 for 50 Hz reach the image, so OK saves
    // the clamped text.
    EXPECT_EQ(Stored(beaconmgr_default_offset_60hz), 52083u);
    EXPECT_EQ(Stored(beaconmgr_default_offset_50hz), 12345u);
  }
  // The zero-cross field is editable only with the AFCI revision and its mode on, so it gets its
  // own load.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7RevAfci);
  ASSERT_TRUE(box.SetParamValue(afci_start_forbidden, uint32_t{0}));
  ASSERT_TRUE(box.SetParamValue(afci_end_forbidden, uint32_t{1}));  // the mode on: zero-cross editable
  HardwareSettingsWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  RunModal(wnd, [&] {
    for (const Case& c : zeroCross) paste(wnd, c);
    Click(wnd.GetOkButton());
  });
  EXPECT_FALSE(wnd.IsShown());
  // The last paste leaves -32768, stored as its 16-bit pattern 0x8000.
  EXPECT_EQ(Stored(afci_zc_pos_correction), 0x8000u);
}

// Start and end at 5 leave the AFCI box unchecked and the zero-cross field disabled; the other
// values are set so any write by the block shows up as a change.
TEST_F(HardwareSettingsWindowGuiTest, AfciModeWrittenInItsRowOrderAfterTheOffsetsAndOnlyWhenTouched) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7RevAfci);
  ASSERT_TRUE(box.SetParamValue(afci_start_forbidden, uint32_t{5}));
  ASSERT_TRUE(box.SetParamValue(afci_end_forbidden, uint32_t{5}));
  ASSERT_TRUE(box.SetParamValue(plc_max_burst_128, uint16_t{77}));
  // -12 is stored as 0xFFF4 and shown back as "-12", so the field reads the word as signed.
  ASSERT_TRUE(box.SetParamValue(afci_zc_pos_correction, int16_t{-12}));
  ASSERT_TRUE(box.SetParamValue(board_options2, uint16_t{0}));
  ASSERT_TRUE(box.SetParamValue(beaconmgr_default_offset_60hz, uint16_t{100}));
  {
    // Untouched AFCI controls: an offset typed, none of 364, 365, 361 and 366 written.
    HardwareSettingsWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    EXPECT_FALSE(wnd.GetAfci()->GetValue());
    EXPECT_FALSE(wnd.GetZeroCross()->IsEnabled());
    EXPECT_EQ(wnd.GetZeroCross()->GetValue(), "-12");
    RunModal(wnd, [&] {
      Type(wnd.GetOffset50Hz(), "321");
      Click(wnd.GetOkButton());
    });
    EXPECT_FALSE(wnd.IsShown());
    EXPECT_EQ(Stored(beaconmgr_default_offset_50hz), 321u);
    EXPECT_EQ(Stored(afci_start_forbidden), 5u);
    EXPECT_EQ(Stored(afci_end_forbidden), 5u);
    EXPECT_EQ(Stored(plc_max_burst_128), 77u);
    EXPECT_EQ(Stored(afci_zc_pos_correction), 0xFFF4u);
  }
  {
    // The mode turned on: 33065 in the 60 Hz field, displacement disabled and checked; a letter in
    // the zero-cross field refuses OK after the block's earlier rows were written.
    HardwareSettingsWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    bool open = false;
    RunModal(wnd, [&] {
      Toggle(wnd.GetAfci());
      EXPECT_EQ(wnd.GetOffset60Hz()->GetValue(), "33065");
      EXPECT_FALSE(wnd.GetOffset60Hz()->IsEnabled());
      EXPECT_TRUE(wnd.GetDisableBeaconOffset()->GetValue());
      EXPECT_FALSE(wnd.GetDisableBeaconOffset()->IsEnabled());
      EXPECT_TRUE(wnd.GetZeroCross()->IsEnabled());
      Type(wnd.GetZeroCross(), "x");
      Click(wnd.GetOkButton());
      open = wnd.IsModal();
      Type(wnd.GetZeroCross(), "-250");
      KeepScreenshot(&wnd, "hardware_settings_afci_on");
      Click(wnd.GetOkButton());
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(wnd.IsShown());
    EXPECT_EQ(Stored(afci_start_forbidden), 112000u);
    EXPECT_EQ(Stored(afci_end_forbidden), 129750u);
    EXPECT_EQ(Stored(beaconmgr_default_offset_60hz), 33065u);
    EXPECT_EQ(Stored(plc_max_burst_128), 1953u);
    EXPECT_EQ(Stored(board_options2) & 0x4000u, 0x4000u);
    // Written as int16 and read back through uint32, so the expected value is the 16-bit pattern
    // of -250.
    EXPECT_EQ(Stored(afci_zc_pos_correction), uint32_t(uint16_t(-250)));
    // Only one refusal box: the second OK, with "-250", goes through without a message.
    EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});
  }
  // Both records are cleared so the next block's warning is the only entry in each.
  dialogs.shown.clear();
  dialogs.captions.clear();
  {
    // Turned off again: the warning, 27247 in the 60 Hz field; what the user types after it and the
    // displacement box give way to the block.
    HardwareSettingsWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    EXPECT_TRUE(wnd.GetAfci()->GetValue());
    EXPECT_FALSE(wnd.GetOffset60Hz()->IsEnabled());
    RunModal(wnd, [&] {
      Toggle(wnd.GetAfci());
      EXPECT_EQ(wnd.GetOffset60Hz()->GetValue(), "27247");
      EXPECT_TRUE(wnd.GetOffset60Hz()->IsEnabled());
      EXPECT_TRUE(wnd.GetDisableBeaconOffset()->IsEnabled());
      EXPECT_FALSE(wnd.GetDisableBeaconOffset()->GetValue());
      EXPECT_FALSE(wnd.GetZeroCross()->IsEnabled());
      Type(wnd.GetOffset60Hz(), "4000");
      Toggle(wnd.GetDisableBeaconOffset());
      Click(wnd.GetOkButton());
    });
    EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{
                                   "You have disabled AFCI compatibility mode.\nYou may want to review 'Beacon Offset' settings."});
    EXPECT_EQ(dialogs.captions, std::vector<std::string>{"AFCI compatibility"});
    EXPECT_EQ(Stored(beaconmgr_default_offset_60hz), 27247u);
    EXPECT_EQ(Stored(board_options2) & 0x4000u, 0u);
    EXPECT_EQ(Stored(afci_start_forbidden), 0u);
    // Start returns to 0 and the burst to 3906; end is not checked here.
    EXPECT_EQ(Stored(plc_max_burst_128), 3906u);
    // Untouched in this pass, -250 from the previous save is still stored.
    EXPECT_EQ(Stored(afci_zc_pos_correction), uint32_t(uint16_t(-250)));
  }
}

// board_options2 0x0048 checks both external PHY boxes; since only the present box remains at the
// end and 0x0008 is stored, 0x40 is the shared box's bit.
TEST_F(HardwareSettingsWindowGuiTest, ExternalPhyBoxesExcludeEachOtherAndHelpShowsTheText) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  ASSERT_TRUE(box.SetParamValue(board_options2, uint16_t{0x0048}));
  HardwareSettingsWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  EXPECT_EQ(wnd.GetTitle(), "Hardware Settings");
  ASSERT_EQ(wnd.GetNotebook()->GetPageCount(), 4u);
  EXPECT_EQ(wnd.GetNotebook()->GetPageText(0), "DCDC/ LDO");
  EXPECT_EQ(wnd.GetNotebook()->GetPageText(3), "AFCI");
  EXPECT_TRUE(wnd.GetExtPhyLedPresent()->GetValue());
  EXPECT_TRUE(wnd.GetExtPhyLedShared()->GetValue());
  EXPECT_FALSE(wnd.GetAfci()->IsEnabled());  // 12538 holds no AFCI block
  EXPECT_TRUE(wnd.GetHelpButton()->IsEnabled());
  RunModal(wnd, [&] {
    // Each box clears the other when checked, and toggling a checked box clears it too, so the
    // first click leaves both unchecked.
    Toggle(wnd.GetExtPhyLedPresent());  // unchecks the present box itself, and the shared one
    EXPECT_FALSE(wnd.GetExtPhyLedShared()->GetValue());
    Toggle(wnd.GetExtPhyLedShared());
    EXPECT_TRUE(wnd.GetExtPhyLedShared()->GetValue());
    EXPECT_FALSE(wnd.GetExtPhyLedPresent()->GetValue());
    Toggle(wnd.GetExtPhyLedPresent());
    EXPECT_TRUE(wnd.GetExtPhyLedPresent()->GetValue());
    EXPECT_FALSE(wnd.GetExtPhyLedShared()->GetValue());
    // On page 2 the help button opens a frame for the beacon offset text, which the next lines
    // look up.
    wnd.GetNotebook()->SetSelection(2);
    Click(wnd.GetHelpButton());
    wxFrame* help = wnd.GetLastHelpFrame();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetTitle(), "Default Beacon Offset Adjustment");
    EXPECT_EQ(help->GetId(), 6000);
    // The help frame must still exist while the settings window is modal, so it is not destroyed
    // by the modal loop.
    EXPECT_FALSE(wnd.IsModal() && help->IsBeingDeleted());
    // The frame and its one text share the identifier 6000.
    wxStaticText* text = nullptr;
    for (wxWindow* child : help->GetChildren())
      if (child->GetId() == 6000 && !text) text = dynamic_cast<wxStaticText*>(child);
    const std::string shown = text ? text->GetLabel().ToStdString(wxConvUTF8) : std::string();
    EXPECT_NE(text, nullptr);
    EXPECT_EQ(shown, HardwareSettingsRules::HelpText());
    // Seven paragraphs joined by an empty line, one newline at the end; the two blanks of the sixth.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 13);
    EXPECT_NE(shown.find("(\"60Hz  Default beacon offset\" if at 60Hz)."), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - 2), ".\n");
    KeepScreenshot(help, "hardware_settings_help");
    KeepScreenshot(&wnd, "hardware_settings_k7_beacon_page");
    Click(wnd.GetOkButton());
  });
  EXPECT_EQ(Stored(board_options2), 0x0008u);
}

// The K3 image holds none of these parameters, so every listed control is disabled and OK must
// close without writes or messages.
TEST_F(HardwareSettingsWindowGuiTest, K3ImageDisablesEveryControlAndOkChangesNothing) {
  Load(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev);
  HardwareSettingsWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  for (wxWindow* w : std::initializer_list<wxWindow*>{
           wnd.GetLdo1V(), wnd.GetDcdc(), wnd.GetLdo2V5(), wnd.GetExtPhyLedShared(), wnd.GetExtPhyLedPresent(),
           wnd.GetDisableBeaconOffset(), wnd.GetHelpButton(), wnd.GetOffset60Hz(), wnd.GetOffset50Hz(), wnd.GetAfci(),
           wnd.GetZeroCross()})
    EXPECT_FALSE(w->IsEnabled()) << w->GetId();
  RunModal(wnd, [&] {
    KeepScreenshot(&wnd, "hardware_settings_k3_image");
    Click(wnd.GetOkButton());
  });
  EXPECT_FALSE(wnd.IsShown());
  EXPECT_EQ(box.GetNumParamsModified(), 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

// --- IGMP

using IGMPWindowGuiTest = DeviceWindowTest<IGMPHelper>;

// Snooping word 0x06 has bit 0 clear, so snooping reads "Disable" and the three dependent radio
// boxes are locked; their set bits show as selection 0.
TEST_F(IGMPWindowGuiTest, K3SnoopingSwitchedOnSuppressionInvertedRobustnessAndPolicy) {
  Load(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev);
  ASSERT_TRUE(box.SetParamValue(bridgefw_igmp_snooping, uint8_t{0x06}));  // off; leave and join bits set
  IGMPWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  EXPECT_EQ(wnd.GetTitle(), "IGMP");
  EXPECT_EQ(wnd.GetSize(), wxSize(500, 650));
  EXPECT_EQ(wnd.GetSnooping()->GetStringSelection(), "Disable");
  for (wxRadioBox* r : {wnd.GetLeave(), wnd.GetJoin(), wnd.GetIotJoin()}) {
    EXPECT_FALSE(r->IsEnabled());
    EXPECT_EQ(r->GetSelection(), 0);
  }
  EXPECT_TRUE(wnd.GetOverrideGmi()->IsEnabled());
  EXPECT_EQ(wnd.GetOverrideGmi()->GetLabel(), "Override GMI option ");
  const int before = box.GetNumParamsModified();
  RunModal(wnd, [&] {
    // Turning snooping on through its event unlocks the dependent boxes at once, before OK.
    Select(wnd.GetSnooping(), 1);
    for (wxRadioBox* r : {wnd.GetLeave(), wnd.GetJoin(), wnd.GetIotJoin()}) EXPECT_TRUE(r->IsEnabled());
    Type(wnd.GetRobustness(), "300");
    wnd.GetNotebook()->SetSelection(1);
    Select(wnd.GetDumpUnknown(), 3);  // "Intelligent choice B"
    KeepScreenshot(&wnd, "igmp_k3_dump_unknown");
    wnd.GetNotebook()->SetSelection(0);
    KeepScreenshot(&wnd, "igmp_k3_general");
    // 109 holds 8 bits: 300 is refused with a message and the window stays open, nothing written.
    Click(wnd.GetOkButton());
    EXPECT_TRUE(wnd.IsShown());
    EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{"Value of robustness variable must be a number from 0 to 255"}));
    EXPECT_EQ(box.GetNumParamsModified(), before);
    Type(wnd.GetRobustness(), "255");
    Click(wnd.GetOkButton());
  });
  EXPECT_FALSE(wnd.IsShown());
  // Snooping on plus the other edits give 0x0D in place of 0x06; robustness and dump-unknown are
  // stored as chosen.
  EXPECT_EQ(Stored(bridgefw_igmp_snooping), 0x0Du);
  EXPECT_EQ(Stored(igmpsnoop_robustness_variable), 255u);
  EXPECT_EQ(Stored(igmpsnoop_dump_unknown), 3u);
}

// K7 disables the GMI override; with word 0x0F, Leave shows "Enable" while Join and IotJoin show
// "Disable".
TEST_F(IGMPWindowGuiTest, K7HasNoGmiOverrideAndK4NoEditableControl) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  ASSERT_TRUE(box.SetParamValue(bridgefw_igmp_snooping, uint8_t{0x0F}));
  {
    IGMPWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    EXPECT_FALSE(wnd.GetOverrideGmi()->IsEnabled());
    EXPECT_EQ(wnd.GetLeave()->GetStringSelection(), "Enable");
    EXPECT_EQ(wnd.GetJoin()->GetStringSelection(), "Disable");
    EXPECT_EQ(wnd.GetIotJoin()->GetStringSelection(), "Disable");
    RunModal(wnd, [&] {
      Select(wnd.GetJoin(), 1);  // "Enable": bit 2 cleared
      // Only the leading number of "5 times" is used: 5 is stored and OK is not refused.
      Type(wnd.GetRobustness(), "5 times");
      Click(wnd.GetOkButton());
    });
    // 0x0F with bit 2 cleared gives 0x0B.
    EXPECT_EQ(Stored(bridgefw_igmp_snooping), 0x0Bu);
    EXPECT_EQ(Stored(igmpsnoop_robustness_variable), 5u);
  }
  // The K4 image leaves every control disabled and robustness empty; OK must write nothing.
  Load(FLASH_TYPE_K4_PARAMCONFIG_A, settingstest::kK4Rev);
  IGMPWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  for (wxWindow* w : std::initializer_list<wxWindow*>{wnd.GetSnooping(), wnd.GetLeave(), wnd.GetJoin(),
                                                      wnd.GetIotJoin(), wnd.GetOverrideGmi(), wnd.GetDumpUnknown(),
                                                      wnd.GetRobustness()})
    EXPECT_FALSE(w->IsEnabled()) << w->GetId();
  EXPECT_EQ(wnd.GetRobustness()->GetValue(), "");
  RunModal(wnd, [&] {
    KeepScreenshot(&wnd, "igmp_k4_image");
    Click(wnd.GetOkButton());
  });
  EXPECT_FALSE(wnd.IsShown());
  EXPECT_EQ(box.GetNumParamsModified(), 0);
}

// --- neighbour network isolation

using NetIsolationWindowGuiTest = DeviceWindowTest<NetIsolationHelper>;

// The level fields are editable only on K3 and the SINR threshold and decision only on K7; K4 has
// none. Each family writes only what it can edit, counted below.
TEST_F(NetIsolationWindowGuiTest, EachFamilyEditsItsOwnPages) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    bool k3, k7;
  };
  for (const Case& c : {Case{"k3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev, true, false},
                        Case{"k7", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, false, true},
                        Case{"k4", FLASH_TYPE_K4_PARAMCONFIG_A, settingstest::kK4Rev, false, false}}) {
    SCOPED_TRACE(c.name);
    Load(c.kind, c.revision);
    // Unchecked: a family whose image lacks a parameter only fails that write, and the case still
    // runs.
    box.SetParamValue(isolation_level, uint8_t{4});
    box.SetParamValue(nni_sinr_thr, uint8_t{9});
    box.SetParamValue(nni_ctrl, uint8_t{3});
    const int before = box.GetNumParamsModified();
    // The identifier 77 is passed instead of -1 as in the other tests.
    NetIsolationWnd wnd(nullptr, &helper, 77);
    helper.UpdateView();
    EXPECT_EQ(wnd.GetTitle(), "Neighbor NW Isolation");
    ASSERT_EQ(wnd.GetNotebook()->GetPageCount(), 3u);
    EXPECT_EQ(wnd.GetNotebook()->GetPageText(2), "HVTK7A Family - Control Settings");
    EXPECT_EQ(wnd.GetLevel()->IsEnabled(), c.k3);
    EXPECT_EQ(wnd.GetLevelManufacturer()->IsEnabled(), c.k3);
    EXPECT_EQ(wnd.GetSinrThreshold()->IsEnabled(), c.k7);
    EXPECT_EQ(wnd.GetDecision()->IsEnabled(), c.k7);
    if (c.k3) { EXPECT_EQ(wnd.GetLevel()->GetValue(), "4"); }
    if (c.k7) {
      EXPECT_EQ(wnd.GetSinrThreshold()->GetValue(), "9");
      // nni_ctrl 3 reads as "Local"; selecting entry 0 below stores 2, so the choice maps to bit
      // 0.
      EXPECT_EQ(wnd.GetDecision()->GetStringSelection(), "Local");
    }
    RunModal(wnd, [&] {
      if (c.k7) wnd.GetNotebook()->SetSelection(1);
      KeepScreenshot(&wnd, std::string("net_isolation_") + c.name);
      if (c.k3) {
        // 8 bits: 300 is refused with a message naming the field, the window stays open.
        Type(wnd.GetLevel(), "300");
        Click(wnd.GetOkButton());
        EXPECT_TRUE(wnd.IsShown());
        EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{"Network Isolation Level must be a number from 0 to 255"}));
        EXPECT_EQ(box.GetNumParamsModified(), before);
        // The refusal box is cleared so the final check that no dialog was shown covers only the
        // second OK.
        dialogs.shown.clear();
        Type(wnd.GetLevel(), "44");
      }
      if (c.k7) {
        Type(wnd.GetSinrThreshold(), "12");
        Select(wnd.GetDecision(), 0);
      }
      Click(wnd.GetOkButton());
    });
    EXPECT_FALSE(wnd.IsShown());
    EXPECT_TRUE(dialogs.shown.empty());
    if (c.k3) { EXPECT_EQ(Stored(isolation_level), 44u); }
    if (c.k7) {
      EXPECT_EQ(Stored(nni_sinr_thr), 12u);
      EXPECT_EQ(Stored(nni_ctrl), 2u);
    }
    // One write for K3 (the level) and two for K7 (threshold and control); K4 adds none.
    EXPECT_EQ(box.GetNumParamsModified(), before + (c.k3 ? 1 : 0) + (c.k7 ? 2 : 0));
  }
}

}  // namespace
