// Text forms of MAC addresses: "00:1A:2B:3C:4D:5E" and its kin.
#pragma once

#include <cstdint>

// Value of one hexadecimal digit: '0'-'9' give 0-9, 'a'-'f' and 'A'-'F' give 10-15, anything else 0.
uint8_t HexDigitValue(char c);

// Parses a MAC text into six bytes group by group: groups are separated by ':' (or '-'), and a group
// of one or two hexadecimal digits is one byte ("0:1:2:3:4:5" is 00:01:02:03:04:05). Nothing is
// validated (checkMacAddrFormat does that): characters that are no hexadecimal digits count as 0, a
// third character in a group is ignored, and missing groups are 0. At most 17 characters are read,
// never past the terminating NUL; a null text gives six zero bytes.
void ETHER_ATON(const char* text, uint8_t* mac_out);

// True when the text is 11 to 17 characters long, holds exactly five ':' and only the characters
// '0'-'9', ':', 'a'-'f' and 'A'-'F', and no group has more than two characters or is empty before a
// ':' (so a leading ':' or "::" fails). A text that ends in ':' passes when the rest holds. Never
// reads more than 18 characters of the text; a null text fails.
bool checkMacAddrFormat(const char* text);
