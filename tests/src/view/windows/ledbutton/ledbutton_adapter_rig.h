// The rig of the "Leds and Buttons" end-to-end tests: the main frame against the simulated K7 and K3
// adapters (ViewFrameCustomNet), parameters preset in and read back from an adapter's simulated flash,
// the window opened on the frame's container as the frame opens it, scripted dialogs, and the strap
// reads an adapter's station services saw.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ButtonWnds.h"
#include "FMODEHandler.h"
#include "IMyCustomHelper.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "src/view/windows/settings/param_window_driver.h"

namespace enginetest {

inline uint32_t Field(uint32_t v, int shift, int width) { return (v >> shift) & ((1u << width) - 1u); }

inline ButtonsHelper* LedHelper(viewFrame* frame) {
  for (IMyCustomHelper* h : frame->GetHelpers())
    if (auto* mine = dynamic_cast<ButtonsHelper*>(h)) return mine;
  return nullptr;
}

template <typename C>
C* Control(ButtonWnds& w, long id) {
  auto* c = dynamic_cast<C*>(w.FindPageControl(id));
  EXPECT_NE(c, nullptr) << id;
  return c;
}

class LedPagesRig : public ViewFrameCustomNet {
 protected:
  // The memory reads of the strap word the adapter's station services answered.
  size_t StrapReads(const Mac& mac) {
    size_t n = 0;
    for (const Bytes& q : servicesPtr->State(mac).debug_requests)
      if (q.size() >= 11 && q[0] == 4 && q[1] == 9 && q[2] == 7 &&
          (q[3] | q[4] << 8 | q[5] << 16 | uint32_t(q[6]) << 24) == FMODEHandler::kStrapAddress)
        ++n;
    return n;
  }
  bool Holds(uint32_t rev, t_param p) {
    t_ParamDescriptorAttributes a;
    return ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K7, p, rev, a);
  }
  // Presets one parameter's first item in the adapter's flash, by the layout's item size.
  void Preset(const Mac& mac, t_param_channel channel, uint32_t rev, t_param p, uint32_t value) {
    const auto d = txntest::DescriptorOf(channel, p, rev);
    Bytes raw;
    ASSERT_TRUE(devices_.Stored(mac, d.flashIndex, &raw)) << p;
    for (size_t b = 0; b < static_cast<size_t>(d.elementSize) && b < raw.size(); ++b) raw[b] = static_cast<uint8_t>(value >> (8 * b));
    ASSERT_TRUE(devices_.Preset(mac, d.flashIndex, raw)) << p;
  }
  uint32_t Stored(const Mac& mac, t_param_channel channel, uint32_t rev, t_param p) {
    const auto d = txntest::DescriptorOf(channel, p, rev);
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(mac, d.flashIndex, &raw)) << p;
    uint32_t v = 0;
    for (size_t b = 0; b < static_cast<size_t>(d.elementSize) && b < raw.size(); ++b) v |= uint32_t(raw[b]) << (8 * b);
    return v;
  }
  // Opens the window on the frame's container as the frame does, and runs `step` in its loop.
  void Open(const std::function<void(ButtonWnds&)>& step) {
    ButtonsHelper* helper = LedHelper(frame);
    ASSERT_NE(helper, nullptr);
    ButtonWnds window(frame, helper);
    ASSERT_TRUE(helper->UpdateView());
    settingstest::RunModal(window, [&] { step(window); });
  }
  settingstest::ScriptedDialogs dialogs;
};

}  // namespace enginetest
