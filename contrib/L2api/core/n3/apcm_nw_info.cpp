// APCM_NW_INFO: network information request, confirm parser and release.
#include "n3/apcm_nw_info.h"

namespace {
// NID (7), three bytes, CCo MAC (6) and three bytes: 7 + 3 + 6 + 3 = 19.
constexpr size_t kRecordSize = 19;
constexpr size_t kMacSize = 6;
}  // namespace

// Two-byte body: band, then value.
TTxPacket Build_APCM_NW_INFO_REQ(tE_BandId band, uint8_t value) {
  TRequestBuilder b(MMTYPE_APCM_NW_INFO_REQ);
  b.u8(band).u8(value);
  return b.packet();
}

void Parse_APCM_NW_INFO_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/, tS_APCM_NW_INFO_Result* result) {
  // Cleared first so every early return leaves an empty list.
  result->cnf = tS_APCM_NW_INFO_CNF{0, nullptr};
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APCM_NW_INFO_REQ + 1, &result->status, &result->error_cnf)) return;
  TConfirmReader r(rx.Stream());
  if (r.size() == 0) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  uint8_t count = r.u8();
  // Every record and every MAC of the block after them must be inside the confirm.
  if (!r.has_elements(count, kRecordSize + kMacSize)) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // A second reader starts past the count byte and all records: for count 2, offset 1 + 38 = 39
  // and length 12; at most 1 + 255 x 19 = 4846, so the offset fits in 16 bits.
  TConfirmReader macs(rx.Stream().ptr(static_cast<uint16_t>(1 + count * kRecordSize)), count * kMacSize);
  st_AVLN** tail = &result->cnf.list;
  for (unsigned i = 0; i < count; ++i) {
    st_AVLN* n = L2NewZeroed<st_AVLN>();
    r.bytes(n->nid, 7);
    n->snid = r.u8();
    n->tei = r.u8();
    n->sta_role = r.u8();
    r.bytes(n->cco_mac, 6);
    n->access = r.u8();
    n->num_coord_nws = r.u8();
    n->cco_tei = r.u8();
    // The i-th MAC of the trailing block is paired with the i-th record.
    macs.bytes(n->mac2, 6);
    *tail = n;
    tail = &n->next;
  }
  result->cnf.count = count;
  result->status = L2_RESULT_CNF;
}

// No assertion here: with a null result the exchange still runs and the confirm is dropped; the
// parser ignores the version.
void Exec_APCM_NW_INFO(tE_BandId band, uint8_t value, tS_APCM_NW_INFO_Result* result) {
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APCM_NW_INFO_REQ(band, value);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  if (result) Parse_APCM_NW_INFO_CNF(answered, rx, mmv, result);
}

// Frees only when count is nonzero, then clears both fields.
void Free_APCM_NW_INFO_CNF(tS_APCM_NW_INFO_CNF* cnf) {
  if (!cnf) return;
  if (cnf->count) {
    st_AVLN* n = cnf->list;
    while (n) {
      st_AVLN* next = n->next;
      delete n;
      n = next;
    }
  }
  cnf->list = nullptr;
  cnf->count = 0;
}
