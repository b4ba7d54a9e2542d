#include "viewMeasuresManager.h"

namespace {
viewMeasuresManager* s_instance = nullptr;
}

viewMeasuresManager* viewMeasuresManager::GetInstance() {
  if (!s_instance) s_instance = new viewMeasuresManager();
  return s_instance;
}

void viewMeasuresManager::Destroy() {
  delete s_instance;
  s_instance = nullptr;
}

void viewMeasuresManager::Reset() {
  m_count = 0;
  ++m_resets;
}
