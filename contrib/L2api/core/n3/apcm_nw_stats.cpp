// APCM_NW_STATS: network statistics request, confirm parser and release.
#include "n3/apcm_nw_stats.h"

namespace {
// Station MAC (6) plus two 16-bit words (tx, rx).
constexpr size_t kEntrySize = 10;
}  // namespace

// Eight-byte body: band, then the 7-byte NID.
TTxPacket Build_APCM_NW_STATS_REQ(tE_BandId band, const uint8_t nid[7]) {
  TRequestBuilder b(MMTYPE_APCM_NW_STATS_REQ);
  b.u8(band).bytes(nid, 7);
  return b.packet();
}

// For word 0xA9F4: rate is 0x1F4 = 500, bit 11 is 1, bits 12-13 give 2 and bits 14-15 give 2.
void SplitNwStatsWord(uint16_t word, uint8_t* bits14_15, uint8_t* bits12_13, uint8_t* bit11, uint16_t* rate) {
  *rate = static_cast<uint16_t>(word & 0x07FF);
  *bit11 = static_cast<uint8_t>((word >> 11) & 1);
  *bits12_13 = static_cast<uint8_t>((word >> 12) & 3);
  *bits14_15 = static_cast<uint8_t>((word >> 14) & 3);
}

void Parse_APCM_NW_STATS_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/,
                             tS_APCM_NW_STATS_Result* result) {
  // Cleared first so every early return leaves an empty list.
  result->cnf = tS_APCM_NW_STATS_CNF{0, nullptr};
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APCM_NW_STATS_REQ + 1, &result->status, &result->error_cnf)) return;
  TConfirmReader r(rx.Stream());
  if (r.size() == 0) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  uint8_t count = r.u8();
  if (!r.has_elements(count, kEntrySize)) {  // size must exceed count x 10
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  tS_APCM_NW_STATS_Entry** tail = &result->cnf.list;
  for (unsigned i = 0; i < count; ++i) {
    tS_APCM_NW_STATS_Entry* e = L2NewZeroed<tS_APCM_NW_STATS_Entry>();
    r.bytes(e->sta_mac, 6);
    // The first word is the transmit direction, the second the receive one, each read
    // little-endian.
    SplitNwStatsWord(r.le16(), &e->tx_bits14_15, &e->tx_bits12_13, &e->tx_bit11, &e->tx_rate);
    SplitNwStatsWord(r.le16(), &e->rx_bits14_15, &e->rx_bits12_13, &e->rx_bit11, &e->rx_rate);
    *tail = e;
    tail = &e->next;
  }
  result->cnf.count = count;
  result->status = L2_RESULT_CNF;
}

void Exec_APCM_NW_STATS(tE_BandId band, const uint8_t nid[7], tS_APCM_NW_STATS_Result* result) {
  // Both the result and the NID pointer must be non-null; the NID's seven bytes go into the
  // request.
  L2_ASSERT(result != nullptr && nid != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APCM_NW_STATS_REQ(band, nid);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APCM_NW_STATS_CNF(answered, rx, mmv, result);
}

// Frees only when count is nonzero, then clears both fields so a second call does nothing.
void Free_APCM_NW_STATS_CNF(tS_APCM_NW_STATS_CNF* cnf) {
  if (!cnf) return;
  if (cnf->count) {
    tS_APCM_NW_STATS_Entry* e = cnf->list;
    while (e) {
      tS_APCM_NW_STATS_Entry* next = e->next;
      delete e;
      e = next;
    }
  }
  cnf->list = nullptr;
  cnf->count = 0;
}
