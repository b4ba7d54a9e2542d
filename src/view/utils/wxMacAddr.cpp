// wxMacAddr: text and byte forms of a station address for the GUI.
#include "wxMacAddr.h"

#include "utils.h"

// A text that cannot be converted reaches MacAddr as an empty string.
wxMacAddr::wxMacAddr(const wxString& text) : m_mac(new engine_app::MacAddr(utils::tostdString(text))) {}

wxMacAddr::wxMacAddr(const std::string& text) : m_mac(new engine_app::MacAddr(text)) {}

wxMacAddr::wxMacAddr(const uint8_t bytes[6]) : m_mac(new engine_app::MacAddr(bytes)) {}

// Each copy owns a separate MacAddr, so copies never share one, and assignment copies the value
// into the existing object.
wxMacAddr::wxMacAddr(const wxMacAddr& other) : m_mac(new engine_app::MacAddr(*other.m_mac)) {}

wxMacAddr& wxMacAddr::operator=(const wxMacAddr& other) {
  if (this != &other) *m_mac = *other.m_mac;
  return *this;
}

wxMacAddr::~wxMacAddr() = default;

void wxMacAddr::GetValue(uint8_t bytes[6]) const { m_mac->Get(bytes); }

// Engine text that is not well-formed UTF-8 gives an empty text.
void wxMacAddr::GetValue(wxString& text) const { text = utils::towxString(m_mac->GetStrValue()); }

void wxMacAddr::GetValue(std::string& text) const { text = m_mac->GetStrValue(); }
