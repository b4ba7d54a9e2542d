// APCM_GET_NEWSTA: new-station request, confirm parser and release.
#include "n3/apcm_get_newsta.h"

#include <algorithm>

namespace {

// MAC (6), two single bytes, two length bytes and the final byte: 6 + 1 + 1 + 2 + 1 = 11.
constexpr size_t kFixedEntrySize = 11;  // MAC, two bytes, two length bytes, final byte

// Reads a length byte, keeps at most 64 bytes and skips the rest: length 70 keeps 64, skips 6 and
// stores 64; the zeroed entry pads shorter texts with zeros.
void ReadText(TConfirmReader& r, uint8_t* length_out, uint8_t* text_out) {
  uint8_t length = r.u8();
  uint8_t kept = static_cast<uint8_t>(std::min<unsigned>(length, kNewStaTextSize));
  r.bytes(text_out, kept);
  r.skip(length - kept);
  *length_out = kept;
}

void FreeList(tS_APCM_GET_NEWSTA_Entry* e) {
  while (e) {
    tS_APCM_GET_NEWSTA_Entry* next = e->next;
    delete e;
    e = next;
  }
}

}  // namespace

TTxPacket Build_APCM_GET_NEWSTA_REQ() { return TTxPacket(MMTYPE_APCM_GET_NEWSTA_REQ, ETHERTYPE_VENDOR_MM); }

void Parse_APCM_GET_NEWSTA_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/,
                               tS_APCM_GET_NEWSTA_Result* result) {
  // The confirm is cleared first so every failed parse leaves an empty list and a zero count.
  result->cnf = tS_APCM_GET_NEWSTA_CNF{0, nullptr};
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APCM_GET_NEWSTA_REQ + 1, &result->status, &result->error_cnf)) return;
  TConfirmReader r(rx.Stream());
  if (r.size() == 0) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  uint8_t count = r.u8();
  // Each entry is at least 11 bytes: a count the confirm cannot hold is refused before any entry.
  if (!r.has_elements(count, kFixedEntrySize)) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // The list is built locally and published only after all entries parse, so a failure never
  // leaves a partial list in the result.
  tS_APCM_GET_NEWSTA_Entry* list = nullptr;
  tS_APCM_GET_NEWSTA_Entry** tail = &list;
  for (unsigned i = 0; i < count; ++i) {
    // Each entry is linked in before its fields are read, so FreeList reaches it if a read fails.
    tS_APCM_GET_NEWSTA_Entry* e = L2NewZeroed<tS_APCM_GET_NEWSTA_Entry>();
    *tail = e;
    tail = &e->next;
    r.bytes(e->mac, 6);
    e->byte1 = r.u8();
    e->byte2 = r.u8();
    ReadText(r, &e->text1_length, e->text1);
    ReadText(r, &e->text2_length, e->text2);
    e->byte3 = r.u8();
    // Stops at the first entry whose reads ran past the end; the check after the loop then frees
    // everything built.
    if (r.failed()) break;
  }
  if (r.failed()) {  // a text ran past the end of the confirm
    FreeList(list);
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  result->cnf.list = list;
  result->cnf.count = count;
  result->status = L2_RESULT_CNF;
}

void Exec_APCM_GET_NEWSTA(tS_APCM_GET_NEWSTA_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APCM_GET_NEWSTA_REQ();
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APCM_GET_NEWSTA_CNF(answered, rx, mmv, result);
}

// Frees only when count is nonzero, then clears both fields so a repeated call is harmless.
void Free_APCM_GET_NEWSTA_CNF(tS_APCM_GET_NEWSTA_CNF* cnf) {
  if (!cnf) return;
  if (cnf->count) FreeList(cnf->list);
  cnf->list = nullptr;
  cnf->count = 0;
}
