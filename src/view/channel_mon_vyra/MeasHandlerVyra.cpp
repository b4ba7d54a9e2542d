#include "MeasHandlerVyra.h"

namespace {
MeasHandlerVyra* s_instance = nullptr;
}

MeasHandlerVyra* MeasHandlerVyra::GetInstance() {
  if (!s_instance) s_instance = new MeasHandlerVyra();
  return s_instance;
}

void MeasHandlerVyra::Destroy() {
  delete s_instance;
  s_instance = nullptr;
}

void MeasHandlerVyra::Reset() {
  m_count = 0;
  ++m_resets;
}
