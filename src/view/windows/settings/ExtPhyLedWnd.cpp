// The "HVTE2 Leds" window: two choices in one row.
#include "ExtPhyLedWnd.h"

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ExtPhyLedRules.h"

// The ids come from wxNewId during static initialisation, so each control id is unique within the
// run.
const long ExtPhyLedWnd::ID_STATICTEXT103 = wxNewId();
const long ExtPhyLedWnd::ID_CHOICE_LED_WIRED_TO = wxNewId();
const long ExtPhyLedWnd::ID_STATICTEXT104 = wxNewId();
const long ExtPhyLedWnd::ID_CHOICE_LED_EXT_ETH_IND = wxNewId();

// The id, position and size arguments are ignored.
ExtPhyLedWnd::ExtPhyLedWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("HVTE2 Leds")) {
  // Every control is a child of the base frame's panel, whose best size later drives the window
  // size.
  wxPanel* panel = GetPanel();
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(panel, ID_STATICTEXT103, _("Wired to = ")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_wiredTo = new wxChoice(panel, ID_CHOICE_LED_WIRED_TO);
  // Item index equals field value. ExtPhyLedRules checks selections against kWiredToItems (5) and
  // kIndicationItems (6), so these lists must keep those lengths.
  for (const char* item : {"Disabled", "Phy Output Led1", "Phy Output Led2", "Phy Output Led3", "Phy Output Led4"})
    m_wiredTo->Append(wxGetTranslation(item));
  row->Add(m_wiredTo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  row->Add(new wxStaticText(panel, ID_STATICTEXT104, _("Indication = ")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_indication = new wxChoice(panel, ID_CHOICE_LED_EXT_ETH_IND);
  for (const char* item : {"Disabled", "Copper link", "Copper receive activity",
                           "Device is receiving or transmiting packets",
                           "Interrupt indication based on changes in the PHY status",
                           "Copper link and device is receiving or transmiting packets"})
    m_indication->Append(wxGetTranslation(item));
  // Proportion 1 gives the indication choice, with its long items, whatever width the row has
  // left.
  row->Add(m_indication, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  GetContentSizer()->Add(row, 0, wxALL | wxEXPAND, 5);
  // Both choices start disabled; only UpdateUI enables them, and only when the LED is mounted.
  EnableViewControls(false);
  SetMinSize(wxSize(600, 300));
  // The row is wider than 600: the window opens wide enough to show both choices whole.
  wxSize size = ClientToWindowSize(panel->GetBestSize());
  // IncTo grows each dimension to at least the minimum, so the window is never smaller than 600 x
  // 300 but may be wider.
  size.IncTo(GetMinSize());
  SetSize(size);
  FinishLayout();
}

ExtPhyLedWnd::~ExtPhyLedWnd() = default;

bool ExtPhyLedWnd::RequiredParamsAreSupported(CustomParamContainer* container) {
  return container && ExtPhyLedRules::RequiredParamsAreSupported(*container);
}

void ExtPhyLedWnd::UpdateExtPhyLed(CustomParamContainer* container) {
  const ExtPhyLedRules::View view = ExtPhyLedRules::Show(*container);
  // A value without an item shows no selection.
  m_wiredTo->SetSelection(view.wiredTo);
  // SetSelection(-1) is wxNOT_FOUND, which clears any selection left from an earlier load.
  m_indication->SetSelection(view.indication);
}

bool ExtPhyLedWnd::UpdateUI(CustomParamContainer* container) {
  // A null container or an image without both parameters still returns true: the load goes on with
  // the choices disabled.
  if (!RequiredParamsAreSupported(container)) {
    EnableViewControls(false);
    return true;
  }
  // Editable checks support again and reads bit 3 of parameter 265. UpdateExtPhyLed dereferences
  // the container only on this path, after the null test above.
  const bool mounted = ExtPhyLedRules::Editable(*container);
  EnableViewControls(mounted);
  if (mounted) UpdateExtPhyLed(container);
  return true;
}

bool ExtPhyLedWnd::GetUIValues(CustomParamContainer* container) {
  // GetSelection returns wxNOT_FOUND (-1) for a choice with no selection, which Save treats as
  // "keep the stored field".
  return container && ExtPhyLedRules::Save(*container, m_wiredTo->GetSelection(), m_indication->GetSelection());
}

// The two choices are always switched together, so they never differ in enabled state.
void ExtPhyLedWnd::EnableViewControls(bool enable) {
  m_indication->Enable(enable);
  m_wiredTo->Enable(enable);
}
