// Decoder selection and record stamping for one received indication.
#include "meas_decoder.h"

namespace chmon {

namespace {

// The decoder of a payload: by its first byte (0xFF Vyra) unless forced.
DecodeFamily FamilyOf(const uint8_t* payload, DecodeFamily family) {
  // A forced family is returned without reading the payload; otherwise the caller must ensure at
  // least one byte.
  if (family != DecodeFamily::ByFirstByte) return family;
  return payload[0] == 0xFF ? DecodeFamily::Vyra : DecodeFamily::Pensa;
}

}  // namespace

std::string MeasDecoder::GetMacAddress(const uint8_t* mac) {
  // A null source gives an empty auth_node on every record.
  if (mac == nullptr) return std::string();
  return PayloadReader(mac, 6).mac(0);
}

std::vector<tS_MeasData> MeasDecoder::Decode(const uint8_t* payload, size_t length,
                                             const uint8_t* source_mac, DecodeFamily family) {
  std::vector<tS_MeasData> records;
  // A null or empty payload returns no records without calling either decoder.
  if (payload == nullptr || length == 0) return records;
  // Decode uses the member decoders, whose state carries over between payloads; RecordNames and
  // NoteLengths use static functions and the caller's lengths instead.
  if (FamilyOf(payload, family) == DecodeFamily::Vyra)
    m_vyra.ProcessMeasure(records, payload, length);
  else
    m_pensa.ProcessMeasure(records, payload, length);
  const std::string auth_node = GetMacAddress(source_mac);
  // Stamped after decoding, overwriting whatever auth_node a decoder may have set.
  for (tS_MeasData& r : records) r.auth_node = auth_node;
  return records;
}

std::vector<tS_MeasData> MeasDecoder::RecordNames(const uint8_t* payload, size_t length, const uint8_t* source_mac,
                                                   BoundaryLengths& lengths, DecodeFamily family) {
  std::vector<tS_MeasData> names;
  if (payload == nullptr || length == 0) return names;
  if (FamilyOf(payload, family) == DecodeFamily::Vyra)
    ProcessVyraMeas::RecordNames(names, payload, length, lengths);
  else
    ProcessPensaMeas::RecordNames(names, payload, length);
  const std::string auth_node = GetMacAddress(source_mac);
  for (tS_MeasData& r : names) r.auth_node = auth_node;
  return names;
}

void MeasDecoder::NoteLengths(const uint8_t* payload, size_t length, BoundaryLengths& lengths, DecodeFamily family) {
  if (payload == nullptr || length == 0) return;
  // Pensa payloads leave lengths untouched, since only the Vyra decoder keeps boundary-list
  // lengths.
  if (FamilyOf(payload, family) == DecodeFamily::Vyra) ProcessVyraMeas::NoteLengths(payload, length, lengths);
}

}  // namespace chmon
