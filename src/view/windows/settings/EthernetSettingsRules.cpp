// Bit layouts of the Ethernet parameters and the readers of what the user types into their fields.
#include "EthernetSettingsRules.h"

#include <cstdio>

#include "TypedTextRules.h"

namespace ethernet_rules {

namespace {

// Returns the index of the first character that is neither a space nor one of tab, newline,
// vertical tab, form feed or carriage return ('\t' to '\r'). It returns text.size() for empty or
// all-blank text, and every later index test then fails at once.
size_t SkipBlanks(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  return i;
}

// Gives 0 to 15 for a hexadecimal digit in either case and -1 for anything else; ReadLeadingHex
// stops at the first -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ReadLeadingDecimal(const std::string& text, uint32_t& value) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  // Only one sign is taken: "+-5" fails because the character after '+' is no digit.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  uint32_t v = 0;
  // The multiply and add wrap modulo 2^32, so "4294967296" reads as 0 and "4294967301" as 5.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10u + static_cast<uint32_t>(text[i] - '0');
  // The negation is done in unsigned arithmetic: "-3" gives 0u - 3 = 4294967293 and "-0" gives 0.
  value = negative ? 0u - v : v;
  return true;
}

bool ReadLeadingHex(const std::string& text, uint32_t& value) {
  size_t i = SkipBlanks(text);
  // The prefix "0x" is no number of its own: "0x" with nothing hexadecimal after it holds no digit.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
  if (i >= text.size() || HexDigit(text[i]) < 0) return false;
  uint32_t v = 0;
  // Each digit shifts in 4 bits, so only the last eight digits count: "123456789" gives
  // 0x23456789.
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) v = (v << 4) | static_cast<uint32_t>(HexDigit(text[i]));
  value = v;
  return true;
}

// Any port other than 0 reads bits 8-11, shifted down. Stored 0x0A03 shows "3" for port 0 and "10"
// for port 1.
std::string MiiAddressText(uint16_t stored, int port) {
  return std::to_string(port == 0 ? (stored & HALMDIO_SLAVE1_CONF_PHY_ADDRESS_MASK)
                                  : (stored & HALMDIO_SLAVE2_CONF_PHY_ADDRESS_MASK) >> 8);
}

// A set disable bit means the port is off; as in the other readers, every port number except 0
// picks the MII 1 masks.
bool MiiEnabled(uint16_t stored, int port) {
  return !(stored & (port == 0 ? HALMDIO_SLAVE1_CONF_DISABLE_MASK : HALMDIO_SLAVE2_CONF_DISABLE_MASK));
}

bool MiiPromiscuous(uint16_t stored, int port) {
  return stored & (port == 0 ? HALMDIO_SLAVE1_CONF_PROMISCUOUS_MASK : HALMDIO_SLAVE2_CONF_PROMISCUOUS_MASK);
}

uint16_t ComposeMdio(uint16_t stored, const MiiPort& mii0, const MiiPort& mii1) {
  // Bits no control shows stay as stored.
  const uint16_t shown = HALMDIO_SLAVE1_CONF_PHY_ADDRESS_MASK | HALMDIO_SLAVE1_CONF_PROMISCUOUS_MASK |
                         HALMDIO_SLAVE1_CONF_DISABLE_MASK | HALMDIO_SLAVE2_CONF_PHY_ADDRESS_MASK |
                         HALMDIO_SLAVE2_CONF_PROMISCUOUS_MASK | HALMDIO_SLAVE2_CONF_DISABLE_MASK;
  // Every bit a control owns is cleared first, so a box left unchecked really clears its bit
  // instead of keeping the stored one.
  uint16_t out = stored & ~shown;
  uint32_t address = 0;
  // A typed "17" keeps only its low nibble: 17 & 0x000F = 1. When no digit is read, the stored
  // nibble is put back.
  if (ReadLeadingDecimal(mii0.address, address))
    out |= static_cast<uint16_t>(address & HALMDIO_SLAVE1_CONF_PHY_ADDRESS_MASK);
  else
    out |= stored & HALMDIO_SLAVE1_CONF_PHY_ADDRESS_MASK;
  if (mii0.promiscuous) out |= HALMDIO_SLAVE1_CONF_PROMISCUOUS_MASK;
  if (!mii0.enable) out |= HALMDIO_SLAVE1_CONF_DISABLE_MASK;
  if (ReadLeadingDecimal(mii1.address, address))
    out |= static_cast<uint16_t>((address << 8) & HALMDIO_SLAVE2_CONF_PHY_ADDRESS_MASK);
  else
    out |= stored & HALMDIO_SLAVE2_CONF_PHY_ADDRESS_MASK;
  if (mii1.promiscuous) out |= HALMDIO_SLAVE2_CONF_PROMISCUOUS_MASK;
  if (!mii1.enable) out |= HALMDIO_SLAVE2_CONF_DISABLE_MASK;
  return out;
}

uint8_t ComposeK7Port(uint8_t stored, int flowSelection, int rxSelection) {
  const int mode = flowSelection >= 0 ? flowSelection : K7FlowMode(stored);
  // Example: stored 0xE7, flow -1 and rx 1 give 0xC0 | 0x10 | 0x07 = 0xD7; bit 5 (0x20) of the
  // stored byte is dropped.
  const int rx = rxSelection >= 0 ? rxSelection : K7RxBuffer(stored);
  // Bits 6 and 7 are no control's and stay; the software pause bit is never kept.
  return static_cast<uint8_t>((stored & 0xC0) | ((rx & 0x1) << 4) | (mode & 0x0F));
}

std::string RxIdText(uint32_t stored) {
  char text[16];
  // The ".2" precision pads to at least two lowercase digits: 0x5 shows "0x05" and 0x1234 shows
  // "0x1234". Sixteen bytes hold the longest text, "0xffff", with room to spare.
  std::snprintf(text, sizeof text, "0x%.2x", static_cast<unsigned>(stored & HALETH_CORE_0_CONFIG_RXID_MASK));
  return text;
}

uint32_t ComposeCore0(uint32_t stored, bool validEnabled, bool valid, bool linkForced, bool txId,
                      const std::string& rxIdText) {
  // With "Valid" disabled, nothing else counts: even the stored bits 17 to 29 are dropped.
  if (!validEnabled) return 0;
  uint32_t rx = stored & HALETH_CORE_0_CONFIG_RXID_MASK;
  uint32_t typed = 0;
  // A typed Id wider than 16 bits keeps its low 16: "0x12345" gives 0x2345.
  if (ReadLeadingHex(rxIdText, typed)) rx = typed & HALETH_CORE_0_CONFIG_RXID_MASK;
  // Bits 17 to 29 are no control's: they stay as stored.
  const uint32_t shown = (1u << HALETH_CORE_0_CONFIG_VALID_BIT) | (1u << HALETH_CORE_0_CONFIG_LINK_FORCED_BIT) |
                         (1u << HALETH_CORE_0_CONFIG_TXID_BIT) | (HALETH_CORE_0_CONFIG_RXID_MASK << HALETH_CORE_0_CONFIG_RXID_BIT);
  // uint32_t{bool} is 0 or 1, so each box puts exactly one bit at its position.
  return (stored & ~shown) | (uint32_t{valid} << HALETH_CORE_0_CONFIG_VALID_BIT) |
         (uint32_t{linkForced} << HALETH_CORE_0_CONFIG_LINK_FORCED_BIT) |
         (uint32_t{txId} << HALETH_CORE_0_CONFIG_TXID_BIT) | (rx << HALETH_CORE_0_CONFIG_RXID_BIT);
}

uint16_t FrameLength(const std::string& text) {
  int32_t value = 0;
  if (!settings_rules::ReadStrictDecimal(text, value)) return 0;
  // The cast keeps the low 16 bits: 70000 gives 4464 and -1 gives 65535.
  return static_cast<uint16_t>(value);
}

}  // namespace ethernet_rules
