// APL2C_AUTH: host authentication towards the station of the open endpoint.
#include "n3/apl2c_auth.h"

// The body is the 12 bytes of the two MAC addresses, host first, with nothing after them.
TTxPacket Build_APL2C_AUTH_REQ(const tS_APL2C_AUTH_REQ& request) {
  TRequestBuilder b(MMTYPE_APL2C_AUTH_REQ);
  b.bytes(request.host_mac, 6).bytes(request.sta_mac, 6);
  return b.packet();
}

bool Exec_APL2C_AUTH(tS_APL2C_AUTH_REQ request, uint16_t tries) {
  TTxPacket tx = Build_APL2C_AUTH_REQ(request);
  tx.SetRetries(tries);
  TRxPacket rx;
  // The answer's content is not read; only whether a confirm or an error confirm came back decides
  // the result.
  return L2Exchange(tx, rx);
}

bool Exec_APL2C_AUTH(tS_APL2C_AUTH_REQ request, const tS_APL2C_AUTH_TRIES& tries, bool* gaveWay) {
  TTxPacket tx = Build_APL2C_AUTH_REQ(request);
  tx.SetRetries(tries.tries);
  tx.SetTimeout(tries.timeout_ms);
  if (tries.give_way) tx.SetGiveWay(tries.give_way, tries.least_ms);
  TRxPacket rx;
  const bool answered = L2Exchange(tx, rx);
  // An answered exchange never reports giving way, so *gaveWay is true only when no answer came
  // and tx recorded that it gave way.
  if (gaveWay) *gaveWay = !answered && tx.GaveWay();
  return answered;
}
