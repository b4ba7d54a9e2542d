// APL2C_AUTH (0xA000/0xA001): the host announces itself to the station of the open endpoint.
#pragma once

#include <cstdint>
#include <functional>

#include "n3/l2_message.h"

struct tS_APL2C_AUTH_REQ {
  uint8_t host_mac[6];  // the host interface that talks to the station
  uint8_t sta_mac[6];   // the station
};

// Request body: host MAC, station MAC.
TTxPacket Build_APL2C_AUTH_REQ(const tS_APL2C_AUTH_REQ& request);

// True when the transaction got an answer (a confirm or an error confirm). Under version 1 an answer
// only gets through when both sides derived the same session key, i.e. the device password is right.
// tries: how often the request is sent before giving up; 0 keeps the message type's own.
bool Exec_APL2C_AUTH(tS_APL2C_AUTH_REQ request, uint16_t tries = 0);

// How an announcement to a station not yet known to answer is sent: its tries and their time-out (0
// keeps the message type's own), and whether it gives way to other work waiting for the wire once
// each try has waited least_ms (give_way null: never).
struct tS_APL2C_AUTH_TRIES {
  uint16_t tries = 0;
  uint16_t timeout_ms = 0;
  std::function<bool()> give_way;
  uint16_t least_ms = 0;
};

// The same; *gaveWay (when given) tells whether it ended unanswered because it gave way.
bool Exec_APL2C_AUTH(tS_APL2C_AUTH_REQ request, const tS_APL2C_AUTH_TRIES& tries, bool* gaveWay);
