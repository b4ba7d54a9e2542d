// Packets in transit through the protocol stack.
#include "n2/protocol_packet.h"

#include <cstring>

#include "n2/n2.h"

// Marks the type as set, so MMTYPE() may be read at once; the stream starts empty.
TProtocolPacket::TProtocolPacket(uint16_t mmtype, uint16_t ethertype)
    : m_typeSet(true), m_mmtype(mmtype), m_ethertype(ethertype) {}

TProtocolPacket::TProtocolPacket(uint16_t mmtype, uint16_t ethertype, const TOctetStream& stream)
    : m_stream(stream), m_typeSet(true), m_mmtype(mmtype), m_ethertype(ethertype) {}

// The ethertype keeps its ETHERTYPE_VENDOR_MM default unless the first two bytes match. A len of 0
// or 1 leaves everything at its default, and a len of 2 leaves the stream empty. For example, len
// 10 yields an 8-byte stream.
TProtocolPacket::TProtocolPacket(const uint8_t* bytes, uint16_t len) {
  if (len >= 2 && bytes[0] == 0x88 && bytes[1] == 0xE1) m_ethertype = ETHERTYPE_HPAV_MM;
  if (len > 2) m_stream = TOctetStream(bytes + 2, static_cast<uint16_t>(len - 2));
}

// A received packet reaches this only after a layer has called the MMTYPE(uint16_t) setter.
uint16_t TProtocolPacket::MMTYPE() const {
  L2_ASSERT(m_typeSet);
  return m_mmtype;
}

TTxPacket::TTxPacket(uint16_t mmtype, uint16_t ethertype) : TProtocolPacket(mmtype, ethertype) {
  SetTOandRetries(mmtype);
}

TTxPacket::TTxPacket(uint16_t mmtype, uint16_t ethertype, const TOctetStream& body)
    : TProtocolPacket(mmtype, ethertype, body) {
  SetTOandRetries(mmtype);
}

// Called from both constructors, so each request starts with its type's values until SetTimeout or
// SetRetries replaces them.
void TTxPacket::SetTOandRetries(uint16_t mmtype) {
  tS_MMTypeTiming t = MMTypeTiming(mmtype);
  m_timeout = t.timeout_ms;
  m_retries = t.tries;
}

TRxPacket::TRxPacket(const uint8_t* bytes, uint16_t len, const uint8_t* src_mac)
    : TProtocolPacket(bytes, len) {
  SetSrcMAC(src_mac);
}

TRxPacket& TRxPacket::operator=(const TRxPacket& other) {
  if (this != &other) TProtocolPacket::operator=(other);
  return *this;
}

// A null mac leaves the earlier value, which is all zero for a new packet. Exactly 6 bytes are
// read.
void TRxPacket::SetSrcMAC(const uint8_t* mac) {
  if (mac) std::memcpy(m_srcMac.data(), mac, 6);
}
