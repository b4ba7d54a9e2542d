// The "Neighbor NW Isolation" window: a K3 page and two K7 pages.
#include "NetIsolationWnd.h"

#include <utility>

#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "NetIsolationRules.h"
#include "utils.h"

// Each identifier is taken from wxNewId during static initialisation, so each one is distinct for
// the run of the program.
const long NetIsolationWnd::ID_NOTEBOOK1 = wxNewId();
const long NetIsolationWnd::ID_PANEL_K3 = wxNewId();
const long NetIsolationWnd::ID_STATICTEXT6 = wxNewId();
const long NetIsolationWnd::ID_TEXTCTRL4 = wxNewId();
const long NetIsolationWnd::ID_STATICTEXT1 = wxNewId();
const long NetIsolationWnd::ID_TEXTCTRL_ISOLATION_LEVEL_MANUFACTURER = wxNewId();
const long NetIsolationWnd::ID_PANEL_K7 = wxNewId();
const long NetIsolationWnd::ID_STATICTEXT2 = wxNewId();
const long NetIsolationWnd::ID_TEXTCTRL_NNI_SINR_THR = wxNewId();
const long NetIsolationWnd::ID_STATICTEXT3 = wxNewId();
const long NetIsolationWnd::ID_PANEL_K7_CTRL_SETTINGS = wxNewId();
const long NetIsolationWnd::ID_RADIOBOX_ISOLATION_DECISION = wxNewId();

using Rules = NetIsolationRules;

// The int identifier argument is ignored. The notebook pages are, in order: 0 holds the two K3
// level fields, 1 holds the K7 threshold, and 2 holds the K7 decision radio box.
NetIsolationWnd::NetIsolationWnd(wxWindow* parent, IMyCustomHelper* helper, int)
    : CustomWndFrame(parent, helper, _("Neighbor NW Isolation")) {
  m_notebook = new wxNotebook(GetPanel(), ID_NOTEBOOK1);

  auto* k3 = new wxPanel(m_notebook, ID_PANEL_K3);
  auto* k3Grid = new wxFlexGridSizer(2);
  m_level = new wxTextCtrl(k3, ID_TEXTCTRL4, wxEmptyString);
  m_levelManufacturer = new wxTextCtrl(k3, ID_TEXTCTRL_ISOLATION_LEVEL_MANUFACTURER, wxEmptyString);
  k3Grid->Add(new wxStaticText(k3, ID_STATICTEXT6, _("Network Isolation Level")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  k3Grid->Add(m_level, 1, wxALL, 5);
  k3Grid->Add(new wxStaticText(k3, ID_STATICTEXT1, _("Manufacturer Network Isolation Level")), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, 5);
  k3Grid->Add(m_levelManufacturer, 1, wxALL, 5);
  k3->SetSizer(k3Grid);
  // Passing false adds the page without selecting it; UpdateUI picks the page once an image is
  // loaded.
  m_notebook->AddPage(k3, _("HVTK3A"), false);

  auto* k7 = new wxPanel(m_notebook, ID_PANEL_K7);
  auto* k7Sizer = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* label = new wxStaticText(k7, ID_STATICTEXT2,
                                 _("Signal vs Interfering Neighbor Network Ratio Threshold for NNMv2 (In dB):"));
  label->Wrap(300);
  row->Add(label, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_sinr = new wxTextCtrl(k7, ID_TEXTCTRL_NNI_SINR_THR, wxEmptyString);
  // As wide as the three digits it takes: the label beside it keeps room for its two lines.
  m_sinr->SetMinSize(m_sinr->GetSizeFromTextSize(m_sinr->GetTextExtent("0000")));
  row->Add(m_sinr, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  k7Sizer->Add(row, 0, wxEXPAND);
  k7Sizer->Add(new wxStaticText(k7, ID_STATICTEXT3, _("(Note: 0 is disabled, >0 is enabled, default is 12dB)")), 0,
               wxALL, 5);
  k7->SetSizer(k7Sizer);
  m_notebook->AddPage(k7, _("HVTK7A Family"), false);
  // Three characters are enough for 0 to 255. A typed "999" still fits, and Refusal turns it down
  // on OK.
  LimitLength(m_sinr, 3);

  auto* k7Ctrl = new wxPanel(m_notebook, ID_PANEL_K7_CTRL_SETTINGS);
  auto* ctrlSizer = new wxBoxSizer(wxVERTICAL);
  const wxString decisions[] = {_("Global"), _("Local")};
  // The box has one column holding two items, so index 0 is "Global" and index 1 is "Local",
  // matching Controls::decision.
  m_decision = new wxRadioBox(k7Ctrl, ID_RADIOBOX_ISOLATION_DECISION, _("Isolation decision"), wxDefaultPosition,
                              wxDefaultSize, 2, decisions, 1, wxRA_SPECIFY_COLS);
  m_decision->SetSelection(0);
  ctrlSizer->Add(m_decision, 0, wxALL, 5);
  k7Ctrl->SetSizer(ctrlSizer);
  m_notebook->AddPage(k7Ctrl, _("HVTK7A Family - Control Settings"), false);

  GetContentSizer()->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  FinishLayout();
  // The fixed client size is set after FinishLayout, so it replaces whatever size the layout
  // produced.
  SetClientSize(424, 190);
  Centre(wxBOTH);
}

NetIsolationWnd::~NetIsolationWnd() = default;

bool NetIsolationWnd::UpdateUI(CustomParamContainer* container) {
  // Everything starts disabled. With no container, the window stays fully disabled and still
  // reports success.
  EnableViewControls(false);
  if (!container) return true;
  // The window opens on the first page of the loaded image's family, not on a disabled one.
  const t_param_channel channel = container->GetFlashChannel();
  // K3 selects page 0 and K7 selects page 1, the threshold page rather than the control settings.
  // Any other channel leaves the current page selected. ChangeSelection sends no page-changing
  // event.
  if (channel == PARAM_CHANNEL_K3 || channel == PARAM_CHANNEL_K7)
    m_notebook->ChangeSelection(channel == PARAM_CHANNEL_K3 ? 0 : 1);
  // The current texts and selection are handed to Show, so the controls of the family Show does
  // not fill keep their contents.
  Rules::Controls current;
  current.level.text = utils::tostdString(m_level->GetValue());
  current.levelManufacturer.text = utils::tostdString(m_levelManufacturer->GetValue());
  current.sinrThreshold.text = utils::tostdString(m_sinr->GetValue());
  current.decision = m_decision->GetSelection();
  const Rules::Controls c = Rules::Show(*container, current);
  const std::pair<const Rules::Field*, wxTextCtrl*> fields[] = {
      {&c.level, m_level}, {&c.levelManufacturer, m_levelManufacturer}, {&c.sinrThreshold, m_sinr}};
  for (const auto& f : fields) {
    // ChangeValue sends no text-change event, unlike SetValue, so loading a value does not look
    // like an edit.
    f.second->ChangeValue(wxString::FromUTF8(f.first->text.c_str()));
    f.second->Enable(f.first->enabled);
  }
  // The selection is applied even when the radio box ends up disabled; in that case it is the
  // selection Show received unchanged.
  m_decision->SetSelection(c.decision);
  m_decision->Enable(c.decisionEnabled);
  return true;
}

bool NetIsolationWnd::GetUIValues(CustomParamContainer* container) {
  // With no container there is nothing to write, and that counts as success.
  if (!container) return true;
  Rules::Controls c;
  c.level.text = utils::tostdString(m_level->GetValue());
  c.levelManufacturer.text = utils::tostdString(m_levelManufacturer->GetValue());
  c.sinrThreshold.text = utils::tostdString(m_sinr->GetValue());
  // The decision is read even when its radio box is disabled. Save applies it only on a K7 image
  // whose flash holds nni_ctrl.
  c.decision = m_decision->GetSelection();
  // Refusal runs before Save. A field out of range therefore shows the error box, returns false
  // and leaves every parameter as stored.
  const std::string refusal = Rules::Refusal(*container, c);
  if (!refusal.empty()) {
    wxMessageBox(wxString::FromUTF8(refusal.c_str()), GetTitle(), wxOK | wxICON_ERROR | wxCENTRE, this);
    return false;
  }
  Rules::Save(*container, c);
  return true;
}

// Enables or disables all four controls together, with no regard to the image's family. UpdateUI
// then re-enables them one by one.
void NetIsolationWnd::EnableViewControls(bool enable) {
  EnableViewControlsHVTK3A(enable);
  EnableViewControlsHVTK7A(enable);
}

void NetIsolationWnd::EnableViewControlsHVTK3A(bool enable) {
  m_level->Enable(enable);
  m_levelManufacturer->Enable(enable);
}

void NetIsolationWnd::EnableViewControlsHVTK7A(bool enable) {
  m_sinr->Enable(enable);
  m_decision->Enable(enable);
}
