#include "ButtonWnds.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "ButtonRegisterSet.h"
#include "CustomParamContainer.h"
#include "IMyCustomHelper.h"
#include "KeptRegistersPage.h"
#include "LedButtonRules.h"
#include "OverlapTimesOnButtonPressedChecker.h"
#include "common_ui.h"
#include "utils.h"

const long ButtonWnds::ID_NOTEBOOK1 = wxNewId();
const long ButtonWnds::ID_PANEL_GPIO_MAPPING = wxNewId();
const long ButtonWnds::ID_PANEL6 = wxNewId();
const long ButtonWnds::ID_PANEL9 = wxNewId();
const long ButtonWnds::ID_PANEL2 = wxNewId();
const long ButtonWnds::ID_PANEL4 = wxNewId();
const long ButtonWnds::ID_PANEL10 = wxNewId();
const long ButtonWnds::ID_PANEL5 = wxNewId();
const long ButtonWnds::ID_PANEL3 = wxNewId();
const long ButtonWnds::ID_PANEL7 = wxNewId();
const long ButtonWnds::ID_PANEL11 = wxNewId();
const long ButtonWnds::ID_PANEL8 = wxNewId();
const long ButtonWnds::ID_SCROLLEDWINDOW1 = wxNewId();
const long ButtonWnds::ID_SCROLLEDWINDOW3 = wxNewId();
const long ButtonWnds::ID_CHECKBOX36 = wxNewId();
const long ButtonWnds::ID_STATICTEXT129 = wxNewId();
const long ButtonWnds::ID_TEXTCTRL2 = wxNewId();
const long ButtonWnds::ID_SPINBUTTON3 = wxNewId();
const long ButtonWnds::ID_STATICTEXT131 = wxNewId();
const long ButtonWnds::ID_TEXTCTRL3 = wxNewId();
const long ButtonWnds::ID_SPINBUTTON4 = wxNewId();
const long ButtonWnds::ID_STATICTEXT128 = wxNewId();

namespace {

using ledbutton::ControlRow;

ButtonWnds::PageFactory& Factory() {
  static ButtonWnds::PageFactory factory;
  return factory;
}

struct PageSpec {
  const long* panel;
  const char* label;
};
// Key order.
const PageSpec kPages[LedButtonPages::kTabCount] = {
    {&ButtonWnds::ID_PANEL_GPIO_MAPPING, "GPIO mapping"},
    {&ButtonWnds::ID_PANEL6, "General"},
    {&ButtonWnds::ID_PANEL9, "Standby Led"},
    {&ButtonWnds::ID_PANEL2, "Standby Button"},
    {&ButtonWnds::ID_PANEL4, "Factory Reset"},
    {&ButtonWnds::ID_PANEL10, "RedezoZazizod Button"},
    {&ButtonWnds::ID_PANEL5, "RedezoZazizod Led"},
    {&ButtonWnds::ID_PANEL3, "Generate New NMK"},
    {&ButtonWnds::ID_PANEL7, "PLC Link Quality"},
    {&ButtonWnds::ID_PANEL11, "PLC Link Qty Thresholds"},
    {&ButtonWnds::ID_PANEL8, "Special Options"},
};

// The order in which the helpers are created.
const LedButtonPages::tE_Tab kCreationOrder[LedButtonPages::kTabCount] = {
    LedButtonPages::TAB_SPECIAL_OPTIONS,  LedButtonPages::TAB_GENERAL,      LedButtonPages::TAB_STANDBY_BUTTON,
    LedButtonPages::TAB_STANDBY_LED,      LedButtonPages::TAB_FACTORY_RESET, LedButtonPages::TAB_GEN_NEW_NMK,
    LedButtonPages::TAB_SC_BUTTON,        LedButtonPages::TAB_SC_LED,       LedButtonPages::TAB_LINK_QTY,
    LedButtonPages::TAB_LINK_QTY_THRESHOLDS, LedButtonPages::TAB_GPIO_MAPPING};

// The rows of each page, in key order. The General page begins with its blink-period box; the page
// tables grow as the pages get their helpers.
std::vector<ControlRow> PageRows(LedButtonPages::tE_Tab tab) {
  if (tab != LedButtonPages::TAB_GENERAL) return {};
  const ControlRow box(ControlRow::BOX, nullptr, "Alternative Power Led Indications");
  ControlRow blinks{ControlRow::CHECKBOX, &ButtonWnds::ID_CHECKBOX36, "Power Led blinks during Factory Reset"};
  ControlRow on{ControlRow::TEXT, &ButtonWnds::ID_TEXTCTRL2, "ON Period =", {"0"}, &ButtonWnds::ID_STATICTEXT129, "ms"};
  const ControlRow onSpin(ControlRow::SPIN, &ButtonWnds::ID_SPINBUTTON3, nullptr, {}, nullptr, nullptr, nullptr, 0, 100);
  ControlRow off{ControlRow::TEXT, &ButtonWnds::ID_TEXTCTRL3, "OFF Period =", {"0"}, &ButtonWnds::ID_STATICTEXT131, "ms"};
  const ControlRow offSpin(ControlRow::SPIN, &ButtonWnds::ID_SPINBUTTON4, nullptr, {}, nullptr, nullptr, nullptr, 0, 100);
  ControlRow note{ControlRow::LABEL, &ButtonWnds::ID_STATICTEXT128,
                  "(Only values from 0 to 81910 and multiple of 10ms are accepted)"};
  return {box, blinks, on, onSpin, off, offSpin, note, ControlRow{ControlRow::END_BOX}};
}

}  // namespace

BtnLedTabBase* ButtonWnds::DefaultPage(tE_Tab, bool, ButtonWnds&) { return new ledbutton::KeptRegistersPage(); }

void ButtonWnds::SetPageFactoryForTesting(PageFactory factory) { Factory() = std::move(factory); }

ButtonWnds::ButtonWnds(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("Leds and Buttons")) {
  wxIntegerValidator<unsigned int> periodValidator(&m_periodValue);
  periodValidator.SetRange(0, ledbutton::kMaxPeriod);

  SetClientSize(wxSize(1035, 683));
  m_notebook = new wxNotebook(GetPanel(), ID_NOTEBOOK1);
  GetContentSizer()->Add(m_notebook, 1, wxEXPAND);

  for (int k = 0; k < LedButtonPages::kTabCount; ++k) {
    const auto tab = static_cast<tE_Tab>(k);
    m_pages[k] = new wxPanel(m_notebook, *kPages[k].panel);
    wxWindow* holder = m_pages[k];
    if (tab == LedButtonPages::TAB_SC_LED || tab == LedButtonPages::TAB_LINK_QTY) {
      auto* scroll = new wxScrolledWindow(m_pages[k], tab == LedButtonPages::TAB_SC_LED ? ID_SCROLLEDWINDOW1 : ID_SCROLLEDWINDOW3);
      auto* fill = new wxBoxSizer(wxVERTICAL);
      fill->Add(scroll, 1, wxEXPAND);
      m_pages[k]->SetSizer(fill);
      (tab == LedButtonPages::TAB_SC_LED ? m_scScroll : m_linkQtyScroll) = scroll;
      holder = scroll;
    }
    m_pageControls.push_back(ledbutton::BuildPage(holder, PageRows(tab)));
    m_notebook->AddPage(m_pages[k], _(kPages[k].label), false);
  }
  m_onPeriod = m_pageControls[LedButtonPages::TAB_GENERAL].Get<wxTextCtrl>(ID_TEXTCTRL2);
  m_offPeriod = m_pageControls[LedButtonPages::TAB_GENERAL].Get<wxTextCtrl>(ID_TEXTCTRL3);
  for (wxTextCtrl* field : {m_onPeriod, m_offPeriod})
    if (field) field->SetValidator(periodValidator);

  // OK asks and checks before the shared save: the window's handler in place of the frame's.
  if (!Unbind(wxEVT_BUTTON, &CustomWndFrame::OnOkButtonClick, static_cast<CustomWndFrame*>(this), ID_BUTTON_OK))
    wxFAIL_MSG("the frame's OK handler was not bound");
  Bind(wxEVT_BUTTON, &ButtonWnds::OnOkButtonClick, this, ID_BUTTON_OK);
  if (m_onPeriod) m_onPeriod->Bind(wxEVT_KILL_FOCUS, &ButtonWnds::OnLostFocusOnPeriodFR, this);
  if (m_offPeriod) m_offPeriod->Bind(wxEVT_KILL_FOCUS, &ButtonWnds::OnLostFocusOffPeriodFR, this);

  SetClientSize(wxSize(990, 620));
  m_scScroll->SetScrollbars(20, 20, 50, 50, 0, 0);
  FinishLayout();
  setUIcontrolStatus(false);
}

ButtonWnds::~ButtonWnds() { DestroyTabHelpers(); }

wxWindow* ButtonWnds::FindPageControl(long id) const {
  for (const ledbutton::PageControls& page : m_pageControls) {
    const auto it = page.byId.find(id);
    if (it != page.byId.end()) return it->second;
  }
  return nullptr;
}

void ButtonWnds::CreateTabHelpers(bool isK7) {
  const PageFactory& factory = Factory();
  for (tE_Tab tab : kCreationOrder) {
    BtnLedTabBase* page = factory ? factory(tab, isK7, *this) : DefaultPage(tab, isK7, *this);
    if (!page) continue;
    // A page keeps the helper of the first fill for the whole opening; a later one is not used.
    if (!m_tabHelpers.emplace(tab, page).second) delete page;
  }
}

void ButtonWnds::DestroyTabHelpers() {
  for (auto& tab : m_tabHelpers) delete tab.second;
  m_tabHelpers.clear();
}

bool ButtonWnds::UpdateUI(CustomParamContainer* container) {
  if (!container) return true;
  CreateTabHelpers(container->GetFlashChannel() == PARAM_CHANNEL_K7);
  const ButtonsHelper::tS_Regs regs = ButtonRegisterSet::Read(container);
  EnableViewControls(true);
  ButtonRegisterSet::Fill(m_tabHelpers, regs);
  return true;
}

bool ButtonWnds::GetUIValues(CustomParamContainer* container) { return ButtonRegisterSet::Save(container, m_tabHelpers); }

void ButtonWnds::EnableViewControls(bool enable) {
  for (wxPanel* page : m_pages)
    if (page) page->Enable(enable);
}

bool ButtonWnds::IntegrityCheck() { return ButtonRegisterSet::IntegrityCheck(m_tabHelpers); }

bool ButtonWnds::AreButtonPressedTimesOverlapped() { return ::AreButtonPressedTimesOverlapped(m_tabHelpers); }

void ButtonWnds::UpdateTriggerText() { ButtonRegisterSet::UpdateTriggerText(m_tabHelpers); }

void ButtonWnds::SpecialConsiderationSettings(const unsigned int& ledOptions) {
  ButtonRegisterSet::SpecialConsiderationSettings(m_tabHelpers, ledOptions);
}

void ButtonWnds::SpecialConsiderationSettings() {
  SpecialConsiderationSettings(ButtonRegisterSet::LedOptionsFromControls(m_tabHelpers));
}

void ButtonWnds::IncrPeriod(wxTextCtrl* field) {
  if (!field) return;
  field->SetValue(wxString::FromUTF8(ledbutton::IncrPeriodText(utils::tostdString(field->GetValue())).c_str()));
}

void ButtonWnds::DecrPeriod(wxTextCtrl* field) {
  if (!field) return;
  const auto text = ledbutton::DecrPeriodText(utils::tostdString(field->GetValue()));
  if (text) field->SetValue(wxString::FromUTF8(text->c_str()));
}

void ButtonWnds::RoundPeriod(wxTextCtrl* field) {
  if (!field) return;
  const auto text = ledbutton::RoundPeriodText(utils::tostdString(field->GetValue()));
  if (text) field->SetValue(wxString::FromUTF8(text->c_str()));
}

void ButtonWnds::OnLostFocusOnPeriodFR(wxFocusEvent& event) {
  RoundPeriod(m_onPeriod);
  event.Skip();
}

void ButtonWnds::OnLostFocusOffPeriodFR(wxFocusEvent& event) {
  RoundPeriod(m_offPeriod);
  event.Skip();
}

void ButtonWnds::OnOkButtonClick(wxCommandEvent&) {
  if (AreButtonPressedTimesOverlapped() &&
      !common_ui::YesNoDlg(_("Button action times are overlapped. Do you want to continue?"), wxString()))
    return;
  if (!IntegrityCheck()) return;
  Save();
}
