// TChannelMonFragmentLayer: turns the cell structure of a channel-monitor indication into one
// contiguous payload.
//
// An indication of 490 bytes or more from a K3-path adapter carries its measurement in cells with
// gaps between them: the first 490 bytes, then cells of 480 bytes, each after a gap of 32 and 13
// bytes in turn (32 before the second cell, 13 before the third, ...). A Vyra-kind indication (byte 2
// of the body 0xFF) is already contiguous. Everything else passes through unchanged.
#pragma once

#include "n2/protocol_layer.h"

class TChannelMonFragmentLayer : public IProtocolLayer {
 public:
  static constexpr uint16_t kFirstCell = 490;
  static constexpr uint16_t kCell = 480;
  static constexpr uint16_t kLongGap = 32;
  static constexpr uint16_t kShortGap = 13;
  static constexpr uint8_t kVyraMarker = 0xFF;  // byte 2 of a Vyra-kind body

  static TChannelMonFragmentLayer* GetInstance();
  static void Destroy();

  TChannelMonFragmentLayer() = default;
  ~TChannelMonFragmentLayer() override = default;

  // Requests pass down unchanged.
  void Transmit(TTxPacket& tx) override;
  // Channel-monitor indications go up with their cells joined; other packets unchanged.
  void Handle_Receive(TRxPacket& rx) override;

  // The contiguous payload of a cell-structured body. A gap that reaches past the end ends the walk:
  // the bytes after the last whole gap are kept no further (they are only part of a gap).
  static TOctetStream JoinCells(const TOctetStream& body);
};
