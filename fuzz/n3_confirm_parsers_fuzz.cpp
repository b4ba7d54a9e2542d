// Every confirm parser of the station, network, firmware, parameter and debug messages, the
// discovery confirm parser and the QoS block reader, over arbitrary bytes.
//
// Input: [selector][flags][payload...]. The selector picks the parser (the message parsers, then
// discovery, then the QoS block); flags bit 0 picks message version 1 or 2, bits 1-2 the answer
// (the awaited confirm, an error confirm, another type, no answer). Every field of each result is
// read and every allocation released.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../tests/support/n3msg/confirm_describe.h"
#include "l2driver_discovery.h"
#include "l2driver_qos.h"

namespace {

constexpr int kDiscovery = n3msg::kMsgCount;
constexpr int kQoSBlock = n3msg::kMsgCount + 1;
constexpr int kParsers = n3msg::kMsgCount + 2;

volatile size_t g_sink;

void Discovery(const uint8_t* data, size_t size) {
  ts_tovik_node* n = DiscoveryFrameFilter(data, size);
  ts_tovik_node* m = l2driver_extractdiscoveredinfo(data, size);
  for (ts_tovik_node* p : {n, m}) {
    if (!p) continue;
    g_sink += p->discovery_if + p->mmv + Pack_MacAdd(p->mac) + (p->hfid ? std::strlen(p->hfid) : 0);
  }
  l2driver_freediscoveryinfo(n);
  l2driver_freediscoveryinfo(m);
}

void QoSBlock(uint8_t flags, const uint8_t* data, size_t size) {
  tS_l2driver_QoS_ParameterSel sel{static_cast<uint32_t>(flags & 1), 0};
  std::vector<uint8_t> block(l2driver_QoSBlockSize(sel), 0xFF);
  std::memcpy(block.data(), data, size < block.size() ? size : block.size());
  st_QoSRuleNoDiag rules[kQoSMaxRules];
  uint32_t count = 0;
  uint32_t capacity = (flags >> 1) % (kQoSMaxRules + 1);
  if (!l2driver_ReadDataNVRAM(sel, block.data(), &count, rules, capacity)) return;
  for (uint32_t i = 0; i < count; ++i) {
    tS_QoSClassifierEntry entries[kQoSMaxClassifiers] = {};
    l2driver_ExtractClassifRule(rules[i].classifier, entries);
    for (const tS_QoSClassifierEntry& e : entries) g_sink += e.id + e.size + e.value[0] + e.value[16];
    // Packing what was read must give a block that reads back the same.
    std::vector<uint8_t> again(block.size());
    if (l2driver_WriteDataNVRAM(sel, 1, &rules[i], again.data()) == QOS_DONE) g_sink += again[2];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4000) return 0;
  int which = data[0] % kParsers;
  uint8_t flags = data[1];
  data += 2;
  size -= 2;
  if (which == kDiscovery) {
    Discovery(data, size);
    return 0;
  }
  if (which == kQoSBlock) {
    QoSBlock(flags, data, size);
    return 0;
  }
  uint8_t mmv = (flags & 1) ? 2 : 1;
  uint16_t type = n3msg::CnfType(which);
  bool answered = true;
  switch ((flags >> 1) & 3) {
    case 1:
      type = MMTYPE_APL2C_ERROR_CNF;
      break;
    case 2:
      type = static_cast<uint16_t>(type ^ 0x0004);
      break;
    case 3:
      answered = false;
      break;
    default:
      break;
  }
  std::vector<uint8_t> payload(data, data + size);
  TRxPacket rx = n3msg::Confirm(type, payload, mmv, false);
  n3msg::Parsed p = n3msg::ParseAndDescribe(which, answered, rx, mmv);
  g_sink += p.status + p.text.size();
  return 0;
}
