// The "IGMP" window: a "General" page and a "Dump Unknown" page of radio boxes.
#include "IGMPWnd.h"

#include <initializer_list>
#include <utility>

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "utils.h"

const long IGMPWnd::ID_NOTEBOOK1 = wxNewId();
const long IGMPWnd::ID_PANEL2 = wxNewId();
const long IGMPWnd::ID_RADIOBOX1 = wxNewId();
const long IGMPWnd::ID_RADIOBOX5 = wxNewId();
const long IGMPWnd::ID_RADIOBOX6 = wxNewId();
const long IGMPWnd::ID_RADIOBOX4 = wxNewId();
const long IGMPWnd::ID_STATICTEXT1 = wxNewId();
const long IGMPWnd::ID_TEXTCTRL2 = wxNewId();
const long IGMPWnd::ID_RADIOBOX3 = wxNewId();
const long IGMPWnd::ID_PANEL3 = wxNewId();
const long IGMPWnd::ID_TEXTCTRL1 = wxNewId();
const long IGMPWnd::ID_RADIOBOX2 = wxNewId();
const long IGMPWnd::ID_STATICTEXT3 = wxNewId();
const long IGMPWnd::ID_STATICTEXT4 = wxNewId();

using Rules = IGMPRules;

// The id goes unused as well; every control sits under GetPanel() through the notebook.
IGMPWnd::IGMPWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("IGMP")) {
  m_notebook = new wxNotebook(GetPanel(), ID_NOTEBOOK1);
  const wxString yesNo[] = {_("Disable"), _("Enable")};
  // Each yes/no box has two items in one column, index 0 "Disable" and 1 "Enable", which are the
  // indices IGMPRules reads as selections.
  const auto radio = [&](wxWindow* parent, long id, const wxString& label) {
    auto* box = new wxRadioBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 2, yesNo, 1, wxRA_SPECIFY_COLS);
    box->SetSelection(0);
    return box;
  };

  auto* general = new wxPanel(m_notebook, ID_PANEL2);
  auto* generalSizer = new wxBoxSizer(wxVERTICAL);
  m_snooping = radio(general, ID_RADIOBOX1, _("IGMP Snooping"));
  generalSizer->Add(m_snooping, 0, wxALL | wxEXPAND, 5);
  auto* suppression = new wxStaticBoxSizer(wxHORIZONTAL, general, _("IGMP Report Suppression"));
  // The suppression boxes are children of the static box rather than of the page, as a static box
  // sizer expects.
  m_leave = radio(suppression->GetStaticBox(), ID_RADIOBOX5, _("Leave Suppression"));
  m_join = radio(suppression->GetStaticBox(), ID_RADIOBOX6, _("Join Suppression"));
  m_iotJoin = radio(suppression->GetStaticBox(), ID_RADIOBOX4, _("IOT Join Suppression"));
  for (wxRadioBox* r : {m_leave, m_join, m_iotJoin}) suppression->Add(r, 1, wxALL, 5);
  generalSizer->Add(suppression, 0, wxALL | wxEXPAND, 5);
  auto* robustness = new wxBoxSizer(wxHORIZONTAL);
  robustness->Add(new wxStaticText(general, ID_STATICTEXT1, _("Value of robustness variable")), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_robustness = new wxTextCtrl(general, ID_TEXTCTRL2, wxEmptyString);
  robustness->Add(m_robustness, 1, wxALL, 5);
  generalSizer->Add(robustness, 0, wxALL | wxEXPAND, 5);
  m_overrideGmi = radio(general, ID_RADIOBOX3, _("Override GMI option "));
  generalSizer->Add(m_overrideGmi, 0, wxALL | wxEXPAND, 5);
  general->SetSizer(generalSizer);
  m_notebook->AddPage(general, _("General"), false);

  auto* dump = new wxPanel(m_notebook, ID_PANEL3);
  auto* dumpSizer = new wxBoxSizer(wxVERTICAL);
  auto* about = new wxStaticBoxSizer(wxVERTICAL, dump, wxEmptyString);
  about->Add(new wxTextCtrl(about->GetStaticBox(), ID_TEXTCTRL1,
                            _("This feature allows dropping any multicast data that has not been requested by any "
                              "client connected to the powerline network."),
                            wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP),
             1, wxALL | wxEXPAND, 5);
  // Boxes close together: the two notes take seven lines each.
  dumpSizer->Add(about, 0, wxALL | wxEXPAND, 3);
  const wxString policies[] = {_("Forward unknown multicast data packets"), _("Discard unknown multicast data packets"),
                               _("Intelligent choice A"), _("Intelligent choice B")};
  // Four items in one column; an item's index is the value written to parameter 94, so their order
  // must match what the image stores and kDumpUnknownItems.
  m_dumpUnknown = new wxRadioBox(dump, ID_RADIOBOX2, wxEmptyString, wxDefaultPosition, wxDefaultSize, 4, policies, 1,
                                 wxRA_SPECIFY_COLS);
  m_dumpUnknown->SetSelection(0);
  dumpSizer->Add(m_dumpUnknown, 0, wxALL | wxEXPAND, 3);
  // The notes are wider than the page: each wraps to the width its box gets in the 500-pixel window
  // (less the borders around the notebook, the page, the box and the text, and the box's frame), so
  // all three of their lines show.
  const int noteWidth = 500 - 2 * (5 + 5 + 3 + 5 + 5) - 20;
  const auto note = [&](const wxString& title, long id, const wxString& text) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, dump, title);
    auto* label = new wxStaticText(box->GetStaticBox(), id, text);
    // Wrap breaks the text at that width, so the sizer takes the height of the wrapped lines.
    label->Wrap(noteWidth);
    box->Add(label, 0, wxALL, 5);
    dumpSizer->Add(box, 0, wxALL | wxEXPAND, 3);
  };
  note(_("Notes - Intelligent choice A"), ID_STATICTEXT3,
       _("1) After a reset or no client joined: Discard unknown multicast data packets.\n2) After the reception of a "
         "query plus MRT time: Discard unknown multicast data packets.\n3) After a network restart: Forward unknown "
         "multicast data packets.\n"));
  note(_("Notes - Intelligent choice B"), ID_STATICTEXT4,
       _("1) After a reset or no client joined: Forward unknown multicast data packets.\n2) After the reception of a "
         "query plus MRT time: Discard unknown multicast data packets.\n3) After a network restart: Forward unknown "
         "multicast data packets.\n"));
  dump->SetSizer(dumpSizer);
  m_notebook->AddPage(dump, _("Dump Unknown"), false);
  GetContentSizer()->Add(m_notebook, 1, wxALL | wxEXPAND, 5);

  // Only the snooping box changes other controls; the other two bindings just record that the user
  // picked an item, which decides whether a stored value without an item is kept or overwritten.
  Bind(wxEVT_RADIOBOX, &IGMPWnd::On_BRIDGEFW_IGMP_SNOOPING_RadioBoxSelect1, this, ID_RADIOBOX1);
  Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { m_dumpTouched = true; }, ID_RADIOBOX2);
  Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { m_gmiTouched = true; }, ID_RADIOBOX3);

  SetClientSize(451, 560);
  FinishLayout();
  // Set after the layout, this fixes the outer size at 500 x 650 whatever size the content asked
  // for.
  SetSize(500, 650);
  Centre(wxBOTH);
}

IGMPWnd::~IGMPWnd() = default;

// Enables every control first, so a null container leaves the window editable with its contents
// unchanged; Show then disables what the image lacks.
bool IGMPWnd::UpdateUI(CustomParamContainer* container) {
  EnableViewControls(true);
  if (!container) return true;
  Rules::Controls current;
  const std::pair<Rules::Radio*, wxRadioBox*> radios[] = {
      {&current.snooping, m_snooping}, {&current.leave, m_leave},           {&current.join, m_join},
      {&current.iotJoin, m_iotJoin},   {&current.dumpUnknown, m_dumpUnknown}, {&current.overrideGmi, m_overrideGmi}};
  // The current items go to Show, so a box whose parameter is missing or out of range keeps the
  // item it shows.
  for (const auto& r : radios) r.first->selection = r.second->GetSelection();
  current.robustness = utils::tostdString(m_robustness->GetValue());
  const Rules::Controls shown = Rules::Show(*container, current);
  const Rules::Radio* results[] = {&shown.snooping, &shown.leave, &shown.join, &shown.iotJoin, &shown.dumpUnknown,
                                   &shown.overrideGmi};
  // Six entries, with radios and results matched pair by pair in the same order.
  for (size_t i = 0; i < 6; ++i) {
    radios[i].second->SetSelection(results[i]->selection);
    radios[i].second->Enable(results[i]->enabled);
  }
  // ChangeValue, unlike SetValue, sends no text event.
  m_robustness->ChangeValue(wxString::FromUTF8(shown.robustness.c_str()));
  m_robustness->Enable(shown.robustnessEnabled);
  // Cleared after the fill because the SetSelection calls above send no selection event; only
  // later picks by the user count as touched.
  m_dumpTouched = m_gmiTouched = false;
  return true;
}

bool IGMPWnd::GetUIValues(CustomParamContainer* container) {
  if (!container) return true;
  Rules::Controls c;
  const std::pair<Rules::Radio*, wxRadioBox*> radios[] = {
      {&c.snooping, m_snooping}, {&c.leave, m_leave},           {&c.join, m_join},
      {&c.iotJoin, m_iotJoin},   {&c.dumpUnknown, m_dumpUnknown}, {&c.overrideGmi, m_overrideGmi}};
  for (const auto& r : radios) {
    r.first->selection = r.second->GetSelection();
    // IsThisEnabled reads each box's own flag, so a box disabled by Show or by the snooping
    // handler reaches Save as disabled, and its bits or item are not written.
    r.first->enabled = r.second->IsThisEnabled();
  }
  c.dumpUnknown.touched = m_dumpTouched;
  c.overrideGmi.touched = m_gmiTouched;
  c.robustness = utils::tostdString(m_robustness->GetValue());
  c.robustnessEnabled = m_robustness->IsThisEnabled();
  Rules::Save(*container, c);
  return true;
}

// Only the editable controls are switched; the notebook and the read-only notes stay as they are.
void IGMPWnd::EnableViewControls(bool enable) {
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_snooping, m_leave, m_join, m_iotJoin, m_overrideGmi,
                                                      m_dumpUnknown, m_robustness})
    w->Enable(enable);
}

// Changes only the enabled state; the suppression boxes keep their items, so switching snooping
// off and on again shows them as before.
void IGMPWnd::On_BRIDGEFW_IGMP_SNOOPING_RadioBoxSelect1(wxCommandEvent&) {
  const bool on = m_snooping->GetSelection() == 1;
  for (wxRadioBox* r : {m_leave, m_join, m_iotJoin}) r->Enable(on);
}
