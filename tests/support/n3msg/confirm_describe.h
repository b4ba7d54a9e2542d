// Test equipment for the management-message parsers: one entry point that parses a confirm with the
// parser of a given message, describes every field of the result as text (so that tables can compare
// whole results and the fuzz target touches every field), and releases what the parser allocated.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "n3/apchannel_monitor.h"
#include "n3/apcm_authorize.h"
#include "n3/apcm_brg_info.h"
#include "n3/apcm_get_newsta.h"
#include "n3/apcm_nw_info.h"
#include "n3/apcm_nw_stats.h"
#include "n3/apcm_set_key.h"
#include "n3/apcm_sta_coredump.h"
#include "n3/apcm_sta_restart.h"
#include "n3/apcm_uke_cmd.h"
#include "n3/apfw_factory_reset.h"
#include "n3/apfw_get_debug.h"
#include "n3/apfw_get_param.h"
#include "n3/apfw_hdr_cfg_param.h"
#include "n3/apfw_loopback_traffic.h"
#include "n3/apfw_set_event.h"
#include "n3/apfw_set_multiple_param.h"
#include "n3/apfw_set_param.h"
#include "n3/apsta_info.h"

namespace n3msg {

// The order of these values must match the name table in MsgName and the type table in CnfType,
// because both index their arrays by the enum value; kMsgCount is one past the last message (20
// here) and is the bound for both tables and for loops over all messages.
enum Msg {
  AUTHORIZE,
  SET_KEY,
  STA_RESTART,
  STA_COREDUMP,
  UKE_CMD,
  APSTA_INFO,
  NW_INFO,
  NW_STATS,
  BRG_INFO,
  GET_NEWSTA,
  GET_PARAM,
  SET_PARAM,
  SET_MULTIPLE_PARAM,
  HDR_GET,
  HDR_SET,
  FACTORY_RESET,
  GET_DEBUG,
  SET_EVENT,
  LOOPBACK,
  CHANNEL_MONITOR,
  kMsgCount
};

// The names are listed in enum order. Any value outside 0 to kMsgCount-1, such as -1 or kMsgCount,
// yields "?" instead of reading past the array.
inline const char* MsgName(int m) {
  static const char* names[] = {"AUTHORIZE", "SET_KEY",   "STA_RESTART",        "STA_COREDUMP", "UKE_CMD",
                                "APSTA_INFO", "NW_INFO",  "NW_STATS",           "BRG_INFO",     "GET_NEWSTA",
                                "GET_PARAM", "SET_PARAM", "SET_MULTIPLE_PARAM", "HDR_GET",      "HDR_SET",
                                "FACTORY_RESET", "GET_DEBUG", "SET_EVENT",      "LOOPBACK",     "CHANNEL_MONITOR"};
  return m >= 0 && m < kMsgCount ? names[m] : "?";
}

// Looks up the request type of message m and adds one, so a confirm type is taken to be its
// request type plus one; for example, a request type of 0xA04C gives 0xA04D. m is not
// range-checked here, so it must lie in 0 to kMsgCount-1.
inline uint16_t CnfType(int m) {
  static const uint16_t req[] = {MMTYPE_APCM_AUTHORIZE_REQ,     MMTYPE_APCM_SET_KEY_REQ,
                                 MMTYPE_APCM_STA_RESTART_REQ,   MMTYPE_APCM_STA_COREDUMP_REQ,
                                 MMTYPE_APCM_UKE_CMD_REQ,       MMTYPE_APSTA_INFO_REQ,
                                 MMTYPE_APCM_NW_INFO_REQ,       MMTYPE_APCM_NW_STATS_REQ,
                                 MMTYPE_APCM_BRG_INFO_REQ,      MMTYPE_APCM_GET_NEWSTA_REQ,
                                 MMTYPE_APFW_GET_PARAM_REQ,     MMTYPE_APFW_SET_PARAM_REQ,
                                 MMTYPE_APFW_SET_MULTIPLE_PARAM_REQ, MMTYPE_APFW_HDR_CFG_PARAM_GET_REQ,
                                 MMTYPE_APFW_HDR_CFG_PARAM_SET_REQ, MMTYPE_APFW_FACTORY_RESET_REQ,
                                 MMTYPE_APFW_GET_DEBUG_REQ,     MMTYPE_APFW_SET_EVENT_REQ,
                                 MMTYPE_APFW_LOOPBACK_TRAFFIC_REQ, MMTYPE_APCHANNEL_MONITOR_REQ};
  return static_cast<uint16_t>(req[m] + 1);
}

// A received confirm as the request layer hands it up: the payload after the message id. Version 2
// confirms arrive zero-padded to 37 payload bytes (38 with the id).
inline TRxPacket Confirm(uint16_t type, std::vector<uint8_t> payload, uint8_t mmv, bool pad = true) {
  // Only version-2 confirms with pad set are zero-filled up to 37 bytes. A longer payload is left
  // as it is, and pad=false keeps a short length as given.
  if (mmv == 2 && pad && payload.size() < 37) payload.resize(37, 0);
  // The packet is default-constructed and only its stream, type and version are set, so it carries
  // no source MAC.
  TRxPacket rx;
  rx.Stream() = TOctetStream(payload.data(), static_cast<uint16_t>(payload.size()));
  rx.MMTYPE(type);
  rx.MMV(mmv);
  return rx;
}

// Formats one value into a 64-byte buffer; snprintf cuts anything longer than 63 characters. Every
// value is widened to unsigned long long before formatting.
inline void Add(std::string& s, const char* fmt, unsigned long long v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  s += buf;
}
// Appends two hex digits per byte with no separator, so {0x0a, 0xff} gives "0aff"; n of zero
// appends nothing.
inline void AddBytes(std::string& s, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) Add(s, "%02x", p[i]);
}

// Holds the parser's status together with the text that tables compare as a whole.
struct Parsed {
  uint32_t status = 0;
  std::string text;  // the confirm part, or the error confirm with status 2
};

// Always copies the status. Only for an error confirm does it append the two error bytes and the
// code; byte0=1, byte1=2, code=3 gives "err=0102:0003".
template <class R>
inline void Head(Parsed& out, const R& r) {
  out.status = r.status;
  if (r.status == L2_RESULT_ERROR_CNF) {
    Add(out.text, "err=%02x", r.error_cnf.byte0);
    Add(out.text, "%02x", r.error_cnf.byte1);
    Add(out.text, ":%04x", r.error_cnf.code);
  }
}

// Parses rx with the parser of message m, describes the result, frees it.
inline Parsed ParseAndDescribe(int m, bool answered, const TRxPacket& rx, uint8_t mmv) {
  // Every case follows the same steps: parse into a result on the stack, record the status with
  // Head, and describe the fields only when the status is 1. Results that own lists or buffers are
  // freed after that whatever the status, so each Free function must accept whatever the parser
  // left in the result. An unknown m falls to default and returns status 0 with empty text.
  Parsed out;
  std::string& t = out.text;
  switch (m) {
    case AUTHORIZE: {
      tS_APCM_AUTHORIZE_Result r;
      Parse_APCM_AUTHORIZE_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) Add(t, "value=%llu", r.value);
      break;
    }
    case SET_KEY: {
      tS_APCM_SET_KEY_Result r;
      Parse_APCM_SET_KEY_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) Add(t, "value=%llu", r.value);
      break;
    }
    case STA_RESTART: {
      tS_APCM_STA_RESTART_Result r;
      Parse_APCM_STA_RESTART_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) Add(t, "value=%llu", r.value);
      break;
    }
    case STA_COREDUMP: {
      tS_APCM_STA_COREDUMP_Result r;
      Parse_APCM_STA_COREDUMP_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) Add(t, "value=%llu", r.value);
      break;
    }
    case UKE_CMD: {
      tS_APCM_UKE_CMD_Result r;
      Parse_APCM_UKE_CMD_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) Add(t, "value=%llu", r.value);
      break;
    }
    case APSTA_INFO: {
      tS_APSTA_INFO_Result r;
      Parse_APSTA_INFO_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) {
        // All fixed words are printed first, each followed by a space, and then the reported
        // count.
        for (uint32_t w : r.cnf.word) Add(t, "%08llx ", w);
        Add(t, "n=%llu", r.cnf.count);
        // Walks the parser's linked list until a null next, so the printed entries can be checked
        // against the count printed before them.
        for (tS_APSTA_INFO_Entry* e = r.cnf.list; e; e = e->next) {
          Add(t, " {%llu", e->id);
          Add(t, ",%llx}", e->value);
        }
        Add(t, " w6=%llx", r.cnf.word6);
        Add(t, " text[%llu]=", r.cnf.text_length);
        // When text_length is 1 to 3, four bytes are dumped anyway; a length of 2 prints 8 hex
        // digits. A length of zero prints nothing after "=".
        if (r.cnf.text_length) AddBytes(t, r.cnf.text, r.cnf.text_length < 4 ? 4 : r.cnf.text_length);
        Add(t, " opt=%llx", r.cnf.opt_word0);
        Add(t, ",%llx", r.cnf.opt_word1);
        Add(t, ",%llx", r.cnf.opt_word2);
        Add(t, ",%llx", r.cnf.opt_byte0);
        Add(t, ",%llx", r.cnf.opt_byte1);
      }
      // This is reached on every status, not only 1, so a failed parse is released too.
      Free_APSTA_INFO_CNF(&r.cnf);
      break;
    }
    case NW_INFO: {
      tS_APCM_NW_INFO_Result r;
      Parse_APCM_NW_INFO_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) {
        Add(t, "n=%llu", r.cnf.count);
        // Each network is printed as a brace group: the 7-byte nid, then snid, tei and role run
        // together, then the CCo MAC, and so on.
        for (st_AVLN* n = r.cnf.list; n; n = n->next) {
          t += " {";
          AddBytes(t, n->nid, 7);
          Add(t, " %02llx", n->snid);
          Add(t, "%02llx", n->tei);
          Add(t, "%02llx ", n->sta_role);
          AddBytes(t, n->cco_mac, 6);
          Add(t, " %02llx", n->access);
          Add(t, "%02llx", n->num_coord_nws);
          Add(t, "%02llx ", n->cco_tei);
          AddBytes(t, n->mac2, 6);
          t += "}";
        }
      }
      Free_APCM_NW_INFO_CNF(&r.cnf);
      break;
    }
    case NW_STATS: {
      tS_APCM_NW_STATS_Result r;
      Parse_APCM_NW_STATS_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) {
        Add(t, "n=%llu", r.cnf.count);
        for (tS_APCM_NW_STATS_Entry* e = r.cnf.list; e; e = e->next) {
          t += " {";
          AddBytes(t, e->sta_mac, 6);
          Add(t, " tx=%llu", e->tx_bits14_15);
          Add(t, ",%llu", e->tx_bits12_13);
          Add(t, ",%llu", e->tx_bit11);
          Add(t, ",%llx", e->tx_rate);
          Add(t, " rx=%llu", e->rx_bits14_15);
          Add(t, ",%llu", e->rx_bits12_13);
          Add(t, ",%llu", e->rx_bit11);
          Add(t, ",%llx}", e->rx_rate);
        }
      }
      Free_APCM_NW_STATS_CNF(&r.cnf);
      break;
    }
    case BRG_INFO: {
      tS_APCM_BRG_INFO_Result r;
      Parse_APCM_BRG_INFO_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) {
        Add(t, "bsf=%llu", r.cnf.bsf);
        Add(t, " btei=%llu", r.cnf.btei);
        Add(t, " n=%llu", r.cnf.count);
        for (tS_APCM_BRG_INFO_Mac* mm = r.cnf.list; mm; mm = mm->next) {
          t += " ";
          AddBytes(t, mm->mac, 6);
        }
      }
      Free_APCM_BRG_INFO_CNF(&r.cnf);
      break;
    }
    case GET_NEWSTA: {
      tS_APCM_GET_NEWSTA_Result r;
      Parse_APCM_GET_NEWSTA_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) {
        Add(t, "n=%llu", r.cnf.count);
        for (tS_APCM_GET_NEWSTA_Entry* e = r.cnf.list; e; e = e->next) {
          t += " {";
          AddBytes(t, e->mac, 6);
          Add(t, " %llu", e->byte1);
          Add(t, " %llu", e->byte2);
          // Both texts are built from a pointer and a length rather than as C strings, so embedded
          // zero bytes and missing terminators are reproduced exactly.
          t += " '" + std::string(reinterpret_cast<const char*>(e->text1), e->text1_length) + "'";
          t += " '" + std::string(reinterpret_cast<const char*>(e->text2), e->text2_length) + "'";
          Add(t, " %llu}", e->byte3);
        }
      }
      Free_APCM_GET_NEWSTA_CNF(&r.cnf);
      break;
    }
    case GET_PARAM: {
      tS_APFW_GET_PARAM_Result r;
      Parse_APFW_GET_PARAM_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) {
        Add(t, "size=%llu", r.cnf.item_size);
        Add(t, " n=%llu", r.cnf.count);
        // values is indexed up to count, so the parser must leave at least count items in it when
        // the status is 1.
        for (unsigned i = 0; i < r.cnf.count; ++i) Add(t, " %llx", r.cnf.values[i]);
      }
      Free_APFW_GET_PARAM_CNF(&r.cnf);
      break;
    }
    case SET_PARAM: {
      tS_APFW_SET_PARAM_Result r;
      Parse_APFW_SET_PARAM_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) Add(t, "value=%llu", r.value);
      break;
    }
    case SET_MULTIPLE_PARAM: {
      // This case uses the SET_PARAM result type; only the parse function differs.
      tS_APFW_SET_PARAM_Result r;
      Parse_APFW_SET_MULTIPLE_PARAM_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) Add(t, "value=%llu", r.value);
      break;
    }
    case HDR_GET: {
      tS_APFW_HDR_CFG_PARAM_GET_Result r;
      Parse_APFW_HDR_CFG_PARAM_GET_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) Add(t, "value=%llx", r.value);
      break;
    }
    case HDR_SET: {
      tS_APFW_HDR_CFG_PARAM_SET_Result r;
      Parse_APFW_HDR_CFG_PARAM_SET_CNF(answered, rx, mmv, &r);
      // HDR_SET and FACTORY_RESET are described only by their status and, on an error confirm, by
      // the error part from Head.
      Head(out, r);
      break;
    }
    case FACTORY_RESET: {
      tS_APFW_FACTORY_RESET_Result r;
      Parse_APFW_FACTORY_RESET_CNF(answered, rx, mmv, &r);
      Head(out, r);
      break;
    }
    case GET_DEBUG: {
      tS_APFW_GET_DEBUG_Result r;
      Parse_APFW_GET_DEBUG_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) {
        Add(t, "len=%llu ", r.cnf.length);
        AddBytes(t, r.cnf.data, r.cnf.length);
      }
      Free_APFW_GET_DEBUG_CNF(&r.cnf);
      break;
    }
    case SET_EVENT: {
      tS_APFW_SET_EVENT_Result r;
      Parse_APFW_SET_EVENT_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) Add(t, "value=%llu", r.value);
      break;
    }
    case LOOPBACK: {
      tS_APFW_LOOPBACK_TRAFFIC_Result r;
      Parse_APFW_LOOPBACK_TRAFFIC_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) {
        Add(t, "code=%llu", r.code);
        Add(t, " word=%llx", r.word);
        // Every counter in the fixed array is printed in hex, each after a space.
        for (uint32_t c : r.counters) Add(t, " %llx", c);
      }
      break;
    }
    case CHANNEL_MONITOR: {
      tS_APCHANNEL_MONITOR_Result r;
      Parse_APCHANNEL_MONITOR_CNF(answered, rx, mmv, &r);
      Head(out, r);
      if (r.status == 1) {
        Add(t, "%02llx", r.byte0);
        Add(t, "%02llx ", r.byte1);
        AddBytes(t, r.bytes2_7, 6);
        Add(t, " %llx", r.byte8);
        Add(t, " %llx", r.byte9);
      }
      break;
    }
    default:
      break;
  }
  return out;
}

}  // namespace n3msg
