// The frame filter of a capture session.
#include "n2/packet_handler.h"

#include <cstring>

#include "n2/mm_types.h"

// The checks run in a fixed order and the first one that fails gives the verdict. A
// channel-monitor indication passes with the session disabled and from any source, but it must be
// addressed to host. A core-dump indication needs an enabled session but passes from any source to
// any destination.
tE_FrameVerdict packet_handler(const tS_SessionFilter& session, const uint8_t* frame, uint32_t caplen) {
  // Lengths first: the type is read only from a frame long enough to hold it.
  if (!frame || caplen < kMinFilteredFrame) return FRAME_TOO_SHORT;
  if (caplen > kMaxCapturedFrame) return FRAME_TOO_LONG;
  // The ethertype is compared byte by byte in wire order, high byte first.
  if (frame[kEthTypeOffset] != 0x89 || frame[kEthTypeOffset + 1] != 0x12) return FRAME_NOT_VENDOR;
  // The message type is little-endian: bytes 71 A0 give 0xA071, the discovery confirm.
  uint16_t type = static_cast<uint16_t>(frame[kMmTypeOffset] | (frame[kMmTypeOffset + 1] << 8));
  if (type == MMTYPE_DISCOVERY_CNF) return FRAME_DISCOVERY_CNF;
  // Channel-monitor indications are wanted from every adapter, whichever endpoint is open.
  bool monitor = type == MMTYPE_APCHANNEL_MONITOR_IND;
  bool coredump = type == MMTYPE_COREDUMP_IND;
  if (!monitor && !session.enabled) return FRAME_SESSION_DISABLED;
  if (!monitor && !coredump &&
      std::memcmp(frame + kEthSrcOffset, session.station.data(), 6) != 0)
    return FRAME_WRONG_SOURCE;
  if (!coredump && std::memcmp(frame + kEthDstOffset, session.host.data(), 6) != 0)
    return FRAME_WRONG_DESTINATION;
  return FRAME_PASS;
}

// The length and ethertype checks are the same as in packet_handler. The function then matches
// only the type one above the authentication request, together with the destination; it does not
// read the source or session.enabled.
bool IsAuthConfirmToHost(const tS_SessionFilter& session, const uint8_t* frame, uint32_t caplen) {
  if (!frame || caplen < kMinFilteredFrame || caplen > kMaxCapturedFrame) return false;
  if (frame[kEthTypeOffset] != 0x89 || frame[kEthTypeOffset + 1] != 0x12) return false;
  const uint16_t type = static_cast<uint16_t>(frame[kMmTypeOffset] | (frame[kMmTypeOffset + 1] << 8));
  return type == MMTYPE_APL2C_AUTH_REQ + 1 && std::memcmp(frame + kEthDstOffset, session.host.data(), 6) == 0;
}

const char* FrameVerdictName(tE_FrameVerdict verdict) {
  switch (verdict) {
    case FRAME_PASS: return "pass";
    case FRAME_TOO_SHORT: return "too short";
    case FRAME_TOO_LONG: return "too long";
    case FRAME_NOT_VENDOR: return "not a vendor frame";
    case FRAME_DISCOVERY_CNF: return "discovery confirm";
    case FRAME_SESSION_DISABLED: return "session disabled";
    case FRAME_WRONG_SOURCE: return "wrong source";
    case FRAME_WRONG_DESTINATION: return "wrong destination";
  }
  // This line is reached only for a value that matches none of the enumerators.
  return "unknown";
}
