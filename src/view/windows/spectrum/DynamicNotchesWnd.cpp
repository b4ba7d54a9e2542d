// The "EN50561-1" window: builds the controls and moves values between them and the rules' view.
#include "DynamicNotchesWnd.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "CustomParamContainer.h"

namespace rules = dynnotch_rules;

// Each ID is drawn from wxNewId during static initialisation, so the nine are distinct; the band
// fields and all labels take wxID_ANY instead.
const long DynamicNotchesWnd::ID_CHECKBOX_DYN_NOTCH = wxNewId();
const long DynamicNotchesWnd::ID_CHECKBOX_DIG_FILTERS = wxNewId();
const long DynamicNotchesWnd::ID_CHECKBOX_PBO_TX_ROBO = wxNewId();
const long DynamicNotchesWnd::ID_CHOICE_NUM_DISABLED_CARRIERS = wxNewId();
const long DynamicNotchesWnd::ID_TEXTCTRL_AMAP_NUM_STEPS = wxNewId();
const long DynamicNotchesWnd::ID_TEXTCTRL_INTER_STEP_TIME = wxNewId();
const long DynamicNotchesWnd::ID_TEXTCTRL_NOTCH_ATT = wxNewId();
const long DynamicNotchesWnd::ID_TEXTCTRL_FILTER_INPUT_FACTOR = wxNewId();
const long DynamicNotchesWnd::ID_TEXTCTRL_POWER_THRESHOLD = wxNewId();

namespace {
// The rules parse std::string, so the text of every field reaches them as UTF-8 through this
// helper.
std::string Std(const wxString& text) { return text.ToStdString(wxConvUTF8); }
}  // namespace

// The id, position and size arguments are unused.
DynamicNotchesWnd::DynamicNotchesWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, "EN50561-1") {
  wxPanel* panel = GetPanel();
  wxBoxSizer* content = GetContentSizer();

  auto* options = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, "Cenelec Regulation Options"), wxVERTICAL);
  m_dynNotch = new wxCheckBox(panel, ID_CHECKBOX_DYN_NOTCH, "Dynamic notches");
  m_digFilters = new wxCheckBox(panel, ID_CHECKBOX_DIG_FILTERS, "CENELEC amap enable");
  m_digFilters->SetToolTip(
      "If you enable this checkbox then is MANDATORY to load CENELEC Amplitude Map in \"Amplitude Map K7 > Tools > "
      "Load Preset... > CENELEC\"");
  m_pboTxRobo = new wxCheckBox(panel, ID_CHECKBOX_PBO_TX_ROBO, "PBO TX in robo");
  for (wxCheckBox* box : {m_dynNotch, m_digFilters, m_pboTxRobo}) options->Add(box, 0, wxALL, 3);
  content->Add(options, 0, wxALL | wxEXPAND, 5);

  auto* notches = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, "Dynamic Notches"), wxVERTICAL);
  // Three columns a row: label, field and limits text. The rows with no limits text (the choice
  // and the power threshold) add a spacer, so the rows after them stay in their columns.
  auto* grid = new wxFlexGridSizer(3, 5, 8);
  auto label = [&](const char* text) {
    auto* l = new wxStaticText(panel, wxID_ANY, text);
    grid->Add(l, 0, wxALIGN_CENTER_VERTICAL);
    return l;
  };
  // A maxChars of 0 skips LimitLength; every call here passes 2 or 3.
  auto field = [&](long id, size_t maxChars) {
    auto* f = new wxTextCtrl(panel, id, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    if (maxChars) LimitLength(f, maxChars);
    grid->Add(f, 0, wxALIGN_CENTER_VERTICAL);
    return f;
  };
  auto limits = [&](const char* text) {
    auto* l = new wxStaticText(panel, wxID_ANY, text);
    grid->Add(l, 0, wxALIGN_CENTER_VERTICAL);
    return l;
  };
  label("Number of carriers disabled");
  wxArrayString items;
  // The items are "0" to "12", so the position of an item equals the number it shows, and that
  // position is what the view's disabledCarriers holds.
  for (int n = 0; n < rules::kDisabledCarrierItems; ++n) items.Add(wxString::Format("%d", n));
  m_numDisabled = new wxChoice(panel, ID_CHOICE_NUM_DISABLED_CARRIERS, wxDefaultPosition, wxDefaultSize, items);
  grid->Add(m_numDisabled);
  grid->AddSpacer(1);
  label("Number of steps");
  m_steps = field(ID_TEXTCTRL_AMAP_NUM_STEPS, 3);
  m_stepsLimits = limits("(Limits 0-254)");
  label("Inter step time (units of 100ms)");
  m_interStep = field(ID_TEXTCTRL_INTER_STEP_TIME, 2);
  m_interStepLimits = limits("(Limits 1-25)");
  label("Notch attenuation (dBs)");
  m_notchAtt = field(ID_TEXTCTRL_NOTCH_ATT, 3);
  m_notchAttLimits = limits("(Limits 0-63)");
  label("IIR input factor");
  m_filter = field(ID_TEXTCTRL_FILTER_INPUT_FACTOR, 3);
  m_filterLimits = limits("(Limits 1-100)");
  // Unlike the other labels, this one is kept, because UpdateUI hides it together with the power
  // field.
  m_powerLabel = label("Power threshold in dB to detect a dynamic notch");
  m_power = field(ID_TEXTCTRL_POWER_THRESHOLD, 3);
  grid->AddSpacer(1);
  notches->Add(grid, 0, wxALL, 5);

  // Box and sizer are kept so that UpdateUI can hide the whole band group and ViewOfControls can
  // tell whether it is shown.
  m_bandBox = new wxStaticBox(panel, wxID_ANY, "Signal to noise floor threshold");
  m_bandSizer = new wxStaticBoxSizer(m_bandBox, wxVERTICAL);
  // Three bands a row: at two a row the window's rows take more than its 600 pixels, and the last
  // bands fall over the box's edge and onto the buttons.
  auto* bands = new wxFlexGridSizer(6, 5, 8);
  // m_bands is filled in band order, so m_bands[b], kBandLabels[b] and the view's bands[b] name
  // the same band.
  for (int b = 0; b < rules::kBands; ++b) {
    bands->Add(new wxStaticText(panel, wxID_ANY, rules::kBandLabels[b]), 0, wxALIGN_CENTER_VERTICAL);
    auto* f = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    // Bands 2, 6, 10 and 14 take any length.
    if (b % 4 != 1) LimitLength(f, 3);
    bands->Add(f, 0, wxALIGN_CENTER_VERTICAL);
    m_bands.push_back(f);
  }
  m_bandSizer->Add(bands, 0, wxALL, 5);
  notches->Add(m_bandSizer, 0, wxALL | wxEXPAND, 5);
  content->Add(notches, 0, wxALL | wxEXPAND, 5);

  // Only this check box has a handler: ticking it enables the choice and every field, and clearing
  // it disables them. The other two boxes change nothing else.
  m_dynNotch->Bind(wxEVT_CHECKBOX, &DynamicNotchesWnd::OnCheckBoxDynamicNotchesClick, this);

  FinishLayout();
  SetClientSize(650, 600);
  Centre();
  SetFocus();
}

DynamicNotchesWnd::~DynamicNotchesWnd() = default;

// UpdateUI calls this first and then narrows what stays enabled.
void DynamicNotchesWnd::EnableViewControls(bool enable) {
  m_dynNotch->Enable(enable);
  m_digFilters->Enable(enable);
  m_pboTxRobo->Enable(enable);
  EnableSpecificDynamicNotchesViewControls(enable);
}

void DynamicNotchesWnd::EnableSpecificDynamicNotchesViewControls(bool enable) {
  m_numDisabled->Enable(enable);
  for (wxTextCtrl* f : {m_steps, m_interStep, m_notchAtt, m_filter, m_power}) f->Enable(enable);
  for (wxTextCtrl* f : m_bands) f->Enable(enable);
}

void DynamicNotchesWnd::OnCheckBoxDynamicNotchesClick(wxCommandEvent&) {
  EnableSpecificDynamicNotchesViewControls(m_dynNotch->GetValue());
}

bool DynamicNotchesWnd::UpdateUI(CustomParamContainer* c) {
  // Fill starts from the current view of the controls, so on an unsupported image the view keeps
  // the texts already shown. The controls are then disabled and true is returned, with
  // m_filledFamily left as it was.
  rules::tS_View view = ViewOfControls();
  const bool supported = rules::Fill(c, view);
  EnableViewControls(supported);
  if (!supported) return true;
  // The family is recorded only after a successful fill; GetUIValues hands it to Store, which
  // writes nothing unless the image still matches it.
  m_filledFamily = c->GetFlashChannel();

  // These steps follow EnableViewControls, which enabled everything. The fields are narrowed to
  // valuesEnabled, then the last two boxes to bits12Enabled; done before it, the broad enable
  // would undo them.
  EnableSpecificDynamicNotchesViewControls(view.valuesEnabled);
  m_dynNotch->SetValue(view.dynamicNotches);
  m_digFilters->SetValue(view.digitalFilters);
  m_pboTxRobo->SetValue(view.pboTxRobo);
  m_digFilters->Enable(view.bits12Enabled);
  m_pboTxRobo->Enable(view.bits12Enabled);
  // A disabledCarriers of -1 is wxNOT_FOUND, which leaves the choice with no item selected.
  m_numDisabled->SetSelection(view.disabledCarriers);
  // ChangeValue, not SetValue, so filling the fields sends no text events.
  m_steps->ChangeValue(view.steps);
  m_interStep->ChangeValue(view.interStepTime);
  m_notchAtt->ChangeValue(view.notchAtt);
  m_filter->ChangeValue(view.filterFactor);
  m_stepsLimits->SetLabel(view.stepsLimits);
  m_interStepLimits->SetLabel(view.interStepLimits);
  m_notchAttLimits->SetLabel(view.notchAttLimits);
  m_filterLimits->SetLabel(view.filterLimits);
  m_powerLabel->Show(view.powerThresholdShown);
  m_power->Show(view.powerThresholdShown);
  // A hidden power field keeps its old text; Store skips it anyway, because ViewOfControls reports
  // it hidden.
  if (view.powerThresholdShown) m_power->ChangeValue(view.powerThreshold);
  // ShowItems hides the band labels and fields; the static box is a separate window and is shown
  // or hidden on the next line.
  m_bandSizer->ShowItems(view.bandsShown);
  m_bandBox->Show(view.bandsShown);
  if (view.bandsShown)
    for (int b = 0; b < rules::kBands; ++b) m_bands[b]->ChangeValue(view.bands[b]);
  GetPanel()->Layout();
  return true;
}

rules::tS_View DynamicNotchesWnd::ViewOfControls() const {
  // Only the checked states, the choice, the texts and the two shown flags are read; enabled,
  // valuesEnabled, bits12Enabled and the limits texts keep their defaults.
  rules::tS_View view;
  view.dynamicNotches = m_dynNotch->GetValue();
  view.digitalFilters = m_digFilters->GetValue();
  view.pboTxRobo = m_pboTxRobo->GetValue();
  view.disabledCarriers = m_numDisabled->GetSelection();
  view.steps = Std(m_steps->GetValue());
  view.interStepTime = Std(m_interStep->GetValue());
  view.notchAtt = Std(m_notchAtt->GetValue());
  view.filterFactor = Std(m_filter->GetValue());
  view.powerThreshold = Std(m_power->GetValue());
  view.powerThresholdShown = m_power->IsShown();
  view.bandsShown = m_bandBox->IsShown();
  for (int b = 0; b < rules::kBands; ++b) view.bands[b] = Std(m_bands[b]->GetValue());
  return view;
}

bool DynamicNotchesWnd::GetUIValues(CustomParamContainer* c) {
  // Before any successful UpdateUI nothing is written; the result is true either way.
  if (m_filledFamily < 0) return true;
  rules::Store(c, ViewOfControls(), m_filledFamily);
  return true;
}
