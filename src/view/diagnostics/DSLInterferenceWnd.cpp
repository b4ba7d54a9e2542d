// The "DSL Interference" window: attenuation per DSL band over a loaded K7 amplitude map, written to
// the adapter the map came from, which is then restarted.
#include "DSLInterferenceWnd.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "BusyWait.h"
#include "DSLInterferenceRules.h"
#include "EngineQuiet.h"
#include "IEngineWrapper.h"
#include "RestartHelper.h"
#include "common_ui.h"

// Each identifier comes from wxNewId during static initialisation, so the values are distinct but
// not fixed; kBandRows keeps pointers to them and reads them only when BuildLayout creates the
// controls.
const long DSLInterferenceWnd::ID_CURRENT_AMAP_LOADED = wxNewId();
const long DSLInterferenceWnd::ID_TEXTCTRL_DS1 = wxNewId();
const long DSLInterferenceWnd::ID_TEXTCTRL_US1 = wxNewId();
const long DSLInterferenceWnd::ID_TEXTCTRL_DS2 = wxNewId();
const long DSLInterferenceWnd::ID_TEXTCTRL_US2 = wxNewId();
const long DSLInterferenceWnd::ID_TEXTCTRL_DS3 = wxNewId();
const long DSLInterferenceWnd::ID_TEXTCTRL_B1 = wxNewId();
const long DSLInterferenceWnd::ID_TEXTCTRL_B2 = wxNewId();
const long DSLInterferenceWnd::ID_TEXTCTRL_2NDPATH = wxNewId();
const long DSLInterferenceWnd::ID_SPINBUTTON1 = wxNewId();
const long DSLInterferenceWnd::ID_SPINBUTTON2 = wxNewId();
const long DSLInterferenceWnd::ID_SPINBUTTON3 = wxNewId();
const long DSLInterferenceWnd::ID_SPINBUTTON4 = wxNewId();
const long DSLInterferenceWnd::ID_SPINBUTTON5 = wxNewId();
const long DSLInterferenceWnd::ID_SPINBUTTON6 = wxNewId();
const long DSLInterferenceWnd::ID_SPINBUTTON7 = wxNewId();
const long DSLInterferenceWnd::ID_SPINBUTTON8 = wxNewId();
const long DSLInterferenceWnd::ID_CHECKBOX_ATT_DS1DS2DS3 = wxNewId();
const long DSLInterferenceWnd::ID_CHECKBOX1 = wxNewId();
const long DSLInterferenceWnd::ID_CHECKBOX2 = wxNewId();
const long DSLInterferenceWnd::ID_BUTTON_OK = wxNewId();
const long DSLInterferenceWnd::ID_BUTTON_CANCEL = wxNewId();
const long DSLInterferenceWnd::ID_MENUITEM_LOAD_PRESET_FW316 = wxNewId();
const long DSLInterferenceWnd::ID_MENUITEM_LOAD_SCRIPT = wxNewId();
const long DSLInterferenceWnd::ID_MENUITEM_LOAD_ADAPTOR = wxNewId();

namespace {

// One row of the band grid: its label, the identifiers for its text field and spin button, and the
// model's carrier range that GetUIValues attenuates by the field's number.
struct tS_BandRow {
  const char* label;
  const long* field;
  const long* spin;
  AMAPK7Model::t_carrier_range_data range;
};

// Row order follows the kBands comment (DS1, US1, DS2, US2, DS3, B1, B2); index i is shared by
// m_bandFields, m_bandSpins, the event lambdas and GetUIValues, so reordering rows changes which
// carrier range each field writes.
const tS_BandRow kBandRows[DSLInterferenceWnd::kBands] = {
    {"DS1: 1.8-3.75MHz", &DSLInterferenceWnd::ID_TEXTCTRL_DS1, &DSLInterferenceWnd::ID_SPINBUTTON1,
     AMAPK7Model::DS1_CARRIER_RANGE},
    {"US1: 3.75-5.2MHz", &DSLInterferenceWnd::ID_TEXTCTRL_US1, &DSLInterferenceWnd::ID_SPINBUTTON2,
     AMAPK7Model::US1_CARRIER_RANGE},
    {"DS2: 5.2-8.5MHz ", &DSLInterferenceWnd::ID_TEXTCTRL_DS2, &DSLInterferenceWnd::ID_SPINBUTTON3,
     AMAPK7Model::DS2_CARRIER_RANGE},
    {"US2: 8.5-12MHz", &DSLInterferenceWnd::ID_TEXTCTRL_US2, &DSLInterferenceWnd::ID_SPINBUTTON4,
     AMAPK7Model::US2_CARRIER_RANGE},
    {"DS3: 12-17.664MHz", &DSLInterferenceWnd::ID_TEXTCTRL_DS3, &DSLInterferenceWnd::ID_SPINBUTTON5,
     AMAPK7Model::DS3_CARRIER_RANGE},
    {"B1: 17.664-30MHz", &DSLInterferenceWnd::ID_TEXTCTRL_B1, &DSLInterferenceWnd::ID_SPINBUTTON6,
     AMAPK7Model::B1_CARRIER_RANGE},
    {"B2: 30-35MHz ", &DSLInterferenceWnd::ID_TEXTCTRL_B2, &DSLInterferenceWnd::ID_SPINBUTTON7,
     AMAPK7Model::B2_CARRIER_RANGE},
};

// Upper bound the validator allows in the secondary-path field; SpinSecondPath stops stepping up
// at 9,999,999,999.9, just below it.
constexpr double kSecondPathMax = 10000000000.0;

// Every text handed to dsl_rules goes through this UTF-8 conversion, so the rules only ever see
// std::string.
std::string Std(const wxString& text) { return text.ToStdString(wxConvUTF8); }

}  // namespace

// --- the validator -------------------------------------------------------------------------------------

DSLInterferenceWnd::wxAttValidator::wxAttValidator(double max) : m_max(max) {
  // Binding happens in the constructor, which Clone also runs, so the copy the text control keeps
  // of this validator handles these events too.
  Bind(wxEVT_CHAR, &wxAttValidator::OnChar, this);
  Bind(wxEVT_KILL_FOCUS, &wxAttValidator::OnKillFocus, this);
}

// Builds the text the keystroke would produce by replacing the selection (or inserting at the
// caret) and lets the key through with Skip only when AcceptsFieldText accepts it; otherwise the
// key is dropped, with a bell unless validators are silent.
void DSLInterferenceWnd::wxAttValidator::OnChar(wxKeyEvent& event) {
  auto* field = dynamic_cast<wxTextCtrl*>(GetWindow());
  const int key = event.GetKeyCode();
  // Editing and moving keys pass; only characters that enter the text are checked.
  if (!field || key < WXK_SPACE || key == WXK_DELETE || key >= WXK_START || event.HasModifiers()) {
    event.Skip();
    return;
  }
  // The Unicode key is preferred; the plain key code is the fallback when no Unicode value is
  // reported.
  const wxChar typed =
      event.GetUnicodeKey() != WXK_NONE ? static_cast<wxChar>(event.GetUnicodeKey()) : static_cast<wxChar>(key);
  long from = 0, to = 0;
  field->GetSelection(&from, &to);
  // With no selection, the typed character is inserted at the caret rather than replacing
  // anything.
  if (from == to) from = to = field->GetInsertionPoint();
  wxString text = field->GetValue();
  // Both ends are clamped into the text, with b never below a. Example: text "12.5", selection 0
  // to 2, typed "7" gives a=0, b=2 and the candidate "7.5".
  const size_t a = static_cast<size_t>(std::max(0L, std::min(from, static_cast<long>(text.length()))));
  const size_t b = static_cast<size_t>(std::max(static_cast<long>(a), std::min(to, static_cast<long>(text.length()))));
  text = text.substr(0, a) + wxString(typed) + text.substr(b);
  if (dsl_rules::AcceptsFieldText(Std(text), m_max))
    event.Skip();
  else if (!wxValidator::IsSilent())
    wxBell();
}

// Skip comes first so the default focus handling still runs. An empty field is left empty; any
// other text is normalised with one decimal, e.g. "3" becomes "3.0" and a lone "." becomes "0.0".
// ChangeValue sends no wxEVT_TEXT, so OnBandText is not re-entered.
void DSLInterferenceWnd::wxAttValidator::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  auto* field = dynamic_cast<wxTextCtrl*>(GetWindow());
  if (!field || field->GetValue().empty()) return;
  const wxString normal =
      wxString::FromUTF8(dsl_rules::FieldText(dsl_rules::FieldNumber(Std(field->GetValue()))).c_str());
  if (normal != field->GetValue()) field->ChangeValue(normal.Strip(wxString::both));
}

// --- the writes' target --------------------------------------------------------------------------------

bool DSLInterferenceWnd::TargetBridge::OnTarget() {
  // True only when a target was set, the engine is authenticated and its authenticated device
  // equals the target; an empty target (no login when the image was read) blocks every read and
  // write.
  std::string mac;
  return m_engine && !m_target.empty() && m_engine->IsAuthenticated() && m_engine->GetAuthDevice(mac) &&
         mac == m_target;
}
bool DSLInterferenceWnd::TargetBridge::WriteAllowed() {
  BusyWait::Pump();  // the busy window repaints between the writes
  return OnTarget();
}
// The chip line is read only from the target adapter, like the writes.
bool DSLInterferenceWnd::TargetBridge::GetChipLine(engine_app::tE_ChipLine& line) {
  return OnTarget() && m_engine->GetChipLine(line);
}
// Each overload asks WriteAllowed first; the && short-circuits, so once another adapter is logged
// in the engine is never called and the write reports false.
bool DSLInterferenceWnd::TargetBridge::SetParam(const t_param& p, const uint8_t& v) {
  return WriteAllowed() && m_engine->SetParam(p, v);
}
bool DSLInterferenceWnd::TargetBridge::SetParam(const t_param& p, const uint16_t& v) {
  return WriteAllowed() && m_engine->SetParam(p, v);
}
bool DSLInterferenceWnd::TargetBridge::SetParam(const t_param& p, const uint32_t& v) {
  return WriteAllowed() && m_engine->SetParam(p, v);
}
bool DSLInterferenceWnd::TargetBridge::SetParam(const t_param& p, const std::vector<uint8_t>& v) {
  return WriteAllowed() && m_engine->SetParam(p, v);
}
bool DSLInterferenceWnd::TargetBridge::SetParam(const t_param& p, const std::vector<uint16_t>& v) {
  return WriteAllowed() && m_engine->SetParam(p, v);
}
bool DSLInterferenceWnd::TargetBridge::SetParam(const t_param& p, const std::vector<uint32_t>& v) {
  return WriteAllowed() && m_engine->SetParam(p, v);
}

// --- the window ----------------------------------------------------------------------------------------

DSLInterferenceWnd::DSLInterferenceWnd(wxWindow* parent, wxWindowID id)
    : CustomWndBase(this),
      m_env(AppEnv::GetInstance()),
      m_engine(m_env->GetEngineWrapper()),
      m_bridge(m_engine),
      m_container(&m_bridge),
      m_dslHelper(m_engine) {
  // Create must run before BuildLayout, which parents controls to this frame. The initialisers
  // above rely on the header's member order: m_engine exists before m_bridge, and m_bridge before
  // m_container takes its address. Controls start disabled until a load succeeds.
  Create(parent, id, "DSL Interference", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  m_helper = &m_dslHelper;
  BuildLayout();
  common_ui::SetWindowIcon(this);
  m_dslHelper.SetWnd(this);
  m_dslHelper.SetCustomParamContainer(&m_container);
  EnableViewControls(false);
}

// m_helper points at m_dslHelper, which is destroyed with this object, so it is cleared first;
// ReleaseInstance pairs with the GetInstance made in the constructor.
DSLInterferenceWnd::~DSLInterferenceWnd() {
  m_helper = nullptr;
  AppEnv::ReleaseInstance();
}

void DSLInterferenceWnd::BuildLayout() {
  auto* menuBar = new wxMenuBar();
  auto* load = new wxMenu();
  auto* preset = new wxMenu();
  preset->Append(static_cast<int>(ID_MENUITEM_LOAD_PRESET_FW316), "FW 3.1.6");
  load->AppendSubMenu(preset, "Preset");
  // The Script item is kept so EnableViewControls can disable it until an image is loaded.
  m_scriptItem = load->Append(static_cast<int>(ID_MENUITEM_LOAD_SCRIPT), "Script");
  load->Append(static_cast<int>(ID_MENUITEM_LOAD_ADAPTOR), "Adaptor");
  menuBar->Append(load, "Load");
  SetMenuBar(menuBar);

  auto* panel = new wxPanel(this, wxID_ANY);
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_status = new wxStaticText(panel, static_cast<int>(ID_CURRENT_AMAP_LOADED), wxEmptyString, wxDefaultPosition,
                              wxSize(320, -1));
  // The status label's face; without it on the system, the sans-serif family.
  wxFont font(wxFontInfo(8).Italic().Family(wxFONTFAMILY_SWISS));
  if (wxFontEnumerator::IsValidFacename("Arial")) font.SetFaceName("Arial");
  m_status->SetFont(font);
  top->Add(m_status, 0, wxALL | wxEXPAND, 5);

  // Four columns, so each row must add exactly four items: label, field, spin button, "dB".
  auto* grid = new wxFlexGridSizer(4, 3, 5);
  const wxString zero = "0.0";
  for (int i = 0; i < kBands; ++i) {
    const tS_BandRow& row = kBandRows[i];
    m_bandLabels[i] = new wxStaticText(panel, wxID_ANY, row.label);
    // The validator limits typed values to AMAPK7Model::ATT_MAX.
    m_bandFields[i] = new wxTextCtrl(panel, static_cast<int>(*row.field), zero, wxDefaultPosition, wxSize(80, -1), 0,
                                     wxAttValidator(AMAPK7Model::ATT_MAX));
    m_bandSpins[i] =
        new wxSpinButton(panel, static_cast<int>(*row.spin), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The handlers take the new value from the field's text, not from the spin button's position.
    m_bandSpins[i]->SetRange(0, 100);
    m_dbLabels[i] = new wxStaticText(panel, wxID_ANY, "dB");
    grid->Add(m_bandLabels[i], 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_bandFields[i], 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_bandSpins[i], 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_dbLabels[i], 0, wxALIGN_CENTER_VERTICAL);
    // The lambdas capture the row index by value, so each field and spin button reports its own
    // band.
    m_bandFields[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnBandText(i); });
    m_bandSpins[i]->Bind(wxEVT_SPIN_UP, [this, i](wxSpinEvent&) { OnBandSpin(i, true); });
    m_bandSpins[i]->Bind(wxEVT_SPIN_DOWN, [this, i](wxSpinEvent&) { OnBandSpin(i, false); });
  }
  // The secondary-path field gets no wxEVT_TEXT handler, so unlike the bands it is not rounded to
  // 0.5 dB and steps by 0.1.
  m_secondPathLabel = new wxStaticText(panel, wxID_ANY, "Attenuation of secondary path");
  m_secondPathField = new wxTextCtrl(panel, static_cast<int>(ID_TEXTCTRL_2NDPATH), zero, wxDefaultPosition,
                                     wxSize(80, -1), 0, wxAttValidator(kSecondPathMax));
  m_secondPathSpin =
      new wxSpinButton(panel, static_cast<int>(ID_SPINBUTTON8), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  m_secondPathSpin->SetRange(0, 100);
  // m_dbLabels has kBands + 1 entries; the last one belongs to the secondary-path row.
  m_dbLabels[kBands] = new wxStaticText(panel, wxID_ANY, "dB");
  grid->Add(m_secondPathLabel, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_secondPathField, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_secondPathSpin, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_dbLabels[kBands], 0, wxALIGN_CENTER_VERTICAL);
  m_secondPathSpin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) { OnSecondPathSpin(true); });
  m_secondPathSpin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { OnSecondPathSpin(false); });
  top->Add(grid, 0, wxALL, 5);

  m_checkDS = new wxCheckBox(panel, static_cast<int>(ID_CHECKBOX_ATT_DS1DS2DS3),
                             "10dB attenuation in DS1, DS2 and DS3 bands in secondary path");
  m_checkUS =
      new wxCheckBox(panel, static_cast<int>(ID_CHECKBOX1), "10dB attenuation in US1 and US2 bands in secondary path");
  m_checkAutoBackOff = new wxCheckBox(panel, static_cast<int>(ID_CHECKBOX2), "Automatic Power Back Off");
  for (wxCheckBox* box : {m_checkDS, m_checkUS, m_checkAutoBackOff}) top->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_saveButton = new wxButton(panel, static_cast<int>(ID_BUTTON_OK), "Save to adaptor");
  m_cancel = new wxButton(panel, static_cast<int>(ID_BUTTON_CANCEL), "Cancel");
  buttons->Add(m_saveButton, 0, wxALL, 5);
  buttons->Add(m_cancel, 0, wxALL, 5);
  top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  // The base class's button pointers are set to the same two buttons as this window's own members.
  m_okButton = m_saveButton;
  m_cancelButton = m_cancel;

  panel->SetSizer(top);
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(panel, 1, wxEXPAND);
  // Fixing the minimum and maximum at the fitted size keeps the window from being resized.
  SetSizerAndFit(frameSizer);
  const wxSize size = GetSize();
  SetMinSize(size);
  SetMaxSize(size);

  Bind(wxEVT_MENU, &DSLInterferenceWnd::OnLoadFW316, this, static_cast<int>(ID_MENUITEM_LOAD_PRESET_FW316));
  Bind(wxEVT_MENU, &DSLInterferenceWnd::OnLoadScript, this, static_cast<int>(ID_MENUITEM_LOAD_SCRIPT));
  Bind(wxEVT_MENU, &DSLInterferenceWnd::OnLoadAdaptor, this, static_cast<int>(ID_MENUITEM_LOAD_ADAPTOR));
  m_saveButton->Bind(wxEVT_BUTTON, &DSLInterferenceWnd::OnSaveToAdaptor, this);
  m_cancel->Bind(wxEVT_BUTTON, &DSLInterferenceWnd::OnCancel, this);
  Bind(wxEVT_CLOSE_WINDOW, &DSLInterferenceWnd::OnCloseWindow, this);
}

// Preset and Adaptor in the Load menu are never disabled here, so a load is always possible;
// Script and every input follow `enable`.
void DSLInterferenceWnd::EnableViewControls(bool enable) {
  for (int i = 0; i < kBands; ++i) {
    m_bandLabels[i]->Enable(enable);
    m_bandFields[i]->Enable(enable);
    m_bandSpins[i]->Enable(enable);
  }
  for (wxStaticText* db : m_dbLabels) db->Enable(enable);
  m_secondPathLabel->Enable(enable);
  m_secondPathField->Enable(enable);
  m_secondPathSpin->Enable(enable);
  m_checkDS->Enable(enable);
  m_checkUS->Enable(enable);
  m_checkAutoBackOff->Enable(enable);
  m_saveButton->Enable(enable);
  m_scriptItem->Enable(enable);
}

// Containers not on the K7 flash channel are refused and leave the controls as they were;
// otherwise the encoded map is decoded into the model's carriers before the controls are enabled.
bool DSLInterferenceWnd::UpdateUI(CustomParamContainer* container) {
  if (!container || container->GetFlashChannel() != PARAM_CHANNEL_K7) return false;
  m_model.convertAMAParamInCarriers(container);
  EnableViewControls(true);
  return true;
}

// Each band's field number is applied to its carrier range in the model, and the model is then
// encoded back into the container. True is returned even when the encoder refuses.
bool DSLInterferenceWnd::GetUIValues(CustomParamContainer* container) {
  for (int i = 0; i < kBands; ++i)
    m_model.IncreaseCarrierAttRange(kBandRows[i].range, dsl_rules::FieldNumber(Std(m_bandFields[i]->GetValue())));
  // More than 80 runs: the encoder refuses and the map keeps its former value.
  m_model.convertCarriersInAMAParam(container);
  // The secondary-path attenuation in dB is passed to the helper as a number parsed with "." as
  // separator.
  m_dslHelper.AdjustTXGain2ndPath(dsl_rules::FieldNumber(Std(m_secondPathField->GetValue())));
  return true;
}

// SetValue raises wxEVT_TEXT again and re-enters this handler; the recursion stops because
// RoundBandText reports no change for text it has already rounded.
void DSLInterferenceWnd::OnBandText(int band) {
  wxTextCtrl* field = m_bandFields[static_cast<size_t>(band)];
  std::string rounded;
  if (field && dsl_rules::RoundBandText(Std(field->GetValue()), rounded))
    field->SetValue(wxString::FromUTF8(rounded.c_str()));
}

// Example: "2.0" up gives "2.5"; "0.0" down stays "0.0"; "63.3" up is capped at "63.5". The new
// text then passes through OnBandText.
void DSLInterferenceWnd::OnBandSpin(int band, bool up) {
  wxTextCtrl* field = m_bandFields[static_cast<size_t>(band)];
  field->SetValue(wxString::FromUTF8(dsl_rules::SpinBand(Std(field->GetValue()), up).c_str()));
}

// Example: "1.2" up gives "1.3"; "0.0" down stays "0.0".
void DSLInterferenceWnd::OnSecondPathSpin(bool up) {
  m_secondPathField->SetValue(
      wxString::FromUTF8(dsl_rules::SpinSecondPath(Std(m_secondPathField->GetValue()), up).c_str()));
}

// The quiet engine and busy window are scoped to the block, so both are gone before the failure
// box appears.
bool DSLInterferenceWnd::LoadImage() {
  bool read = false;
  {
    EngineQuiet quiet;
    BusyWait busy("Loading data...");
    // The adapter the image is read from is the one every later write goes to.
    std::string mac;
    if (m_engine && m_engine->IsAuthenticated() && m_engine->GetAuthDevice(mac))
      m_bridge.SetTarget(mac);
    else
      m_bridge.SetTarget(std::string());
    // The helper reports read progress through this callback, which moves the busy window's count.
    read = m_dslHelper.Init([&busy](unsigned done, unsigned total) { busy.SetProgress(done, total); });
    // A login to another adapter while the image was read: it is not that adapter's image.
    if (read && !m_bridge.OnTarget()) {
      m_container.Unload();
      read = false;
    }
  }
  if (!read) FailureBox("Cannot access to Adaptor");
  return read;
}

// Both conditions are needed: a K7 image of an unsupported revision also disables saving.
bool DSLInterferenceWnd::HoldsK7Image() const {
  return m_container.GetFlashChannel() == PARAM_CHANNEL_K7 && m_container.IsFlashSVNRevisionSupported();
}

// If the preset cannot be applied, the status label keeps its former text.
void DSLInterferenceWnd::OnLoadFW316(wxCommandEvent&) {
  if (!LoadImage()) return;
  if (m_dslHelper.LoadFW316AMAP()) m_status->SetLabel("Loaded amplitude map FW 3.1.6");
  // An image of another family (or revision) after a K7 one: nothing of it may be saved from here.
  if (!HoldsK7Image()) EnableViewControls(false);
}

// The status label changes whatever LoadAdaptorAMAP returns.
void DSLInterferenceWnd::OnLoadAdaptor(wxCommandEvent&) {
  if (!LoadImage()) return;
  m_dslHelper.LoadAdaptorAMAP();
  m_status->SetLabel("Loaded amplitude map from Adaptor");
  if (!HoldsK7Image()) EnableViewControls(false);
}

void DSLInterferenceWnd::OnLoadScript(wxCommandEvent&) {
  wxFileDialog dialog(this, "Run script", wxEmptyString, wxEmptyString, "script files (*.xml)|*.xml",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  dialog.CentreOnParent(wxBOTH);
  if (dialog.ShowModal() != wxID_OK) return;
  // The window is not refreshed: the model keeps the map of the last load.
  wxString path = dialog.GetPath();
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();  // answered without the native chooser
  if (!m_dslHelper.LoadScriptAMAP(Std(path)))
    FailureBox("Cannot apply XML file.");
  else
    m_status->SetLabel("Loaded amplitude map from Script");
}

// Order matters: the options and the TX gain are applied to the container before anything reaches
// the adapter, and a TX gain failure returns before any save. With no image loaded, the method
// returns without a message.
void DSLInterferenceWnd::OnSaveToAdaptor(wxCommandEvent&) {
  Save();
  if (m_checkDS->GetValue()) m_dslHelper.SetDS1DS2DS32ndPathAttenuation();
  if (m_checkUS->GetValue()) m_dslHelper.SetUS1US22ndPathAttenuation();
  if (m_checkAutoBackOff->GetValue()) m_dslHelper.EnableAutoPowerBackOff();
  if (!m_dslHelper.AdjustTXGain()) {
    common_ui::DisplayWindowError("Error adjusting TX gain, configuration will not be saved to the adaptor",
                                  "DSL Interference");
    return;
  }
  if (!m_container.IsInit()) return;
  bool saved;
  {
    // Every write checks first that the image's adapter is still the authenticated one, and lets the
    // busy window repaint.
    BusyWait busy("Saving data...");
    // A failed write, including one refused because another adapter is now logged in, makes the
    // save report false.
    saved = m_container.SaveContentToAdaptor();
  }
  if (!saved) {
    FailureBox("Cannot save data to Adaptor");
    return;
  }
  // The busy window stays up until Restart returns, and the restart is skipped if another adapter
  // was logged in during the save.
  BusyWait busy("Restarting...");
  if (m_bridge.OnTarget()) RestartHelper::GetInstance()->Restart();
}

// Cancel and the close box both end the modal loop with the current return code; the close event
// is not skipped, so the default close handling does not run.
void DSLInterferenceWnd::OnCancel(wxCommandEvent&) { EndModal(GetReturnCode()); }

void DSLInterferenceWnd::OnCloseWindow(wxCloseEvent&) { EndModal(GetReturnCode()); }
