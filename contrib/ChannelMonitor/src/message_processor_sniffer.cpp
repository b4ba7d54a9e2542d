// Sniffer report decoding: frame-control entries and the ROBO / non-ROBO counters.
#include "message_processor_sniffer.h"

namespace chmon {

namespace {

constexpr size_t kShortFc = 13;
constexpr size_t kLongFc = 29;

// Reads entry bytes against the budget of payload size - 14: every byte taken lowers it by one, and
// a read with nothing left yields 0 without moving on.
class BudgetReader {
 public:
  BudgetReader(const PayloadReader& payload, size_t pos, size_t budget)
      : m_payload(payload), m_pos(pos), m_budget(budget) {}
  uint8_t byte() {
    if (m_budget == 0 || !m_payload.has(m_pos, 1)) return 0;
    --m_budget;
    return m_payload.u8(m_pos++);
  }
  void skip(size_t n) {
    for (size_t i = 0; i < n; ++i) byte();
  }
  void bytes(uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = byte();
  }

 private:
  const PayloadReader& m_payload;
  size_t m_pos;
  size_t m_budget;
};

}  // namespace

void MessageProcessorSniffer::DataReceived(uint32_t length, uint32_t tmi, tS_SnifferData& counters) {
  if (tmi > 2) {
    ++counters.SOFNonRobo;
    counters.FLAVNonRobo += length;
  } else {
    ++counters.SOFRobo;
    counters.FLAVRobo += length;
  }
}

void MessageProcessorSniffer::ProcessFc(const uint8_t* fc, bool long_form, tS_SnifferData& counters) {
  switch (fc[0] & 7) {
    case 1:  // HomePlug AV start of frame
      DataReceived((fc[9] & 0x0F) * 256u + fc[8], fc[7] >> 3, counters);
      break;
    case 5: {
      const uint8_t* f = long_form ? fc + 16 : fc;  // F[26], F[27] in the long form
      DataReceived((f[11] & 3) * 256u + f[10], (f[11] >> 2) & 0x1F, counters);
      break;
    }
    default:
      break;
  }
}

bool MessageProcessorSniffer::Count(const PayloadReader& payload, tS_SnifferData& counters) {
  // The entry count at byte 12 is part of the header; the length must cover exactly the rest.
  if (!payload.has(0, kFirstEntry)) return false;
  if (payload.le16(kLengthField) != payload.size() - 12) return false;
  const unsigned entries = payload.u8(kEntryCount);
  BudgetReader in(payload, kFirstEntry, payload.size() >= 14 ? payload.size() - 14 : 0);
  for (unsigned e = 0; e < entries; ++e) {
    const uint8_t kind = in.byte();
    uint8_t fc[kLongFc] = {};
    if (kind == 0) continue;
    if (kind == 1) {
      in.skip(1 + 4);  // flags, value
      const uint8_t t = in.byte();
      const bool long_form = (in.byte() & 0x04) != 0 && t != kFcTypeNotCounted;
      in.bytes(fc, long_form ? kLongFc : kShortFc);
      if (t == kFcTypeNotCounted) continue;
      ProcessFc(fc, long_form, counters);
    } else if (kind == 2) {
      in.skip(1 + 4 + 1);  // flags, value, frame-control type
      in.bytes(fc, kShortFc);
      in.skip(in.byte());
      ProcessFc(fc, false, counters);
    } else {
      return false;  // invalid entry kind: the whole report is dropped
    }
  }
  return true;
}

bool MessageProcessorSniffer::Whole(const PayloadReader& payload) {
  tS_SnifferData counters;
  return Count(payload, counters);
}

bool MessageProcessorSniffer::ProcessMessage(const PayloadReader& payload, tS_MeasData& record) const {
  tS_SnifferData counters;
  if (!Count(payload, counters)) return false;
  record.type = SNIFFER_MEASURE;
  record.snifferData = counters;
  record.SecRecv = static_cast<uint32_t>(clock());
  record.MC.clear();
  record.band = HPAV;
  record.rx_gain = 0;
  record.interval = 0;
  record.path = 0;
  record.family = kFamilyVyra;
  record.generation = 2;
  record.chip_id = kChipHVTK7A;
  return true;
}

}  // namespace chmon
