// wxMacAddr: the GUI's value wrapper around the engine's station address.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/string.h>

#include "core/MacAddr.h"

class wxMacAddr {
 public:
  explicit wxMacAddr(const wxString& text);  // converted to UTF-8 first
  explicit wxMacAddr(const std::string& text);
  explicit wxMacAddr(const uint8_t bytes[6]);
  wxMacAddr(const wxMacAddr& other);
  wxMacAddr& operator=(const wxMacAddr& other);
  ~wxMacAddr();

  void GetValue(uint8_t bytes[6]) const;
  // The text the address was built from, or the lower-case colon form when built from bytes.
  void GetValue(wxString& text) const;
  void GetValue(std::string& text) const;

 private:
  std::unique_ptr<engine_app::MacAddr> m_mac;
};
