// One entry point from a received channel-monitor indication to its measurement records: picks the
// Vyra or the Pensa decoder and stamps every record with the adapter that sent the indication.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meas_data.h"
#include "process_pensa_meas.h"
#include "process_vyra_meas.h"

namespace chmon {

// Which decoder reads a payload: by its first byte (0xFF Vyra, anything else Pensa), as the
// measurement handler does, or one of the two forced.
enum class DecodeFamily : int32_t {
  ByFirstByte = 0,
  Pensa = kFamilyPensa,
  Vyra = kFamilyVyra,
};

// Owns both decoders. The Vyra decoder remembers boundary-list lengths per remote adapter across
// payloads, so one MeasDecoder serves one thread (the measurement handler's).
class MeasDecoder {
 public:
  MeasDecoder() : m_vyra(&m_pensa) {}
  MeasDecoder(const MeasDecoder&) = delete;
  MeasDecoder& operator=(const MeasDecoder&) = delete;

  // Decodes one indication body of `length` bytes from the adapter whose MAC address is the 6 bytes
  // at source_mac; returns its records in delivery order, each with auth_node set. An empty body,
  // a null pointer or a payload a decoder cannot use gives no record.
  std::vector<tS_MeasData> Decode(const uint8_t* payload, size_t length, const uint8_t* source_mac,
                                  DecodeFamily family = DecodeFamily::ByFirstByte);

  // The records Decode gives for an indication, named without their values, each with auth_node set:
  // what an indication left undecoded stands for. They name their measurements as Decode's records do
  // (family, type, band, auth_node, MC, interval, path, angle); found from the payload's header, sizes
  // and counts without decoding the values. None for a payload its decoder refuses (damaged or too
  // short), an empty payload and a kind that is not decoded. `lengths` stand for the Vyra decoder's
  // boundary-list lengths at that point and are updated as Decode updates them.
  static std::vector<tS_MeasData> RecordNames(const uint8_t* payload, size_t length, const uint8_t* source_mac,
                                              BoundaryLengths& lengths,
                                              DecodeFamily family = DecodeFamily::ByFirstByte);
  // Updates `lengths` as Decode updates the Vyra decoder's boundary-list lengths for the indication,
  // without naming its records.
  static void NoteLengths(const uint8_t* payload, size_t length, BoundaryLengths& lengths,
                          DecodeFamily family = DecodeFamily::ByFirstByte);

  const ProcessPensaMeas& Pensa() const { return m_pensa; }
  ProcessVyraMeas& Vyra() { return m_vyra; }

  // "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x" of six bytes.
  static std::string GetMacAddress(const uint8_t* mac);

 private:
  ProcessPensaMeas m_pensa;
  ProcessVyraMeas m_vyra;
};

}  // namespace chmon
