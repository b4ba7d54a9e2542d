// The rules of the "Ethernet Settings" window that need no window: the bit layouts of the MII slave
// configuration (parameter 2), the K7 per-port flow-control bytes (108) and the RGMII core
// configuration (246), and the readers of the typed PHY address, Rx Id and frame lengths.
// Plain code: no wxWidgets.
#pragma once

#include <cstdint>
#include <string>

namespace ethernet_rules {

// Parameter 2: MII 0 ("slave 1") in the low byte, MII 1 ("slave 2") in the high byte.
constexpr uint16_t HALMDIO_SLAVE1_CONF_PHY_ADDRESS_MASK = 0x000F;
constexpr uint16_t HALMDIO_SLAVE1_CONF_PROMISCUOUS_MASK = 0x0010;
constexpr uint16_t HALMDIO_SLAVE1_CONF_DISABLE_MASK = 0x0080;
constexpr uint16_t HALMDIO_SLAVE2_CONF_PHY_ADDRESS_MASK = 0x0F00;
constexpr uint16_t HALMDIO_SLAVE2_CONF_PROMISCUOUS_MASK = 0x1000;
constexpr uint16_t HALMDIO_SLAVE2_CONF_DISABLE_MASK = 0x8000;
// Parameter 246.
constexpr int HALETH_CORE_0_CONFIG_VALID_BIT = 31;
constexpr int HALETH_CORE_0_CONFIG_LINK_FORCED_BIT = 30;
constexpr int HALETH_CORE_0_CONFIG_TXID_BIT = 16;
constexpr int HALETH_CORE_0_CONFIG_RXID_BIT = 0;
constexpr uint32_t HALETH_CORE_0_CONFIG_RXID_MASK = 0xFFFF;
// Parameter 108 on K7: the software pause bit of a port's byte, never shown, cleared by every save.
constexpr int SW_PAUSE_BIT = 5;

// The decimal number at the start of a typed text: leading blanks and one sign allowed, trailing
// characters ignored; the value is kept modulo 2^32 (a negative number in two's complement). False,
// value untouched, when no digit follows.
bool ReadLeadingDecimal(const std::string& text, uint32_t& value);
// The hexadecimal number at the start of a typed text, as far as it goes: leading blanks and one "0x"
// or "0X" allowed; modulo 2^32. False, value untouched, when no hexadecimal digit follows (the
// prefix alone holds none).
bool ReadLeadingHex(const std::string& text, uint32_t& value);

// One MII port of the K3 page as the user left it.
struct MiiPort {
  bool enable = false;
  bool promiscuous = false;
  std::string address;  // as typed
};
// The port's PHY address as the page shows it (decimal).
std::string MiiAddressText(uint16_t stored, int port);
bool MiiEnabled(uint16_t stored, int port);
bool MiiPromiscuous(uint16_t stored, int port);
// What a save writes to parameter 2: address, promiscuous and "Enable" unchecked of each port; the bits
// no control shows (5, 6, 13, 14) as stored. An address is reduced to the 4 bits of its mask; one with
// no digit keeps the stored address bits.
uint16_t ComposeMdio(uint16_t stored, const MiiPort& mii0, const MiiPort& mii1);

// A K7 port byte of parameter 108: bits 0-3 the flow-control mode, bit 4 Rx-buffer based flow control.
inline int K7FlowMode(uint8_t b) { return b & 0x0F; }
inline int K7RxBuffer(uint8_t b) { return (b >> 4) & 0x1; }
// What a save writes for a port: the chosen mode and Rx-buffer setting, the software pause bit cleared,
// bits 6-7 as stored. A choice without a selection (-1) keeps the stored mode or setting.
uint8_t ComposeK7Port(uint8_t stored, int flowSelection, int rxSelection);

// Parameter 246 as the RGMII controls show it, and what a save writes. While "Valid" is disabled the
// word is 0. An Rx Id field with no hexadecimal digit keeps the stored Rx Id bits; bits 17 to 29 stay
// as stored.
std::string RxIdText(uint32_t stored);
uint32_t ComposeCore0(uint32_t stored, bool validEnabled, bool valid, bool linkForced, bool txId,
                      const std::string& rxIdText);

// A frame-length field: a whole base-10 number, low 16 bits; 0 when the field is not a number.
uint16_t FrameLength(const std::string& text);

}  // namespace ethernet_rules
