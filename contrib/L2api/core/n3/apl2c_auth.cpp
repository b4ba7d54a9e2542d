// APL2C_AUTH: host authentication towards the station of the open endpoint.
#include "n3/apl2c_auth.h"

TTxPacket Build_APL2C_AUTH_REQ(const tS_APL2C_AUTH_REQ& request) {
  TRequestBuilder b(MMTYPE_APL2C_AUTH_REQ);
  b.bytes(request.host_mac, 6).bytes(request.sta_mac, 6);
  return b.packet();
}

bool Exec_APL2C_AUTH(tS_APL2C_AUTH_REQ request, uint16_t tries) {
  TTxPacket tx = Build_APL2C_AUTH_REQ(request);
  tx.SetRetries(tries);
  TRxPacket rx;
  return L2Exchange(tx, rx);
}
