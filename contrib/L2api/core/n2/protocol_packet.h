// Packets in transit through the protocol stack: the common packet, a request to send, a received
// message.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "n2/mm_types.h"
#include "n2/octet_stream.h"

typedef std::array<uint8_t, 6> tMacAddress;

class TProtocolPacket {
 public:
  TProtocolPacket() = default;
  TProtocolPacket(uint16_t mmtype, uint16_t ethertype);
  TProtocolPacket(uint16_t mmtype, uint16_t ethertype, const TOctetStream& stream);
  // From received bytes: the first two give the ethertype (0x88E1 when they read 88 E1, else 0x8912)
  // and are not kept; the rest becomes the stream. The type stays unset until a layer parses it.
  TProtocolPacket(const uint8_t* bytes, uint16_t len);
  virtual ~TProtocolPacket() = default;

  uint16_t MMTYPE() const;  // asserts that the type is set
  void MMTYPE(uint16_t mmtype) {
    m_mmtype = mmtype;
    m_typeSet = true;
  }
  bool HasMMTYPE() const { return m_typeSet; }
  uint8_t MMV() const { return m_mmv; }
  void MMV(uint8_t mmv) { m_mmv = mmv; }
  uint16_t MTYPE() const { return m_ethertype; }

  TOctetStream& Stream() { return m_stream; }
  const TOctetStream& Stream() const { return m_stream; }

 protected:
  TOctetStream m_stream;
  bool m_typeSet = false;
  uint16_t m_mmtype = 0;
  uint8_t m_mmv = 1;
  uint16_t m_ethertype = ETHERTYPE_VENDOR_MM;
};

class TTxPacket : public TProtocolPacket {
 public:
  TTxPacket() = default;
  TTxPacket(uint16_t mmtype, uint16_t ethertype);
  TTxPacket(uint16_t mmtype, uint16_t ethertype, const TOctetStream& body);

  void Add_Header(uint8_t value) { m_stream.push_front(value); }
  void Add_Header(uint16_t value) { m_stream.push_front(value); }
  void Add_Header(const TOctetStream& s) { m_stream.push_front(s); }
  void Add_Body(uint8_t value) { m_stream.push_back(value); }
  void Add_Body(uint16_t value) { m_stream.push_back(value); }
  void Add_Body(uint32_t value) { m_stream.push_back(value); }
  void Add_Body(const TOctetStream& s) { m_stream.push_back(s); }
  void Add_Trailer(uint32_t value) { m_stream.push_back(value); }
  void Add_Trailer(const TOctetStream& s) { m_stream.push_back(s); }

  uint16_t GetTIMEOUT() const { return m_timeout; }
  uint16_t GetRetries() const { return m_retries; }
  void SetTOandRetries(uint16_t mmtype);
  // Another number of tries for this one request (0 keeps those of its type).
  void SetRetries(uint16_t tries) {
    if (tries) m_retries = tries;
  }
  // Another time-out for each try of this one request, in milliseconds (0 keeps that of its type).
  // A request's own time-out is not replaced by the tests' override of the types' time-outs.
  void SetTimeout(uint16_t milliseconds) {
    if (!milliseconds) return;
    m_timeout = milliseconds;
    m_ownTimeout = true;
  }
  bool HasOwnTimeout() const { return m_ownTimeout; }

  // A request that gives way to other work waiting for the wire: once a try has waited `leastMs`, the
  // exchange ends unanswered, without further tries, as soon as `giveWay` returns true (asked every
  // `leastMs` from then on, on the sending thread). GaveWay() then tells it.
  void SetGiveWay(std::function<bool()> giveWay, uint16_t leastMs) {
    m_giveWay = std::move(giveWay);
    m_leastWait = leastMs ? leastMs : 1;
  }
  const std::function<bool()>& GiveWay() const { return m_giveWay; }
  uint16_t LeastWait() const { return m_leastWait; }
  bool GaveWay() const { return m_gaveWay; }
  void MarkGaveWay() { m_gaveWay = true; }

 private:
  uint16_t m_timeout = 200;
  uint16_t m_retries = 5;
  bool m_ownTimeout = false;
  std::function<bool()> m_giveWay;
  uint16_t m_leastWait = 1;
  bool m_gaveWay = false;
};

class TRxPacket : public TProtocolPacket {
 public:
  TRxPacket() = default;
  TRxPacket(const uint8_t* bytes, uint16_t len, const uint8_t* src_mac);
  TRxPacket(const TRxPacket&) = default;
  // Assignment keeps this packet's source MAC.
  TRxPacket& operator=(const TRxPacket& other);

  const tMacAddress& GetSrcMAC() const { return m_srcMac; }
  void SetSrcMAC(const uint8_t* mac);

  void Add_Fragment(const TOctetStream& s) { m_stream.push_back(s); }
  TOctetStream Extract_Header(uint16_t n) { return m_stream.pop_front(n); }
  TOctetStream Extract_Trailer(uint16_t n) { return m_stream.pop_back(n); }

 private:
  tMacAddress m_srcMac{};
};
