// Vendor management message types on ethertype 0x8912, with the time-out and tries of each request.
#pragma once

#include <cstdint>
#include <string>

constexpr uint16_t ETHERTYPE_VENDOR_MM = 0x8912;
constexpr uint16_t ETHERTYPE_HPAV_MM = 0x88E1;

// Request types (the confirm is the request plus one; indications as noted).
enum : uint16_t {
  MMTYPE_APL2C_AUTH_REQ = 0xA000,
  MMTYPE_APCM_AUTHORIZE_REQ = 0xA010,
  MMTYPE_APCM_AUTHORIZE_IND = 0xA012,
  MMTYPE_APCM_GET_NEWSTA_REQ = 0xA014,
  MMTYPE_APCM_SET_KEY_REQ = 0xA018,
  MMTYPE_APCM_STA_RESTART_REQ = 0xA020,
  MMTYPE_APCM_NW_INFO_REQ = 0xA028,
  MMTYPE_APCM_NW_STATS_REQ = 0xA02C,
  MMTYPE_APCM_BRG_INFO_REQ = 0xA03C,
  MMTYPE_APCHANNEL_MONITOR_REQ = 0xA040,
  MMTYPE_APCHANNEL_MONITOR_IND = 0xA042,
  MMTYPE_APSTA_INFO_REQ = 0xA04C,
  MMTYPE_APFW_UPGRADE_REQ = 0xA050,
  MMTYPE_APFW_FACTORY_RESET_REQ = 0xA054,
  MMTYPE_APFW_SET_PARAM_REQ = 0xA058,
  MMTYPE_APFW_GET_PARAM_REQ = 0xA05C,
  MMTYPE_APFW_GET_DEBUG_REQ = 0xA060,
  MMTYPE_APL2C_ERROR_CNF = 0xA069,
  MMTYPE_DISCOVERY_REQ = 0xA070,
  MMTYPE_DISCOVERY_CNF = 0xA071,
  MMTYPE_APFW_HDR_CFG_PARAM_GET_REQ = 0xA078,
  MMTYPE_APFW_HDR_CFG_PARAM_SET_REQ = 0xA07C,
  MMTYPE_UNUSED_A088 = 0xA088,
  MMTYPE_APCM_UKE_CMD_REQ = 0xA08C,
  MMTYPE_COREDUMP_REQ = 0xA09C,
  MMTYPE_COREDUMP_IND = 0xA09E,
  MMTYPE_APFW_SET_EVENT_REQ = 0xA0A8,
  MMTYPE_APCM_STA_COREDUMP_REQ = 0xA0B4,
  MMTYPE_APFW_SET_MULTIPLE_PARAM_REQ = 0xA0B8,
  MMTYPE_APFW_LOOPBACK_TRAFFIC_REQ = 0xA0D4,
};

// Lowest and highest message type the request layer accepts from the wire.
constexpr uint16_t MMTYPE_RX_MIN = 0x0014;
constexpr uint16_t MMTYPE_RX_MAX = 0xA0D7;

struct tS_MMTypeTiming {
  uint16_t timeout_ms;
  uint16_t tries;  // every send counts, the first included
};

// The time-out and number of tries of a request type (200 ms and 5 tries unless listed otherwise).
tS_MMTypeTiming MMTypeTiming(uint16_t mmtype);

// "APFW_GET_PARAM.REQ", "APCHANNEL_MONITOR.IND", ... or "Unknown (0xA0FF)".
std::string MMTypeName(uint16_t mmtype);

// True for the three indication types (channel monitor, authorisation, core dump).
bool IsIndicationType(uint16_t mmtype);
