// The "DPW/NPW/HFIDs" window: layout on four notebook pages, and the rules bound to its fields.
#include "UserManufacIDWnd.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "KeyDerivation.h"
#include "TypedTextRules.h"
#include "StatusBarHelper.h"
#include "common_ui.h"
#include "utils.h"

const long UserManufacIDWnd::ID_NOTEBOOK = wxNewId();
const long UserManufacIDWnd::ID_PANEL_DPW = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL_DPW = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL_DAK = wxNewId();
const long UserManufacIDWnd::ID_PANEL_NPW = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL_NPW_USER = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL_NMK_USER = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL_NID_USER = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL_NPW_MANUFACTURER = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL_NMK_MANUFACTURER = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL_NID_MANUFACTURER = wxNewId();
const long UserManufacIDWnd::ID_PANEL_MANUFACTURER_HFID = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL3 = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL4 = wxNewId();
const long UserManufacIDWnd::ID_PANEL_USER_HFID = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL1 = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL2 = wxNewId();
const long UserManufacIDWnd::ID_TEXTCTRL5 = wxNewId();

namespace {

// When set, GetUIValues uses this derivation instead of a local EngineKeyDerivation. It is shared
// by every window of this class and is not owned here.
IKeyDerivation* g_testKeys = nullptr;

// Limits the field to 64 characters. Save still refuses a text whose UTF-8 form takes more than 64
// bytes.
constexpr size_t kFieldChars = 64;

// The length is passed explicitly, so the conversion covers every byte of the string.
wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

}  // namespace

// Passing nullptr restores the engine derivation.
void UserManufacIDWnd::SetKeyDerivationForTesting(IKeyDerivation* keys) { g_testKeys = keys; }

// The id, position and size arguments are ignored.
UserManufacIDWnd::UserManufacIDWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("DPW/NPW/HFIDs")) {
  m_notebook = new wxNotebook(GetPanel(), ID_NOTEBOOK);
  const long multi = wxTE_MULTILINE;
  const long readOut = wxTE_MULTILINE | wxTE_READONLY;
  // A labelled box holding one field.
  const auto boxed = [](wxWindow* parent, wxSizer* into, const wxString& label, long id, long style, int height) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, label);
    auto* field = new wxTextCtrl(box->GetStaticBox(), id, wxEmptyString, wxDefaultPosition,
                                 wxSize(-1, height), style);
    box->Add(field, 1, wxALL | wxEXPAND, 3);
    into->Add(box, height > 30 ? 1 : 0, wxALL | wxEXPAND, 3);
    return field;
  };

  auto* dpwPage = new wxPanel(m_notebook, ID_PANEL_DPW);
  auto* dpwSizer = new wxBoxSizer(wxVERTICAL);
  m_dpw = boxed(dpwPage, dpwSizer, _("DPW"), ID_TEXTCTRL_DPW, multi, 60);
  m_dak = boxed(dpwPage, dpwSizer, _("DAK"), ID_TEXTCTRL_DAK, readOut, 60);
  dpwPage->SetSizer(dpwSizer);

  auto* npwPage = new wxPanel(m_notebook, ID_PANEL_NPW);
  auto* npwSizer = new wxBoxSizer(wxVERTICAL);
  // Captures by reference and fills the member pointers through its reference parameters.
  const auto party = [&](const wxString& label, long npwId, long nmkId, long nidId, wxTextCtrl*& npw,
                         wxTextCtrl*& nmk, wxTextCtrl*& nid) {
    auto* outer = new wxStaticBoxSizer(wxVERTICAL, npwPage, label);
    wxWindow* inside = outer->GetStaticBox();
    npw = boxed(inside, outer, _("NPW"), npwId, 0, -1);
    nmk = boxed(inside, outer, _("NMK"), nmkId, readOut, 50);
    nid = boxed(inside, outer, _("NID"), nidId, wxTE_READONLY, -1);
    npwSizer->Add(outer, 1, wxALL | wxEXPAND, 3);
  };
  // The USER box is placed above MANUFACTURER, although Save handles the manufacturer first.
  party(_("USER"), ID_TEXTCTRL_NPW_USER, ID_TEXTCTRL_NMK_USER, ID_TEXTCTRL_NID_USER, m_npwUser, m_nmkUser, m_nidUser);
  party(_("MANUFACTURER"), ID_TEXTCTRL_NPW_MANUFACTURER, ID_TEXTCTRL_NMK_MANUFACTURER, ID_TEXTCTRL_NID_MANUFACTURER,
        m_npwManuf, m_nmkManuf, m_nidManuf);
  npwPage->SetSizer(npwSizer);

  auto* manufPage = new wxPanel(m_notebook, ID_PANEL_MANUFACTURER_HFID);
  auto* manufSizer = new wxBoxSizer(wxVERTICAL);
  // m_texts is indexed by TextField, not by page, so loops over kTextFields line up with kTexts.
  m_texts[UserManufacIDRules::kManufStaHfid] = boxed(manufPage, manufSizer, _("STA"), ID_TEXTCTRL3, multi, 60);
  m_texts[UserManufacIDRules::kManufAvlnHfid] = boxed(manufPage, manufSizer, _("AVLN"), ID_TEXTCTRL4, multi, 60);
  manufPage->SetSizer(manufSizer);

  auto* userPage = new wxPanel(m_notebook, ID_PANEL_USER_HFID);
  auto* userSizer = new wxBoxSizer(wxVERTICAL);
  m_texts[UserManufacIDRules::kUserStaHfid] = boxed(userPage, userSizer, _("STA"), ID_TEXTCTRL1, multi, 60);
  m_texts[UserManufacIDRules::kUserAvlnHfid] = boxed(userPage, userSizer, _("AVLN"), ID_TEXTCTRL2, multi, 60);
  m_texts[UserManufacIDRules::kOdmString] = boxed(userPage, userSizer, _("ODM private string"), ID_TEXTCTRL5, multi, 60);
  userPage->SetSizer(userSizer);

  m_notebook->AddPage(dpwPage, _("DPW / DAK"));
  m_notebook->AddPage(npwPage, _("NPW / NMK"));
  m_notebook->AddPage(manufPage, _("MANUFACTURER HFID"));
  m_notebook->AddPage(userPage, _("USER HFID"));
  GetContentSizer()->Add(m_notebook, 1, wxALL | wxEXPAND, 3);

  for (wxTextCtrl* field : {m_dpw, m_npwUser, m_npwManuf}) LimitLength(field, kFieldChars);
  for (wxTextCtrl* field : m_texts) LimitLength(field, kFieldChars);

  SetClientSize(400, 560);
  FinishLayout();
}

UserManufacIDWnd::~UserManufacIDWnd() = default;

bool UserManufacIDWnd::UpdateUI(CustomParamContainer* container) {
  // Everything is enabled first, then each field is enabled according to what the image holds.
  // With no container, every field stays enabled with its current contents.
  EnableViewControls(true);
  if (!container) return true;
  // m_shown is kept for GetUIValues, because Save needs the loaded texts and flags. Before any
  // load it is a default View with nothing enabled, so Save writes nothing.
  m_shown = UserManufacIDRules::Show(*container);
  for (size_t i = 0; i < UserManufacIDRules::kTextFields; ++i) {
    m_texts[i]->ChangeValue(FromUtf8(m_shown.texts[i].text));
    m_texts[i]->Enable(m_shown.texts[i].enabled);
  }
  common_ui::DisplayArray(m_dak, m_shown.dak);
  // Passwords are never shown back and are cleared on every load, because an empty field means the
  // keys are kept.
  m_dpw->ChangeValue(wxEmptyString);
  m_dpw->Enable(m_shown.dpwEnabled);
  common_ui::DisplayArray(m_nidManuf, m_shown.manufNid);
  common_ui::DisplayArray(m_nidUser, m_shown.userNid);
  common_ui::DisplayArray(m_nmkUser, m_shown.userNmk);
  common_ui::DisplayArray(m_nmkManuf, m_shown.manufNmk);
  m_npwManuf->ChangeValue(wxEmptyString);
  m_npwManuf->Enable(m_shown.manufNpwEnabled);
  m_npwUser->ChangeValue(wxEmptyString);
  m_npwUser->Enable(m_shown.userNpwEnabled);
  return true;
}

bool UserManufacIDWnd::GetUIValues(CustomParamContainer* container) {
  // Without a container this returns false, unlike NetIsolationWnd.
  if (!container) return false;
  UserManufacIDRules::Typed typed;
  for (size_t i = 0; i < UserManufacIDRules::kTextFields; ++i) typed.texts[i] = utils::tostdString(m_texts[i]->GetValue());
  typed.dpw = utils::tostdString(m_dpw->GetValue());
  typed.manufNpw = utils::tostdString(m_npwManuf->GetValue());
  typed.userNpw = utils::tostdString(m_npwUser->GetValue());
  // The local derivation object lives only for this call; Save receives its address.
  EngineKeyDerivation engineKeys;
  IKeyDerivation* keys = g_testKeys ? g_testKeys : &engineKeys;
  const UserManufacIDRules::Outcome outcome = UserManufacIDRules::Save(*container, m_shown, typed, keys);
  // Keys derived before a refusal are written and shown; the typed passwords stay in their fields.
  if (!outcome.dak.empty()) common_ui::DisplayArray(m_dak, outcome.dak);
  if (!outcome.manufNmk.empty()) {
    common_ui::DisplayArray(m_nmkManuf, outcome.manufNmk);
    common_ui::DisplayArray(m_nidManuf, outcome.manufNid);
  }
  if (!outcome.userNmk.empty()) {
    common_ui::DisplayArray(m_nmkUser, outcome.userNmk);
    common_ui::DisplayArray(m_nidUser, outcome.userNid);
  }
  if (outcome.refusal == UserManufacIDRules::Refusal::kNone) return true;
  ShowRefusal(outcome);
  return false;
}

void UserManufacIDWnd::ShowRefusal(const UserManufacIDRules::Outcome& outcome) {
  switch (outcome.refusal) {
    case UserManufacIDRules::Refusal::kTextTooLong:
      // The message names the field from kTexts and the 64-byte limit, for example "The user STA
      // HFID shall not take more than 64 bytes."
      FailureBox(wxString::Format("The %s shall not take more than %d bytes.",
                                  UserManufacIDRules::kTexts[outcome.textField].name,
                                  static_cast<int>(settings_rules::kTextParamBytes)));
      break;
    case UserManufacIDRules::Refusal::kDpwLength:
      common_ui::DisplayWindowErrorDPWLen();
      break;
    case UserManufacIDRules::Refusal::kDakRefused:
      StatusBar_MsgBoxFailed("Cannot generate DAK.");
      break;
    case UserManufacIDRules::Refusal::kNpwLength:
      common_ui::DisplayWindowErrorNPWLen();
      break;
    case UserManufacIDRules::Refusal::kNmkRefused:
      StatusBar_MsgBoxFailed("Cannot generate NMK.");
      break;
    case UserManufacIDRules::Refusal::kNone:
      break;
  }
}

void UserManufacIDWnd::EnableViewControls(bool enable) {
  // Read-outs and password fields are switched together with the text fields, whatever the image
  // holds.
  for (wxTextCtrl* field : {m_dpw, m_dak, m_npwUser, m_nmkUser, m_nidUser, m_npwManuf, m_nmkManuf, m_nidManuf})
    field->Enable(enable);
  for (wxTextCtrl* field : m_texts) field->Enable(enable);
}
