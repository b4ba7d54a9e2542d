// The "Weak Sister" window: layout, and the rules' view and save bound to the two boxes.
#include "WeakSisterWnd.h"

#include <algorithm>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WeakSisterRules.h"
#include "utils.h"

const long WeakSisterWnd::ID_LABEL_WEAK_SYSTER_LOW_THR = wxNewId();
const long WeakSisterWnd::ID_TEXTCTRL_WEAK_SYSTER_LOW_THR = wxNewId();
const long WeakSisterWnd::ID_STATICTEXT1 = wxNewId();
const long WeakSisterWnd::ID_LABEL_AVG_THR = wxNewId();
const long WeakSisterWnd::ID_TEXTCTRL_WEAK_SYSTER_AVG_THR = wxNewId();
const long WeakSisterWnd::ID_STATICTEXT2 = wxNewId();
const long WeakSisterWnd::ID_STATICTEXT3 = wxNewId();

WeakSisterWnd::WeakSisterWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("Weak Sister")) {
  wxPanel* panel = GetPanel();
  const auto row = [&](long labelId, const wxString& label, long boxId, long unitId, wxTextCtrl*& box) {
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxTextCtrl(panel, labelId, label, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    // Tall enough for the four lines the longer label takes at the window's width, and the frame drawn
    // around them: a label cut after three lines loses the parameter's name.
    text->SetMinSize(wxSize(250, std::max(50, 4 * text->GetCharHeight() + 4)));
    line->Add(text, 1, wxRIGHT | wxEXPAND, 5);
    box = new wxTextCtrl(panel, boxId, wxEmptyString);
    line->Add(box, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    line->Add(new wxStaticText(panel, unitId, _("mbps")), 0, wxALIGN_CENTER_VERTICAL);
    GetContentSizer()->Add(line, 0, wxALL | wxEXPAND, 5);
  };
  row(ID_LABEL_WEAK_SYSTER_LOW_THR,
      _("Maximum tx phy rate threshold to a node in the network to consider it a possible weak sister "
        "(WEAK_SYSTER_LOW_THR)"),
      ID_TEXTCTRL_WEAK_SYSTER_LOW_THR, ID_STATICTEXT1, m_low);
  row(ID_LABEL_AVG_THR,
      _("Minimum average phy rate threshold to the other nodes in the network to consider the previous node a "
        "weak sister (WEAK_SYSTER_AVG_THR)"),
      ID_TEXTCTRL_WEAK_SYSTER_AVG_THR, ID_STATICTEXT2, m_avg);
  auto* note = new wxStaticText(panel, ID_STATICTEXT3,
                                _("Note: to disable Weak Sister then set WEAK_SYSTER_LOW_THR parameter to 0"));
  GetContentSizer()->Add(note, 0, wxALL, 5);
  SetClientSize(400, 400);
  SetMinSize(wxSize(450, 300));
  SetSize(450, 300);
  // The note is wider than the window: it wraps within the two borders of 5 on each side, so that how
  // to switch the function off shows whole.
  note->Wrap(GetClientSize().x - 4 * 5);
  KeepContentWhole();
  FinishLayout();
}

WeakSisterWnd::~WeakSisterWnd() = default;

bool WeakSisterWnd::UpdateUI(CustomParamContainer* container) {
  EnableViewControls(false);
  if (!container) return true;
  const WeakSisterRules::View view = WeakSisterRules::Show(*container);
  // A box whose threshold the image does not hold stays disabled with the text it had.
  m_low->Enable(view.low.enabled);
  if (view.low.enabled) m_low->ChangeValue(wxString::FromUTF8(view.low.text.c_str()));
  m_avg->Enable(view.avg.enabled);
  if (view.avg.enabled) m_avg->ChangeValue(wxString::FromUTF8(view.avg.text.c_str()));
  return true;
}

bool WeakSisterWnd::GetUIValues(CustomParamContainer* container) {
  return container && WeakSisterRules::Save(*container, utils::tostdString(m_low->GetValue()),
                                            utils::tostdString(m_avg->GetValue()));
}

void WeakSisterWnd::EnableViewControls(bool enable) {
  m_low->Enable(enable);
  m_avg->Enable(enable);
}
