// Text forms of MAC addresses: "00:1A:2B:3C:4D:5E" and its kin.
#pragma once

#include <cstdint>

// Value of one hexadecimal digit: '0'-'9' give 0-9, 'a'-'f' and 'A'-'F' give 10-15, anything else 0.
uint8_t HexDigitValue(char c);

// Parses a colon text into six bytes: byte i is the digit at position 3i times 16 plus the digit at
// position 3i + 1. Separators are not looked at and nothing is validated (checkMacAddrFormat does
// that); characters that are no hexadecimal digits count as 0. The text is never read past its
// terminating NUL: positions beyond the end of a short text count as 0, and a null text gives six
// zero bytes.
void ETHER_ATON(const char* text, uint8_t* mac_out);

// True when the text is 11 to 17 characters long, holds exactly five ':' and only the characters
// '0'-'9', ':', 'a'-'f' and 'A'-'F', and no group has more than two characters or is empty before a
// ':' (so a leading ':' or "::" fails). A text that ends in ':' passes when the rest holds. Never
// reads more than 18 characters of the text; a null text fails.
bool checkMacAddrFormat(const char* text);
