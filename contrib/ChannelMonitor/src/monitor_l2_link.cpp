// The monitor's link to the layer-2 library's channel-monitor message functions.
#include "monitor.h"

namespace chmon {

namespace {

// Passes each IChannelMonitorLink call straight to the layer-2 library's free function. The
// subscription's result is returned as bool, so a false from Monitor::Init comes directly from the
// library.
class LayerTwoLink : public IChannelMonitorLink {
 public:
  bool SubscribeIndications(tL2RichIndicationCallback callback) override {
    return Suscribe_Rich_APCHANNEL_MONITOR_IND(callback);
  }
  void UnsubscribeIndications(tL2RichIndicationCallback callback) override {
    Unsubscribe_Rich_APCHANNEL_MONITOR_IND(callback);
  }
  void Exec(const tS_APCHANNEL_MONITOR_REQ& request, tS_APCHANNEL_MONITOR_Result* result) override {
    Exec_APCHANNEL_MONITOR(request, result);
  }
  void Exec(const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request, tS_APCHANNEL_MONITOR_Result* result) override {
    Exec_APCHANNEL_MONITOR_SNIFFER(request, result);
  }
};

}  // namespace

// A function-local static, built on the first call and shared by every caller.
// Monitor::Init(notifier) uses it, and so does Send when no link was set.
IChannelMonitorLink& LayerTwoChannelMonitorLink() {
  static LayerTwoLink link;
  return link;
}

}  // namespace chmon
