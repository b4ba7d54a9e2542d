// The main frame against simulated adapters, as the parameter-window tests use it: the frame's helper
// of a type, loading an adapter's parameters as the user does, and opening a window over the frame's
// helper with steps run inside its modal loop. Every dialog is answered.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "settings/param_window_driver.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/main/frame_custom_net_fixture.h"

namespace enginetest {

// The frame's helper of type T (none: null).
template <typename T>
T* HelperOf(viewFrame* frame) {
  for (IMyCustomHelper* h : frame->GetHelpers())
    if (auto* mine = dynamic_cast<T*>(h)) return mine;
  return nullptr;
}

class FrameWindowNet : public ViewFrameCustomNet {
 protected:
  uint16_t Index(t_param_channel channel, uint32_t revision, t_param p) {
    return txntest::DescriptorOf(channel, p, revision).flashIndex;
  }
  // Waits for the adapter, selects it in the tree (the local one is selected from the start) and loads
  // its parameters through the menu.
  void LoadFrom(const Mac& mac) {
    ASSERT_TRUE(sink_.WaitUntil(
        [&](const std::vector<RecordingSink::Event>& ev) { return RecordingSink::Count(ev, "connected", mac) > 0; },
        15s));
    if (mac != kK7) {
      ASSERT_EQ(login->ConnectToDevice(Text(mac)), 1);
      ASSERT_TRUE(WaitFor([&] { return Selected() == Text(mac); }, 15s));
    }
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(mac));
  }
  // Opens window W over the frame's helper H and runs `steps` inside its modal loop.
  template <typename W, typename H>
  void Open(const std::function<void(W&)>& steps) {
    H* helper = HelperOf<H>(frame);
    ASSERT_NE(helper, nullptr);
    W wnd(frame, helper, -1);
    helper->UpdateView();
    settingstest::RunModal(wnd, [&] { steps(wnd); });
  }
  settingstest::ScriptedDialogs dialogs;
};

}  // namespace enginetest
