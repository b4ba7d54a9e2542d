// The "User Settings" window: two pages of check boxes, one box per bit and level.
#include "UserSettingsWnd.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

// Every identifier is taken from wxNewId while statics are initialised. The values are distinct
// while the program runs but are not fixed numbers, so code should compare against these
// constants, never against literals.
const long UserSettingsWnd::ID_NOTEBOOK = wxNewId();
const long UserSettingsWnd::ID_LED_OFF_PANEL = wxNewId();
const long UserSettingsWnd::ID_GMII_OFF_PANEL = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_ETH_LED_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_PWR_LED_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_PLC_LED_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_BOOT_LED_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_PAIRING_LED_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_FRST_NETRST_LED_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_STANDBY_LED_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_UPGRADE_LED_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_ETH_LED_MANUF = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_PWR_LED_MANUF = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_PLC_LED_MANUF = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_BOOT_LED_MANUF = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_PAIRING_LED_MANUF = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_FRST_NETRST_LED_MANUF = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_STANDBY_LED_MANUF = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_UPGRADE_LED_MANUF = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_GMII0_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_GMII1_USER = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_GMII0_MANUF = wxNewId();
const long UserSettingsWnd::ID_CHECKBOX_GMII1_MANUF = wxNewId();

namespace {

// One check box: its identifiers at user and manufacturer level, its label and the bit it stands for
// in parameters 351 and 350.
struct BitBox {
  // Holds the address of the identifier constant, not its value. The value is read only when the
  // constructor builds the boxes, by which time wxNewId has assigned it.
  const long* userId;
  const long* manufacturerId;
  const char* label;
  // Index into m_user, m_manufacturer and UserSettingsRules::Level, so it must be 0 to 9.
  int bit;
};

// Rows appear on the page in this order, and the bits run 0 to 7 to match the LED slots of a
// Level.
const BitBox kLedBoxes[] = {
    {&UserSettingsWnd::ID_CHECKBOX_ETH_LED_USER, &UserSettingsWnd::ID_CHECKBOX_ETH_LED_MANUF, "Eth Led", 0},
    {&UserSettingsWnd::ID_CHECKBOX_PWR_LED_USER, &UserSettingsWnd::ID_CHECKBOX_PWR_LED_MANUF, "Power Led", 1},
    {&UserSettingsWnd::ID_CHECKBOX_PLC_LED_USER, &UserSettingsWnd::ID_CHECKBOX_PLC_LED_MANUF, "PLC Led", 2},
    {&UserSettingsWnd::ID_CHECKBOX_BOOT_LED_USER, &UserSettingsWnd::ID_CHECKBOX_BOOT_LED_MANUF, "Boot Led", 3},
    {&UserSettingsWnd::ID_CHECKBOX_PAIRING_LED_USER, &UserSettingsWnd::ID_CHECKBOX_PAIRING_LED_MANUF, "Pairing Led", 4},
    {&UserSettingsWnd::ID_CHECKBOX_FRST_NETRST_LED_USER, &UserSettingsWnd::ID_CHECKBOX_FRST_NETRST_LED_MANUF,
     "Frst NetRst Led", 5},
    {&UserSettingsWnd::ID_CHECKBOX_STANDBY_LED_USER, &UserSettingsWnd::ID_CHECKBOX_STANDBY_LED_MANUF, "Standby Led", 6},
    {&UserSettingsWnd::ID_CHECKBOX_UPGRADE_LED_USER, &UserSettingsWnd::ID_CHECKBOX_UPGRADE_LED_MANUF, "Upgrade Led", 7},
};

// Bits 8 and 9 continue the numbering, so the two pages together fill all ten slots of each box
// array.
const BitBox kGmiiBoxes[] = {
    {&UserSettingsWnd::ID_CHECKBOX_GMII0_USER, &UserSettingsWnd::ID_CHECKBOX_GMII0_MANUF, "ETH0 Disabled", 8},
    {&UserSettingsWnd::ID_CHECKBOX_GMII1_USER, &UserSettingsWnd::ID_CHECKBOX_GMII1_MANUF, "ETH1 Disabled", 9},
};

}  // namespace

UserSettingsWnd::UserSettingsWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("User Settings")) {
  wxPanel* panel = GetPanel();
  panel->SetMinSize(wxSize(320, 360));
  m_notebook = new wxNotebook(panel, ID_NOTEBOOK);
  // A page: a "User Level" box and a "Manufacturer Level" box, each with one check box per row.
  const auto page = [&](long pageId, const wxString& title, const BitBox* boxes, size_t count) {
    auto* p = new wxPanel(m_notebook, pageId);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The user level is built first, so its box sits on the left of the row.
    for (bool manufacturer : {false, true}) {
      auto* level = new wxStaticBoxSizer(wxVERTICAL, p, manufacturer ? _("Manufacturer Level") : _("User Level"));
      for (size_t i = 0; i < count; ++i) {
        const BitBox& b = boxes[i];
        // The check box is parented to the static box, which is what wxStaticBoxSizer expects for
        // its contents. Each box gets the identifier of its level.
        auto* box = new wxCheckBox(level->GetStaticBox(), *(manufacturer ? b.manufacturerId : b.userId),
                                   wxGetTranslation(b.label));
        box->SetValue(false);
        (manufacturer ? m_manufacturer : m_user)[b.bit] = box;
        level->Add(box, 0, wxALL, 3);
      }
      row->Add(level, 1, wxALL | wxEXPAND, 5);
    }
    p->SetSizer(row);
    m_notebook->AddPage(p, title, false);
  };
  // The element count comes from sizeof, so adding a row to either table needs no other change
  // here, as long as its bit stays within 0 to 9.
  page(ID_LED_OFF_PANEL, _("Switch Off Leds"), kLedBoxes, sizeof kLedBoxes / sizeof kLedBoxes[0]);
  page(ID_GMII_OFF_PANEL, _("Disable GMII"), kGmiiBoxes, sizeof kGmiiBoxes / sizeof kGmiiBoxes[0]);
  GetContentSizer()->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  SetSize(350, 400);
  KeepContentWhole();
  FinishLayout();
}

UserSettingsWnd::~UserSettingsWnd() = default;

bool UserSettingsWnd::UpdateUI(CustomParamContainer* container) {
  // With no container nothing changes: the boxes keep their state and enabling.
  if (!container) return true;
  const UserSettingsRules::View view = UserSettingsRules::Show(*container);
  EnableViewControls(view.enabled);
  if (!view.enabled) return true;  // the boxes keep what they showed
  // The ten bits are the size of UserSettingsRules::Level: 8 LEDs and 2 GMII interfaces.
  for (int bit = 0; bit < 10; ++bit) {
    m_user[bit]->SetValue(view.user[bit]);
    m_manufacturer[bit]->SetValue(view.manufacturer[bit]);
  }
  return true;
}

UserSettingsRules::Level UserSettingsWnd::Read(bool manufacturer) const {
  UserSettingsRules::Level level{};
  // Each box is read through GetBox; for example, manufacturer true and bit 9 reads the "ETH1
  // Disabled" box on the manufacturer side.
  for (int bit = 0; bit < 10; ++bit) level[bit] = GetBox(manufacturer, bit)->GetValue();
  return level;
}

bool UserSettingsWnd::GetUIValues(CustomParamContainer* container) {
  // Both levels are read even when the image lacks the parameters; Save then ignores them. OK
  // returns true even with a null container.
  if (container) UserSettingsRules::Save(*container, Read(false), Read(true));
  return true;
}

void UserSettingsWnd::EnableViewControls(bool enable) {
  // All ten slots of both levels, covering the boxes on both pages.
  for (int bit = 0; bit < 10; ++bit) {
    m_user[bit]->Enable(enable);
    m_manufacturer[bit]->Enable(enable);
  }
}
