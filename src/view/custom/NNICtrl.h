// NNICtrl: neighbour-network isolation control of the K7 family, parameter nni_ctrl.
#pragma once

#include "IParamWrapper.h"

class NNICtrl : public IParamWrapperU8 {
 public:
  enum tE_IsolationDecision : uint8_t { ISOLATION_DECISION_GLOBAL = 0, ISOLATION_DECISION_LOCAL = 1 };

  explicit NNICtrl(const uint8_t& value) : IParamWrapperU8(value, nni_ctrl) {}
  explicit NNICtrl(CustomParamContainer* container) : IParamWrapperU8(container, nni_ctrl) {}

  // Bit 0; any non-zero decision sets it.
  tE_IsolationDecision GetIsolationDecision() const { return static_cast<tE_IsolationDecision>(GetBit(0) ? 1 : 0); }
  void SetIsolationDecision(tE_IsolationDecision decision) { SetBit(0, decision != 0); }
  bool GetChangePreamblePhase() const { return GetBit(1); }
  void SetChangePreamblePhase(const bool& flag) { SetBit(1, flag); }

  std::string GetSummary() const override;
};
