// The MAC address text a user types: exactly six colon-separated fields of one or two hexadecimal
// digits, either case ("0:1:2:3:4:5" and "00:B0:52:0A:0b:0c" pass; "abc", "00:11:22:33:44",
// "00:11:22:33:44:55:66", "000:11:22:33:44:55", "00:11::33:44:55" and "00:11:22:33:44:5g" do not).
#pragma once

#include <string>

namespace mac_text {

// True and the six bytes when the text has that form; false and `mac` untouched otherwise.
bool Parse(const std::string& text, unsigned char (&mac)[6]);

}  // namespace mac_text
