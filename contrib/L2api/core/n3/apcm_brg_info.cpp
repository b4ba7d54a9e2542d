// APCM_BRG_INFO: bridge table request, confirm parser and release.
#include "n3/apcm_brg_info.h"

namespace {
// Bridge flag, BTEI and count occupy the three bytes before the MAC list.
constexpr size_t kHeadSize = 3;
constexpr size_t kMacSize = 6;
}  // namespace

TTxPacket Build_APCM_BRG_INFO_REQ() { return TTxPacket(MMTYPE_APCM_BRG_INFO_REQ, ETHERTYPE_VENDOR_MM); }

void Parse_APCM_BRG_INFO_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_BRG_INFO_Result* result) {
  // Resetting the list to null and the count to 0 makes any early return leave a structure that
  // Free_APCM_BRG_INFO_CNF handles without work.
  result->cnf = tS_APCM_BRG_INFO_CNF{0, 0, 0, nullptr};
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APCM_BRG_INFO_REQ + 1, &result->status, &result->error_cnf)) return;
  TConfirmReader r(rx.Stream());
  if (r.size() == 0) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  result->cnf.bsf = r.u8();
  result->status = L2_RESULT_CNF;
  if (result->cnf.bsf != 1) return;  // not a bridge: nothing more to read
  // The BTEI and count bytes must both be present before either is read.
  if (!r.has(2)) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  uint8_t btei = r.u8();
  uint8_t count = r.u8();
  // For count 4, want is 3 + 24 = 27: version 2 accepts 27 bytes or more, any other version
  // exactly 27; count is at most 255, so want stays at most 1533.
  size_t want = kHeadSize + count * kMacSize;
  bool fits = mmv == 2 ? r.size() >= want : r.size() == want;
  if (!fits) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // The BTEI is stored only after the size check passes.
  result->cnf.btei = btei;
  // Appending through the tail pointer keeps the MACs in the order received.
  tS_APCM_BRG_INFO_Mac** tail = &result->cnf.list;
  for (unsigned i = 0; i < count; ++i) {
    tS_APCM_BRG_INFO_Mac* m = L2NewZeroed<tS_APCM_BRG_INFO_Mac>();
    r.bytes(m->mac, kMacSize);
    *tail = m;
    tail = &m->next;
  }
  result->cnf.count = count;
}

void Exec_APCM_BRG_INFO(tS_APCM_BRG_INFO_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APCM_BRG_INFO_REQ();
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APCM_BRG_INFO_CNF(answered, rx, mmv, result);
}

// Frees only when count is nonzero, then clears both fields so a second call does nothing.
void Free_APCM_BRG_INFO_CNF(tS_APCM_BRG_INFO_CNF* cnf) {
  if (!cnf) return;
  if (cnf->count) {
    tS_APCM_BRG_INFO_Mac* m = cnf->list;
    while (m) {
      tS_APCM_BRG_INFO_Mac* next = m->next;
      delete m;
      m = next;
    }
  }
  cnf->list = nullptr;
  cnf->count = 0;
}
