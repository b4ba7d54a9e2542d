// PersistenceMode: the "DPW Settings" window and its rules.
#include "PersistenceMode.h"

#include <cctype>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "AppEnv.h"
#include "PersistenceHelper.h"
#include "SettingsStore.h"
#include "common_ui.h"
#include "utils.h"

// The values come from wxNewId at static initialisation. Only these names tie the controls to the
// Bind calls below.
const long PersistenceMode::ID_PANEL1 = wxNewId();
const long PersistenceMode::ID_RADIOBUTTON1 = wxNewId();
const long PersistenceMode::ID_RADIOBUTTON2 = wxNewId();
const long PersistenceMode::ID_RADIOBUTTON3 = wxNewId();
const long PersistenceMode::ID_CHECKBOX1 = wxNewId();
const long PersistenceMode::ID_CHECKBOX2 = wxNewId();
const long PersistenceMode::ID_BUTTON1 = wxNewId();
const long PersistenceMode::ID_BUTTON2 = wxNewId();
const long PersistenceMode::ID_MENUITEM1 = wxNewId();
const long PersistenceMode::ID_MENUITEM2 = wxNewId();

namespace persistence_mode_rules {

// Both boxes checked gives 0, default only gives 1, MAC only gives 2, and neither gives 3. These
// are the values of PersistenceHelper's GuessLevel enum.
int GuessLevel(bool tryDefault, bool tryMacBased) {
  if (tryDefault) return tryMacBased ? 0 : 1;
  return tryMacBased ? 2 : 3;
}

// Inverse of GuessLevel: 0 checks both boxes, 1 checks default only, 2 checks MAC only, and 3 or
// any other value checks neither.
void CheckBoxes(int guessLevel, bool& tryDefault, bool& tryMacBased) {
  tryDefault = guessLevel == 0 || guessLevel == 1;
  tryMacBased = guessLevel == 0 || guessLevel == 2;
}

// Entries come out in the map's key order. For example, {"0a:0b": "pw"} gives "0A:0B: pw" followed
// by two line feeds.
wxString StoredInformationText(const std::map<std::string, std::string>& passwords) {
  if (passwords.empty()) return wxString();
  wxString text;
  for (const auto& entry : passwords) {
    std::string mac = entry.first;
    // Only the MAC is upper-cased; the password is shown exactly as stored.
    for (char& c : mac) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Every line gets one more line feed, so that a blank line separates the entries.
    text += utils::towxString(mac) + ": " + utils::towxString(entry.second) + "\n\n";
  }
  return text;
}

}  // namespace persistence_mode_rules

namespace {

SettingsStore OpenStore() { return SettingsStore(utils::towxString(AppEnv::GetAppName()), AppEnv::GetVendorName()); }

// A missing key or a failed read gives 0, which means the High mode and the level with both boxes
// checked.
int ReadInt(const char* key) {
  SettingsStore store = OpenStore();
  long value = 0;
  return store.Read(wxString(key), value) ? static_cast<int>(value) : 0;
}

}  // namespace

PersistenceMode::PersistenceMode(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size) {
  // Both values are read once, here. Ok writes what the controls show, and m_persMode is its
  // fallback when no radio button is set.
  m_persMode = ReadInt("pers_mode");
  m_guessLevel = ReadInt("guess_level");

  // Two-step creation: the window must exist before the panel and controls below can use it as
  // their parent.
  Create(parent, id, _("DPW Settings"), pos, size, wxDEFAULT_FRAME_STYLE);
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* box = new wxBoxSizer(wxVERTICAL);

  wxStaticBoxSizer* modes = new wxStaticBoxSizer(wxVERTICAL, m_panel, " Persistence Mode ");
  m_high = new wxRadioButton(m_panel, ID_RADIOBUTTON1, "High (remember DAK Password for nodes permanently)",
                             wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_medium = new wxRadioButton(m_panel, ID_RADIOBUTTON2,
                               "Medium (remember DAK passwords ONLY for the whole work session)");
  m_none = new wxRadioButton(m_panel, ID_RADIOBUTTON3, "None (ask to the user every time for the DAK password)");
  for (wxRadioButton* r : {m_high, m_medium, m_none}) modes->Add(r, 1, wxALL, 5);
  box->Add(modes, 1, wxALL | wxEXPAND, 5);

  wxStaticBoxSizer* guessing = new wxStaticBoxSizer(wxVERTICAL, m_panel, " DPW \"guessing\" ");
  m_tryDefault = new wxCheckBox(m_panel, ID_CHECKBOX1, "Try default DPW");
  m_tryMacBased = new wxCheckBox(m_panel, ID_CHECKBOX2, "Try MAC based DPW");
  for (wxCheckBox* c : {m_tryDefault, m_tryMacBased}) guessing->Add(c, 1, wxALL, 5);
  box->Add(guessing, 1, wxALL | wxEXPAND, 5);

  wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(m_panel, ID_BUTTON1, "Ok"), 0, wxALL, 5);
  buttons->Add(new wxButton(m_panel, ID_BUTTON2, "Cancel"), 0, wxALL, 5);
  box->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  m_panel->SetSizer(box);
  box->Fit(m_panel);
  box->SetSizeHints(m_panel);

  // View is appended first with ID_MENUITEM2 and Clear second with ID_MENUITEM1; the Bind calls
  // below follow the ids, not the order.
  wxMenuBar* bar = new wxMenuBar();
  wxMenu* stored = new wxMenu();
  stored->Append(ID_MENUITEM2, "View");
  stored->Append(ID_MENUITEM1, "Clear");
  bar->Append(stored, "Stored Information");
  SetMenuBar(bar);

  Centre();
  Bind(wxEVT_BUTTON, &PersistenceMode::OnButtonOkClick, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &PersistenceMode::OnButtonCancelClick, this, ID_BUTTON2);
  Bind(wxEVT_MENU, &PersistenceMode::OnMenuItemViewSelected, this, ID_MENUITEM2);
  Bind(wxEVT_MENU, &PersistenceMode::OnMenuItemClearSelected, this, ID_MENUITEM1);
  // Closing the window ends the modal loop the same way Cancel does, so nothing is written.
  Bind(wxEVT_CLOSE_WINDOW, &PersistenceMode::OnClose, this);

  // A mode outside 0 to 2 leaves the radio buttons as made; a level outside 0 to 3 checks neither box.
  if (m_persMode == 0) m_high->SetValue(true);
  if (m_persMode == 1) m_medium->SetValue(true);
  if (m_persMode == 2) m_none->SetValue(true);
  bool tryDefault = false, tryMacBased = false;
  persistence_mode_rules::CheckBoxes(m_guessLevel, tryDefault, tryMacBased);
  m_tryDefault->SetValue(tryDefault);
  m_tryMacBased->SetValue(tryMacBased);
  common_ui::SetWindowIcon(this);
  // A fixed starting size of 400 by 300; the check below can only enlarge it.
  SetSize(400, 300);
  // Never smaller than the controls need: the toolkit's labels (and fonts) may be wider than planned.
  const wxSize client = GetClientSize();
  const wxSize need = m_panel->GetBestSize();
  if (client.x < need.x || client.y < need.y) {
    wxSize grown = client;
    // IncTo raises each dimension separately. For example, client 400x260 and need 380x290 give
    // 400x290.
    grown.IncTo(need);
    SetClientSize(grown);
  }
}

void PersistenceMode::OnButtonOkClick(wxCommandEvent&) {
  // Starts from the mode read at construction, so when no radio button is selected the stored mode
  // is written back unchanged.
  int mode = m_persMode;
  if (m_high->GetValue())
    mode = 0;
  else if (m_medium->GetValue())
    mode = 1;
  else if (m_none->GetValue())
    mode = 2;
  const int level = persistence_mode_rules::GuessLevel(m_tryDefault->GetValue(), m_tryMacBased->GetValue());
  {
    // Each key is written through its own store, which is released at the closing brace before the
    // next one opens.
    SettingsStore store = OpenStore();
    store.Write("pers_mode", static_cast<long>(mode));
  }
  {
    SettingsStore store = OpenStore();
    store.Write("guess_level", static_cast<long>(level));
  }
  // Only Ok writes. PersistenceHelper reads both keys fresh on every call, so the next login uses
  // them.
  EndModal(wxID_OK);
}

void PersistenceMode::OnButtonCancelClick(wxCommandEvent&) { EndModal(wxID_CANCEL); }

void PersistenceMode::OnClose(wxCloseEvent&) { EndModal(wxID_CANCEL); }

void PersistenceMode::OnMenuItemViewSelected(wxCommandEvent&) {
  std::map<std::string, std::string> passwords;
  // Lists the passwords held in memory, MAC-derived ones included, rather than the file's
  // contents. The first use creates the helper and loads the file.
  PersistenceHelper::GetInstance()->GetDPWs(passwords);
  const wxString text = persistence_mode_rules::StoredInformationText(passwords);
  // An empty text means nothing is saved, so a plain notice is shown instead.
  if (!text.empty()) {
    wxMessageDialog dialog(this, text, "Stored Information", wxOK);
    dialog.ShowModal();
  } else {
    wxMessageBox("There isn't information saved.", "Stored Information", wxOK | wxICON_INFORMATION, this);
  }
}

void PersistenceMode::OnMenuItemClearSelected(wxCommandEvent&) {
  // Clear empties memory and deletes the file's "/Dev" values at once, so the user is asked first.
  if (!common_ui::YesNoDlg(_("Do you want to clear saved information?"), _("Warning"), this)) return;
  PersistenceHelper::GetInstance()->Clear();
  wxMessageBox("Persistent information cleared", "Stored Information", wxOK | wxICON_INFORMATION, this);
}
