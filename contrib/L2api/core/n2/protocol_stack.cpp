// TProtocolStack: the stack of protocol layers.
#include "n2/protocol_stack.h"

#include <new>

#include "n2/n2.h"

namespace {
// The one stack instance, created on first use by GetInstance and cleared by Destroy.
TProtocolStack* g_stack = nullptr;
}

// Created on the first call. A failed allocation is fatal, so the result is never null.
TProtocolStack* TProtocolStack::GetInstance() {
  if (!g_stack) {
    g_stack = new (std::nothrow) TProtocolStack();
    if (!g_stack) L2_FATAL("bad_alloc");
  }
  return g_stack;
}

// Only the stack object is deleted. The layers it links are not, because it holds raw pointers
// only. A later GetInstance builds a fresh, empty stack.
void TProtocolStack::Destroy() {
  delete g_stack;
  g_stack = nullptr;
}

// The layer's links are cleared first so it carries no stale neighbours. The first layer added
// becomes both top and bottom, whatever the placement. Example for ABOVE: with A at the bottom and
// B on top, adding C above A gives A-C-B, and the top stays B. Adding above the top layer makes
// the new layer the top.
void TProtocolStack::Add_Layer(IProtocolLayer* layer, int placement, IProtocolLayer* reference) {
  L2_ASSERT(layer != nullptr);
  layer->Set_Upper_Layer(nullptr);
  layer->Set_Lower_Layer(nullptr);
  if (!m_top) {
    L2_ASSERT(reference == nullptr);
    m_top = m_bottom = layer;
    return;
  }
  switch (placement) {
    case ON_TOP:
      L2_ASSERT(reference == nullptr);
      layer->Set_Lower_Layer(m_top);
      m_top->Set_Upper_Layer(layer);
      m_top = layer;
      break;
    case ABOVE: {
      L2_ASSERT(reference != nullptr);
      IProtocolLayer* upper = reference->Get_Upper_Layer();
      layer->Set_Lower_Layer(reference);
      layer->Set_Upper_Layer(upper);
      reference->Set_Upper_Layer(layer);
      if (upper)
        upper->Set_Lower_Layer(layer);
      else
        m_top = layer;
      break;
    }
    case BELOW: {
      L2_ASSERT(reference != nullptr);
      IProtocolLayer* lower = reference->Get_Lower_Layer();
      layer->Set_Upper_Layer(reference);
      layer->Set_Lower_Layer(lower);
      reference->Set_Lower_Layer(layer);
      if (lower)
        lower->Set_Upper_Layer(layer);
      else
        m_bottom = layer;
      break;
    }
    // Any other placement value is fatal.
    default:
      L2_FATAL("%d", placement);
  }
}

// Requests enter at the top and travel down; received packets enter at the bottom and travel up.
// Both need at least one layer.
void TProtocolStack::Handle_Transmit(TTxPacket& tx) {
  L2_ASSERT(m_top != nullptr);
  m_top->Transmit(tx);
}

void TProtocolStack::Handle_Receive(TRxPacket& rx) {
  L2_ASSERT(m_bottom != nullptr);
  m_bottom->Handle_Receive(rx);
}
