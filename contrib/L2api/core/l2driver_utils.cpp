// Plain helper entry points of the layer-2 library.
#include "l2driver.h"

#include "n2/crc32.h"
#include "n2/n2.h"

uint32_t l2driver_CRC32(const uint8_t* data, uint32_t length) {
  // Null data is taken as empty whatever the length, so the result is the CRC of zero bytes.
  if (!data) return Crc32(nullptr, 0);
  return Crc32(data, length);
}

// The record is zeroed first, so a body under four bytes leaves it all zero and returns false.
bool SetErrorCNFStruct(tS_APL2C_ERROR_CNF* cnf, const TRxPacket& rx) {
  L2_ASSERT(cnf != nullptr);
  *cnf = tS_APL2C_ERROR_CNF{0, 0, 0};
  const TOctetStream& s = rx.Stream();
  if (s.size() < 4) return false;
  cnf->byte0 = s[0];
  cnf->byte1 = s[1];
  cnf->code = s.toTU16(2, 1);
  return true;
}
