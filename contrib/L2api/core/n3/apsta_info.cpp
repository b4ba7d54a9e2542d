// APSTA_INFO: station information request, confirm parser and release.
#include "n3/apsta_info.h"

namespace {
// The six 32-bit words take 24 bytes and the count one more, so a confirm of 25 bytes or fewer is
// unexpected.
constexpr size_t kMinSizeExclusive = 25;  // six words and the count
// An entry is its 8-bit id followed by its 32-bit value.
constexpr size_t kEntrySize = 5;
}  // namespace

TTxPacket Build_APSTA_INFO_REQ() { return TTxPacket(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM); }

void Parse_APSTA_INFO_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/, tS_APSTA_INFO_Result* result) {
  // Cleared first so that every early return leaves no list and no text in the result.
  std::memset(&result->cnf, 0, sizeof result->cnf);
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APSTA_INFO_REQ + 1, &result->status, &result->error_cnf)) return;
  TConfirmReader r(rx.Stream());
  if (r.size() <= kMinSizeExclusive) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  tS_APSTA_INFO_CNF cnf{};
  for (uint32_t& w : cnf.word) w = r.le32();
  uint8_t count = r.u8();
  // The pairs, the word after them and the text length must all be there before anything is kept.
  if (!r.has_elements(count, kEntrySize) || !r.has(count * kEntrySize + 5)) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // The list is only located here and built after every check has passed, so no failure path
  // allocates anything.
  size_t list_pos = r.pos();
  r.skip(count * kEntrySize);
  cnf.word6 = r.le32();
  uint8_t text_length = r.u8();
  if (!r.has(text_length)) {  // the text runs past the end of the confirm
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  size_t text_pos = r.pos();
  r.skip(text_length);
  // The third optional word is read only after the first two; with 6 bytes left after the text, no
  // word is read and the two bytes come from the first two of them.
  if (r.remaining() >= 8) {
    cnf.opt_word0 = r.le32();
    cnf.opt_word1 = r.le32();
    if (r.remaining() >= 4) cnf.opt_word2 = r.le32();
  }
  if (r.remaining() >= 2) {
    cnf.opt_byte0 = r.u8();
    cnf.opt_byte1 = r.u8();
  }
  // Everything fits: build the list and copy the text.
  const TOctetStream& s = rx.Stream();
  TConfirmReader list(s.ptr(static_cast<uint16_t>(list_pos)), count * kEntrySize);
  // Appending through the last next pointer keeps the entries in the order they were received.
  tS_APSTA_INFO_Entry** tail = &cnf.list;
  for (unsigned i = 0; i < count; ++i) {
    tS_APSTA_INFO_Entry* e = L2NewZeroed<tS_APSTA_INFO_Entry>();
    e->id = list.u8();
    e->value = list.le32();
    *tail = e;
    tail = &e->next;
  }
  cnf.count = count;
  if (text_length) {
    // A text of 2 bytes gets a 5-byte zeroed buffer, and one of 4 or more gets its length plus
    // one, so a zero byte always follows the text.
    cnf.text = L2NewBytes(text_length < 4 ? 5 : text_length + 1u);
    std::memcpy(cnf.text, s.ptr(static_cast<uint16_t>(text_pos)), text_length);
  }
  cnf.text_length = text_length;
  // The parsed record reaches the result only here, so a failed parse leaves the cleared one.
  result->cnf = cnf;
  result->status = L2_RESULT_CNF;
}

void Exec_APSTA_INFO(tS_APSTA_INFO_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APSTA_INFO_REQ();
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APSTA_INFO_CNF(answered, rx, mmv, result);
}

void Free_APSTA_INFO_CNF(tS_APSTA_INFO_CNF* cnf) {
  if (!cnf) return;
  if (cnf->count) {
    tS_APSTA_INFO_Entry* e = cnf->list;
    while (e) {
      tS_APSTA_INFO_Entry* next = e->next;
      delete e;
      e = next;
    }
  }
  cnf->list = nullptr;
  cnf->count = 0;
  // delete[] matches the array allocation of L2NewBytes; a record cleared by a failed parse has
  // counts of 0 and frees nothing.
  if (cnf->text_length) delete[] cnf->text;
  cnf->text = nullptr;
  cnf->text_length = 0;
}
