// IProtocolLayer: one layer of the protocol stack, linked to the layers below and above it.
#pragma once

#include "n2/protocol_packet.h"

class Uncopyable {
 protected:
  Uncopyable() = default;
  ~Uncopyable() = default;

 public:
  Uncopyable(const Uncopyable&) = delete;
  Uncopyable& operator=(const Uncopyable&) = delete;
};

class IProtocolLayer : private Uncopyable {
 public:
  virtual ~IProtocolLayer() = default;
  // A request on its way down to the wire.
  virtual void Transmit(TTxPacket& tx) = 0;
  // A received message on its way up.
  virtual void Handle_Receive(TRxPacket& rx) = 0;

  void Set_Upper_Layer(IProtocolLayer* layer) { m_upper = layer; }
  void Set_Lower_Layer(IProtocolLayer* layer) { m_lower = layer; }
  IProtocolLayer* Get_Upper_Layer() const { return m_upper; }
  IProtocolLayer* Get_Lower_Layer() const { return m_lower; }

 private:
  IProtocolLayer* m_upper = nullptr;
  IProtocolLayer* m_lower = nullptr;
};
