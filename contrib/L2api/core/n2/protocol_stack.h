// TProtocolStack: the stack of protocol layers, from the raw device at the bottom to the request layer
// on top.
#pragma once

#include "n2/protocol_layer.h"

class TProtocolStack : private Uncopyable {
 public:
  enum Placement { ON_TOP = 0, ABOVE = 1, BELOW = 2 };

  static TProtocolStack* GetInstance();
  static void Destroy();

  // Links a layer in; see Placement. The reference is null for ON_TOP and required otherwise.
  void Add_Layer(IProtocolLayer* layer, int placement, IProtocolLayer* reference);
  void Handle_Transmit(TTxPacket& tx);
  void Handle_Receive(TRxPacket& rx);

  IProtocolLayer* Top() const { return m_top; }
  IProtocolLayer* Bottom() const { return m_bottom; }

  TProtocolStack() = default;

 private:
  IProtocolLayer* m_top = nullptr;
  IProtocolLayer* m_bottom = nullptr;
};
