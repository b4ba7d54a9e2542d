// The read-only drop-down list of carrier frequencies in the amplitude-map windows: drawn by the toolkit
// itself, since GTK's native lists fill far too slowly with hundreds of items.
//
// Every paint of such a list asks for its font and colours several times, and with none set of its own
// each answer is looked up again in the GTK theme. The list keeps the theme's answer after the first
// look-up (until the theme changes), so that it shows exactly what it showed before, only sooner.
#pragma once

#include <optional>

#include <wx/odcombo.h>

class CarrierDropDown : public wxOwnerDrawnComboBox {
 public:
  CarrierDropDown(wxWindow* parent, wxWindowID id, const wxSize& size)
      : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, size, 0, nullptr, wxCB_READONLY) {
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
      m_themeAttributes.reset();
      event.Skip();
    });
  }

  wxVisualAttributes GetDefaultAttributes() const override {
    if (!m_themeAttributes) m_themeAttributes = wxOwnerDrawnComboBox::GetDefaultAttributes();
    return *m_themeAttributes;
  }

 private:
  mutable std::optional<wxVisualAttributes> m_themeAttributes;
};
