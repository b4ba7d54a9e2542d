// COREDUMP: request and indication subscription.
#include "n3/coredump.h"

#include "n3/l2_subscribe.h"

TTxPacket Build_COREDUMP_REQ() {
  TRequestBuilder b(MMTYPE_COREDUMP_REQ);
  b.u8(0);
  return b.packet();
}

void Exec_COREDUMP(uint32_t* result) {
  L2_ASSERT(result != nullptr);
  TTxPacket tx = Build_COREDUMP_REQ();
  TRxPacket rx;
  L2Exchange(tx, rx);  // no confirm exists; the dump comes as indications
  *result = 1;
}

void Suscribe_COREDUMP_IND(tL2IndicationCallback callback) { L2SubscribeIndication(callback, MMTYPE_COREDUMP_IND); }

void Unsubscribe_COREDUMP_IND(tL2IndicationCallback callback) { L2UnsubscribeIndication(callback); }
