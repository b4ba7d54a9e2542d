// The frame filter of a capture session: which captured frames go up the protocol stack.
//
// A pure function of the session's addresses and state and the frame's bytes, so that it can be
// checked case by case. Anything on the segment can send us anything: every read below is preceded
// by a length check.
#pragma once

#include <cstdint>

#include "n2/protocol_packet.h"

// What a capture session knows when it judges a frame.
struct tS_SessionFilter {
  bool enabled = false;    // the session is the current endpoint's
  tMacAddress host{};      // the interface's own MAC: confirms are addressed to it
  tMacAddress station{};   // the endpoint station: confirms come from it
};

enum tE_FrameVerdict {
  FRAME_PASS = 0,
  FRAME_TOO_SHORT,          // shorter than the Ethernet header plus MMV and message type (17 bytes)
  FRAME_TOO_LONG,           // more than 1518 captured bytes
  FRAME_NOT_VENDOR,         // ethertype other than 0x8912
  FRAME_DISCOVERY_CNF,      // discovery confirms are read by discovery itself
  FRAME_SESSION_DISABLED,   // only channel-monitor indications pass a disabled session
  FRAME_WRONG_SOURCE,       // not from the endpoint station
  FRAME_WRONG_DESTINATION,  // not addressed to this interface
};

// Offsets in an Ethernet frame of the fields the filter reads.
constexpr uint32_t kEthDstOffset = 0;
constexpr uint32_t kEthSrcOffset = 6;
constexpr uint32_t kEthTypeOffset = 12;
constexpr uint32_t kEthHeaderLen = 14;
constexpr uint32_t kMmTypeOffset = 15;       // little-endian, after the MMV byte
constexpr uint32_t kMinFilteredFrame = 17;   // Ethernet header, MMV, message type
constexpr uint32_t kMaxCapturedFrame = 1518;

// Judges one captured frame of caplen bytes.
tE_FrameVerdict packet_handler(const tS_SessionFilter& session, const uint8_t* frame, uint32_t caplen);
// A confirm to the host's authentication addressed to this interface, whoever sent it and whether the
// session is enabled or not: one the verdict keeps from the endpoint is a late answer.
bool IsAuthConfirmToHost(const tS_SessionFilter& session, const uint8_t* frame, uint32_t caplen);

// "pass", "too short", ... for traces and test names.
const char* FrameVerdictName(tE_FrameVerdict verdict);
