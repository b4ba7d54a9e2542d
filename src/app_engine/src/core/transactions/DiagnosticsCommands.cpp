// Diagnostics commands for the authenticated station.
#include "core/transactions/DiagnosticsCommands.h"

#include <cstring>

#include "core/transactions/CommandWaits.h"
#include "n3/apfw_loopback_traffic.h"

namespace engine_app {

namespace {

// Each debug request starts from an all-zero block, so every byte a builder below does not set
// stays 0.
tS_APFW_GET_DEBUG_REQ DebugRequest(uint8_t operation, uint8_t length) {
  tS_APFW_GET_DEBUG_REQ r;
  std::memset(&r, 0, sizeof r);
  r.operation = operation;
  r.length = length;
  return r;
}

// Writes v least significant byte first: 0x12345678 becomes 78 56 34 12 in p[0..3].
void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// This is the inverse of PutLe32: 78 56 34 12 gives 0x12345678. The top byte is widened to
// uint32_t before its shift of 24, so the shift does not go through a signed int.
uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

}  // namespace

// Request blocks -------------------------------------------------------------------------------------

tS_APFW_GET_DEBUG_REQ DebugCommand::StatusRequest() {
  tS_APFW_GET_DEBUG_REQ r = DebugRequest(4, 1);
  r.data[0] = 2;
  return r;
}

tS_APFW_GET_DEBUG_REQ DebugCommand::CountersRequest(uint8_t selector) {
  tS_APFW_GET_DEBUG_REQ r = DebugRequest(4, 2);
  r.data[0] = 1;
  r.data[1] = selector;
  return r;
}

tS_APFW_GET_DEBUG_REQ DebugCommand::MemoryRequest(uint32_t address, uint32_t count) {
  // The request carries nine data bytes: byte 0, then the address in bytes 1 to 4 and the word
  // count in bytes 5 to 8, both least significant first.
  tS_APFW_GET_DEBUG_REQ r = DebugRequest(4, 9);
  r.data[0] = 7;
  // For example, an address of 0x1003 is sent as 0x1000, so the read starts at the word that holds
  // it.
  PutLe32(r.data + 1, address & ~3u);  // word-aligned
  PutLe32(r.data + 5, count);
  return r;
}

tS_APFW_GET_DEBUG_REQ DebugCommand::GPIOReadRequest(tE_HalgpioBank bank) {
  tS_APFW_GET_DEBUG_REQ r = DebugRequest(4, 3);
  r.data[0] = 4;
  // Byte 1 is bank * 16 + 1, so bank 2 gives 33; the write request uses the same byte.
  r.data[1] = static_cast<uint8_t>(bank * 16 + 1);
  r.data[2] = 1;
  return r;
}

tS_APFW_GET_DEBUG_REQ DebugCommand::GPIOWriteRequest(tE_HalgpioBank bank, uint32_t value) {
  tS_APFW_GET_DEBUG_REQ r = DebugRequest(4, 7);
  r.data[0] = 4;
  r.data[1] = static_cast<uint8_t>(bank * 16 + 1);
  PutLe32(r.data + 2, value);
  return r;
}

tS_APFW_GET_DEBUG_REQ DebugCommand::LogsRequest() { return DebugRequest(1, 0); }

// Debug reads --------------------------------------------------------------------------------------

template <class Take>
bool DebugCommand::Run(const tS_APFW_GET_DEBUG_REQ& request, Take take) {
  if (!m_station) return false;
  tS_APFW_GET_DEBUG_Result r{};
  Exec_APFW_GET_DEBUG(request, &r);
  bool ok = r.status == L2_RESULT_CNF;
  // `take` runs only on a status-1 confirm and gets null for an empty block, so it must not read
  // data when length is 0. If `take` returns false, the whole result is false.
  if (ok) ok = take(r.cnf.length ? r.cnf.data : nullptr, r.cnf.length);
  // The confirm is freed after `take` returns and also on the failing path, so `take` must copy
  // out whatever it keeps.
  Free_APFW_GET_DEBUG_CNF(&r.cnf);
  return ok;
}

bool DebugCommand::readMem(uint32_t address, uint32_t count, std::vector<uint32_t>& words) {
  return Run(MemoryRequest(address, count), [&](const uint8_t* data, uint16_t length) {
    // The words asked for must all be in the block; none is read past its end.
    if (count > length / 4u) return false;
    // For example, count 3 with a 10-byte block gives 10 / 4 = 2 whole words, so the check fails
    // and nothing is appended; a 12-byte block yields all three.
    for (uint32_t i = 0; i < count; ++i) words.push_back(Le32(data + 4 * i));
    return true;
  });
}

bool DebugCommand::readMem(uint32_t address, uint32_t& word) {
  return Run(MemoryRequest(address, 1), [&](const uint8_t* data, uint16_t length) {
    // Blocks of 4 to 7 bytes pass because 7 / 4 is also 1. A 3-byte or 8-byte block fails and
    // leaves `word` unchanged.
    if (length / 4u != 1) return false;
    word = Le32(data);
    return true;
  });
}

bool DebugCommand::readCounters(uint8_t selector, std::vector<uint32_t>& words) {
  return Run(CountersRequest(selector), [&](const uint8_t* data, uint16_t length) {
    // Every whole word is appended and a trailing 1 to 3 bytes is dropped. An empty block appends
    // nothing yet still succeeds.
    for (uint16_t i = 0; i < length / 4; ++i) words.push_back(Le32(data + 4 * i));
    return true;
  });
}

bool DebugCommand::readLogs(std::vector<uint32_t>& words) {
  return Run(LogsRequest(), [&](const uint8_t* data, uint16_t length) {
    for (uint16_t i = 0; i < length / 4; ++i) words.push_back(Be32(data + 4 * i));
    return true;
  });
}

bool DebugCommand::AccessGPIOPinData(uint16_t mask, bool clear, tE_HalgpioBank bank) {
  uint32_t value = 0;
  const bool read = Run(GPIOReadRequest(bank), [&](const uint8_t* data, uint16_t length) {
    // An empty block reads as 0; a block shorter than a word is taken byte by byte.
    uint8_t word[4] = {0, 0, 0, 0};
    if (data) std::memcpy(word, data, length < 4 ? length : 4);
    // Missing high bytes stay 0, so a block of 34 12 gives 0x1234.
    value = Le32(word);
    return true;
  });
  // A failed read sends no write, so the register is never written from a value that was not read.
  if (!read) return false;
  // The 16-bit mask reaches only bits 0 to 15. With value 0x000F00F0 and mask 0x0030, clearing
  // gives 0x000F00C0 and setting leaves 0x000F00F0.
  value = clear ? (value & ~static_cast<uint32_t>(mask)) : (value | mask);
  return Run(GPIOWriteRequest(bank, value), [](const uint8_t*, uint16_t) { return true; });
}

// Debug status -------------------------------------------------------------------------------------

bool GetDebugStatusCommand::exec(tS_APFW_GET_DEBUG_Result* result) {
  if (!m_station || !result) return false;
  Exec_APFW_GET_DEBUG(DebugCommand::StatusRequest(), result);
  return result->status == L2_RESULT_CNF;
}

bool GetDebugStatusCommand::exec(std::vector<uint8_t>& data) {
  tS_APFW_GET_DEBUG_Result r{};
  const bool ok = exec(&r);
  if (ok && r.cnf.length && r.cnf.data) data.insert(data.end(), r.cnf.data, r.cnf.data + r.cnf.length);
  // The confirm is freed whether or not exec succeeded, after its bytes were copied.
  Free_APFW_GET_DEBUG_CNF(&r.cnf);
  return ok;
}

// Traffic generator --------------------------------------------------------------------------------

bool LoopbackTrafficCommand::Start(const tS_TrafficGeneratorRequest& request) {
  if (!m_station) return false;
  // 0xFFFF lies just above the refused range and is accepted; GetCounters sends that same
  // duration.
  if ((request.duration >= 60001 && request.duration <= 65534) || request.direction >= 2) return false;
  tS_APFW_LOOPBACK_TRAFFIC_REQ wire{};
  wire.duration = request.duration;
  wire.value2 = request.value2;
  std::memcpy(wire.mac, request.mac, 6);
  wire.value3 = request.value3;
  wire.direction = request.direction;
  wire.length = request.length;
  tS_APFW_LOOPBACK_TRAFFIC_Result r{};
  Exec_APFW_LOOPBACK_TRAFFIC(wire, &r);
  // A confirm alone is not enough: its code must also be non-zero.
  return r.status == L2_RESULT_CNF && r.code != 0;
}

bool LoopbackTrafficCommand::GetCounters(tS_TrafficGeneratorCounters& counters) {
  if (!m_station) return false;
  tS_APFW_LOOPBACK_TRAFFIC_REQ wire{};
  wire.duration = 0xFFFF;
  wire.length = 50;
  tS_APFW_LOOPBACK_TRAFFIC_Result r{};
  Exec_APFW_LOOPBACK_TRAFFIC(wire, &r);
  if (r.status != L2_RESULT_CNF) return false;
  // Exactly the size of the caller's counters array is copied. On a failed confirm, `counters` is
  // left untouched.
  std::memcpy(counters.counters, r.counters, sizeof counters.counters);
  return true;
}

// Channel monitor and sniffer ------------------------------------------------------------------------

bool ChannelMonitorCommand::exec(const tS_APCHANNEL_MONITOR_REQ& request, tS_APCHANNEL_MONITOR_Result* result) {
  // A missing station or result sends nothing yet still returns true, so callers learn the outcome
  // only from the result's status.
  if (!m_station || !result) return true;
  Exec_APCHANNEL_MONITOR(request, result);
  return true;
}

bool ChannelMonitorCommand::Sniffer(uint8_t action, const tS_SnifferRequest& request) {
  if (!m_station) return false;
  tS_APCHANNEL_MONITOR_SNIFFER_REQ wire{};
  wire.action = action;
  wire.value = request.value;
  std::memcpy(wire.mac, request.mac, 6);
  // Only the low eight bits of `further` reach the wire byte, so 0x1234 is sent as 0x34.
  wire.byte = static_cast<uint8_t>(request.further);
  tS_APCHANNEL_MONITOR_Result r{};
  Exec_APCHANNEL_MONITOR_SNIFFER(wire, &r);
  return r.status == L2_RESULT_CNF;
}

bool ChannelMonitorCommand::EnableSniffer(const tS_SnifferRequest& request) { return Sniffer(0, request); }

bool ChannelMonitorCommand::DisableSniffer(const tS_SnifferRequest& request) { return Sniffer(1, request); }

// Core-dump preparation ------------------------------------------------------------------------------

bool ActivateCoreDumpCommand::exec(tS_APCM_STA_COREDUMP_Result& result, bool wait) {
  // The result is reset first, so a missing station leaves it at its default values rather than an
  // older call's.
  result = tS_APCM_STA_COREDUMP_Result{};
  if (!m_station) return false;
  Exec_APCM_STA_COREDUMP(&result);
  // The wait is read from the shared setting on each call and is taken whatever the confirm
  // status.
  if (wait) CommandSleep(CommandWaits::activate_coredump_ms.load());
  return result.status == L2_RESULT_CNF;
}

}  // namespace engine_app
