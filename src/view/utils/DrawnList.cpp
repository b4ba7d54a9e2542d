// Drop-down lists drawn by the program: the shared theme look-up and the choice's and combo box's ways.
#include "DrawnList.h"

#include <algorithm>
#include <optional>
#include <set>

#include <wx/combobox.h>

namespace {

// The theme's answer for a list, as the toolkit's own list asks for it; forgotten when the theme
// changes. Kept to the program's end (GUI thread only).
std::optional<wxVisualAttributes>& ThemeAttributes() {
  static std::optional<wxVisualAttributes> attributes;
  return attributes;
}

const wxVisualAttributes& LookedUp() {
  std::optional<wxVisualAttributes>& attributes = ThemeAttributes();
  if (!attributes) attributes = wxComboBox::GetClassDefaultAttributes();
  return *attributes;
}

}  // namespace

DrawnList::DrawnList(wxWindow* parent, wxWindowID id, const wxArrayString& items, bool editable, const wxSize& size) {
  // Made in two steps, so that creation already takes the theme from the shared look-up.
  Create(parent, id, wxEmptyString, wxDefaultPosition, size, items, editable ? 0 : wxCB_READONLY);
  Bind(wxEVT_SYS_COLOUR_CHANGED, [](wxSysColourChangedEvent& event) {
    ThemeAttributes().reset();
    event.Skip();
  });
}

wxVisualAttributes DrawnList::GetDefaultAttributes() const { return LookedUp(); }

void DrawnList::OnThemeChange() {
  // What the toolkit's list does here, with the shared answer: the text area's background and the
  // text's colour from the theme unless given, the window's background from its parent.
  const wxVisualAttributes& theme = LookedUp();
  if (!m_hasTcBgCol) m_tcBgCol = theme.colBg;
  if (!m_hasFgCol) SetOwnForegroundColour(theme.colFg);
  if (!HasTransparentBackground()) SetOwnBackgroundColour(GetParent()->GetBackgroundColour());
}

wxSize DrawnList::DoGetBestSize() const {
  if (GetCount() == 0) return wxOwnerDrawnComboBox::DoGetBestSize();
  std::set<wxString> shapes;
  int widest = 0;
  for (unsigned i = 0; i < GetCount(); ++i) {
    wxString shape = GetString(i);
    for (wxString::iterator c = shape.begin(); c != shape.end(); ++c)
      if (*c >= '0' && *c <= '9') *c = '0';
    if (!shapes.insert(shape).second) continue;
    widest = std::max(widest, GetTextExtent(GetString(i)).x);
  }
  return GetSizeFromTextSize(widest);
}

DrawnChoice::DrawnChoice(wxWindow* parent, wxWindowID id, const wxArrayString& items, const wxSize& size)
    : DrawnList(parent, id, items, false, size) {
  // A pick reaches the window as a choice's does.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& picked) {
    wxCommandEvent event(wxEVT_CHOICE, GetId());
    event.SetEventObject(this);
    event.SetInt(picked.GetInt());
    event.SetString(picked.GetString());
    ProcessWindowEvent(event);
  });
}

void DrawnChoice::SetSelection(int n) {
  DrawnList::SetSelection(n >= 0 && static_cast<unsigned>(n) < GetCount() ? n : wxNOT_FOUND);
}

DrawnComboBox::DrawnComboBox(wxWindow* parent, wxWindowID id, const wxArrayString& items, const wxSize& size)
    : DrawnList(parent, id, items, true, size) {
  // What the user types.
  Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
    event.Skip();
    DropSelectionUnlessItsText();
  });
}

void DrawnComboBox::SetSelection(int n) {
  if (n >= 0 && static_cast<unsigned>(n) < GetCount()) {
    DrawnList::SetSelection(n);
    return;
  }
  EnsurePopupControl();
  GetVListBoxComboPopup()->SetSelection(wxNOT_FOUND);
}

void DrawnComboBox::DoSetValue(const wxString& value, int flags) {
  DrawnList::DoSetValue(value, flags);
  DropSelectionUnlessItsText();
}

void DrawnComboBox::DropSelectionUnlessItsText() {
  const int selected = GetSelection();
  if (selected >= 0 && GetString(selected) != GetValue()) SetSelection(wxNOT_FOUND);
}
