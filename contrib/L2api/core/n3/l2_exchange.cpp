// The message functions' path to the library's transaction and subscriptions.
#include <atomic>

#include "L2DriverObject.h"
#include "main.h"
#include "n3/l2_message.h"
#include "n3/l2_subscribe.h"

namespace {
// Null sends every exchange to the library's transaction; only L2SetExchangeForTesting sets it.
std::atomic<tL2ExchangeForTesting> g_testExchange{nullptr};
std::atomic<uint8_t> g_testMMV{2};
}  // namespace

void L2SetExchangeForTesting(tL2ExchangeForTesting exchange, uint8_t mmv) {
  // The version is stored before the hook, so an exchange that loads the new hook also reads the
  // new version.
  g_testMMV = mmv;
  g_testExchange = exchange;
}

bool L2Exchange(TTxPacket& tx, TRxPacket& rx) {
  if (tL2ExchangeForTesting f = g_testExchange.load()) {
    tx.MMV(g_testMMV);
    return f(tx, rx);
  }
  return ExecTransaction(tx, rx);
}

// Follows the same hook as L2Exchange, so a parser gets the version that its exchange used.
uint8_t L2CurrentMMV() { return g_testExchange.load() ? g_testMMV.load() : l2driver_get_mmv(); }

bool L2SubscribeIndication(tL2IndicationCallback callback, uint16_t mmtype) {
  // A refused subscription is traced with its message type and returned as false.
  if (Subscribe(callback, mmtype)) return true;
  L2_TRACE("indication 0x%04X not subscribed: the library is not started", mmtype);
  return false;
}
void L2UnsubscribeIndication(tL2IndicationCallback callback) { Unsubscribe(callback); }
bool L2SubscribeRichIndication(tL2RichIndicationCallback callback) {
  if (SubscribeRich(callback)) return true;
  L2_TRACE("rich indication not subscribed: the library is not started");
  return false;
}
void L2UnsubscribeRichIndication(tL2RichIndicationCallback callback) { UnsubscribeRich(callback); }
