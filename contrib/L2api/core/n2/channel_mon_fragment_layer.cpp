// TChannelMonFragmentLayer: contiguous payloads from cell-structured channel-monitor indications.
#include "n2/channel_mon_fragment_layer.h"

#include <new>

#include "n2/n2.h"

namespace {
TChannelMonFragmentLayer* g_layer = nullptr;
}

TChannelMonFragmentLayer* TChannelMonFragmentLayer::GetInstance() {
  if (!g_layer) {
    // The layer is created on first use; an allocation failure is fatal.
    g_layer = new (std::nothrow) TChannelMonFragmentLayer();
    if (!g_layer) L2_FATAL("bad_alloc");
  }
  return g_layer;
}

void TChannelMonFragmentLayer::Destroy() {
  delete g_layer;
  g_layer = nullptr;
}

void TChannelMonFragmentLayer::Transmit(TTxPacket& tx) {
  L2_ASSERT(Get_Lower_Layer() != nullptr);
  Get_Lower_Layer()->Transmit(tx);
}

// For example, a 1115-byte body keeps its first 490 bytes, skips 32, takes 480, skips 13 and takes
// the last 100, which gives 1070 bytes. In a Vyra-kind body every gap is 0, so the cells are
// copied back to back. A body under 490 bytes is returned as it is.
TOctetStream TChannelMonFragmentLayer::JoinCells(const TOctetStream& body) {
  uint32_t size = body.size();
  if (size < kFirstCell) return body;
  bool vyra = body[2] == kVyraMarker;
  TOctetStream out(body.ptr(0), kFirstCell);
  uint32_t pos = kFirstCell;
  bool long_gap = true;
  while (pos < size) {
    uint32_t gap = vyra ? 0 : (long_gap ? kLongGap : kShortGap);
    long_gap = !long_gap;
    // For example, if only 20 bytes follow the first cell, they are less than the 32-byte gap and
    // are dropped, which leaves 490 bytes.
    if (gap >= size - pos) break;  // nothing but (part of) a gap is left
    pos += gap;
    uint32_t take = size - pos < kCell ? size - pos : kCell;
    out.push_back(body.ptr(static_cast<uint16_t>(pos)), static_cast<uint16_t>(take));
    pos += take;
  }
  return out;
}

void TChannelMonFragmentLayer::Handle_Receive(TRxPacket& rx) {
  IProtocolLayer* upper = Get_Upper_Layer();
  if (!upper) return;
  if (!rx.HasMMTYPE() || rx.MMTYPE() != MMTYPE_APCHANNEL_MONITOR_IND || rx.Stream().size() < kFirstCell) {
    upper->Handle_Receive(rx);
    return;
  }
  // The joined payload goes up in a copy, so the received packet itself stays unchanged.
  TRxPacket joined(rx);
  joined.Stream() = JoinCells(rx.Stream());
  upper->Handle_Receive(joined);
}
