// The value types of the station operations (StaActions) that the application passes in or gets
// back: security levels, authorisation and simple-connect outcomes, GPIO banks, and the traffic
// generator and sniffer requests. Part of the engine's public face, with Engine.h, StaActions.h,
// StaInfo.h and Notification.h; the command classes that use them stay inside the engine.
#pragma once

#include <cstdint>

namespace engine_app {

// The security level of a network password; mixed into the NID derived from its NMK.
enum SecurityLevel : uint8_t {
  SECURITY_LEVEL_SIMPLE_CONNECT = 0,
  SECURITY_LEVEL_HIGH_SECURITY = 1,
};

// The authorisation outcome as the adapter reports it (0 to 5); 1 also stands for a missing answer.
enum tE_AUTHORIZE_CNF : uint8_t {
  AUTHORIZE_CNF_SUCCESS = 0,
  AUTHORIZE_CNF_FAILED = 1,
  AUTHORIZE_CNF_STARTED = 3,  // the outcome follows as an indication
};

// The simple-connect status byte of the adapter.
typedef uint8_t tE_uke_cmd_status;

// A GPIO bank number.
enum tE_HalgpioBank : uint8_t {};

// The traffic generator request, in wire order.
struct tS_TrafficGeneratorRequest {
  uint16_t duration = 0;  // 0xFFFF asks for the counters
  uint16_t value2 = 0;
  uint8_t mac[6] = {0, 0, 0, 0, 0, 0};  // the peer
  uint16_t value3 = 0;
  uint8_t direction = 0;  // 0 or 1
  uint16_t length = 0;    // packet length
};

struct tS_TrafficGeneratorCounters {
  uint32_t counters[5] = {0, 0, 0, 0, 0};
};

struct tS_SnifferRequest {
  uint8_t mac[6] = {0, 0, 0, 0, 0, 0};
  uint32_t value = 0;
  uint32_t further = 0;  // sent as the request's last byte
};

}  // namespace engine_app
