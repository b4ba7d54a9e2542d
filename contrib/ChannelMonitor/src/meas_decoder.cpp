// Decoder selection and record stamping for one received indication.
#include "meas_decoder.h"

namespace chmon {

std::string MeasDecoder::GetMacAddress(const uint8_t* mac) {
  if (mac == nullptr) return std::string();
  return PayloadReader(mac, 6).mac(0);
}

std::vector<tS_MeasData> MeasDecoder::Decode(const uint8_t* payload, size_t length,
                                             const uint8_t* source_mac, DecodeFamily family) {
  std::vector<tS_MeasData> records;
  if (payload == nullptr || length == 0) return records;
  if (family == DecodeFamily::ByFirstByte)
    family = payload[0] == 0xFF ? DecodeFamily::Vyra : DecodeFamily::Pensa;
  if (family == DecodeFamily::Vyra)
    m_vyra.ProcessMeasure(records, payload, length);
  else
    m_pensa.ProcessMeasure(records, payload, length);
  const std::string auth_node = GetMacAddress(source_mac);
  for (tS_MeasData& r : records) r.auth_node = auth_node;
  return records;
}

std::vector<tS_MeasData> MeasDecoder::RecordNames(const uint8_t* payload, size_t length, const uint8_t* source_mac,
                                                   DecodeFamily family) {
  std::vector<tS_MeasData> names;
  if (payload == nullptr || length == 0) return names;
  if (family == DecodeFamily::ByFirstByte)
    family = payload[0] == 0xFF ? DecodeFamily::Vyra : DecodeFamily::Pensa;
  if (family == DecodeFamily::Vyra)
    ProcessVyraMeas::RecordNames(names, payload, length);
  else
    ProcessPensaMeas::RecordNames(names, payload, length);
  const std::string auth_node = GetMacAddress(source_mac);
  for (tS_MeasData& r : names) r.auth_node = auth_node;
  return names;
}

}  // namespace chmon
