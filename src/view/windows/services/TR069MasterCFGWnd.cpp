// The "TR069 Master Configuration" window: layout and parameter 216 through its rules.
#include "TR069MasterCFGWnd.h"

#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "CustomParamContainer.h"
#include "TR069MasterRules.h"

// Each ID is drawn once, at static initialisation, and stays unique in the running program.
const long TR069MasterCFGWnd::ID_NOTEBOOK1 = wxNewId();
const long TR069MasterCFGWnd::ID_PANEL2 = wxNewId();
const long TR069MasterCFGWnd::ID_STATICTEXT1 = wxNewId();
const long TR069MasterCFGWnd::ID_CHOICE1 = wxNewId();
const long TR069MasterCFGWnd::ID_STATICTEXT2 = wxNewId();
const long TR069MasterCFGWnd::ID_CHOICE2 = wxNewId();

namespace {

// The entry's index is the value stored in the nibble.
wxArrayString Pins() {
  // The order is the stored value: "NONE" is 0, "PIN76 (LED1)" is 1 and so on up to "PIN71 (LED6)"
  // as 6, seven items as kPinItems counts.
  wxArrayString items;
  for (const char* t : {"NONE", "PIN76 (LED1)", "PIN75 (LED2)", "PIN74 (LED3)", "PIN73 (LED4)", "PIN72 (LED5)",
                        "PIN71 (LED6)"})
    items.Add(t);
  return items;
}

// Any negative item clears the choice's selection.
void Select(wxChoice* choice, int item) { choice->SetSelection(item >= 0 ? item : wxNOT_FOUND); }

}  // namespace

TR069MasterCFGWnd::TR069MasterCFGWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("TR069 Master Configuration")) {
  auto* book = new wxNotebook(GetPanel(), ID_NOTEBOOK1);
  auto* page = new wxPanel(book, ID_PANEL2);
  // Two columns with no gaps: labels in column 0, choices in column 1, which grows, so the choices
  // stretch with the window.
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(page, ID_STATICTEXT1, _("TR069c 3v3 Power Control")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 8);
  m_power = new wxChoice(page, ID_CHOICE1, wxDefaultPosition, wxDefaultSize, Pins());
  grid->Add(m_power, 1, wxALL | wxEXPAND, 8);
  grid->Add(new wxStaticText(page, ID_STATICTEXT2, _("TR069c Reset Control ")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 8);
  m_reset = new wxChoice(page, ID_CHOICE2, wxDefaultPosition, wxDefaultSize, Pins());
  grid->Add(m_reset, 1, wxALL | wxEXPAND, 8);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(grid, 0, wxALL | wxEXPAND, 5);
  page->SetSizer(sizer);
  book->AddPage(page, _("Control Signals"), false);
  GetContentSizer()->Add(book, 1, wxEXPAND);
  SetClientSize(548, 407);
  FinishLayout();
}

TR069MasterCFGWnd::~TR069MasterCFGWnd() = default;

bool TR069MasterCFGWnd::UpdateUI(CustomParamContainer* container) {
  // A null container counts as an image of no channel, so Show returns the disabled view.
  const t_param_channel channel = container ? container->GetFlashChannel() : PARAM_CHANNEL_NONE;
  uint16_t stored = 0;
  // `stored` stays 0 when 216 cannot be read; Show then ignores it.
  const bool readable = container && container->GetParamValue(tr069_configuration, stored);
  const tr069_master_rules::View view = tr069_master_rules::Show(channel, readable, stored);
  // Selections change only on a K3 image, where a readable 216 selects its nibbles and an
  // unreadable one clears both choices.
  if (channel == PARAM_CHANNEL_K3) {
    Select(m_power, view.power);
    Select(m_reset, view.reset);
  }
  EnableViewControls(view.enabled);
  return true;
}

bool TR069MasterCFGWnd::GetUIValues(CustomParamContainer* container) {
  if (!container || container->GetFlashChannel() != PARAM_CHANNEL_K3) return true;
  uint16_t stored = 0;
  if (!container->GetParamValue(tr069_configuration, stored)) return true;
  // For example, with stored 0x1234, power item 2 and no reset selection, the result is 0x1232.
  const uint16_t value = tr069_master_rules::Compose(stored, m_power->GetSelection(), m_reset->GetSelection());
  // An unchanged value is not written, so an image whose choices were left alone is not touched.
  if (value != stored) container->SetParamValue(tr069_configuration, value);
  return true;
}

void TR069MasterCFGWnd::EnableViewControls(bool enable) {
  m_power->Enable(enable);
  m_reset->Enable(enable);
}
