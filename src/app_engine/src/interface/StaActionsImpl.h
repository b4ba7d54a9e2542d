// StaActionsImpl: the operations of StaActions on the authenticated station. Every operation finds
// the authenticated station under the transactions mutex; one whose station went away between that
// check and its exchange gives its failure result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interface/StaActions.h"
#include "n3/apchannel_monitor.h"

namespace chmon {
class Monitor;
}

namespace engine_app {

class MIBManager;
class Sta;
class TransactionsManager;

class StaActionsImpl {
 public:
  StaActionsImpl(MIBManager* stations, TransactionsManager* transactions, chmon::Monitor* monitor)
      : m_stations(stations), m_transactions(transactions), m_monitor(monitor) {}

  MIBManager* Stations() const { return m_stations; }
  TransactionsManager* Transactions() const { return m_transactions; }
  chmon::Monitor* Monitor() const { return m_monitor; }

  // An authenticated, alive station exists (checked under the transactions mutex).
  bool HasStation();
  // kNoStation without a station; otherwise kDone when op() succeeds, else kFailed.
  template <class Op>
  int Checked(Op op) {
    if (!HasStation()) return StaActions::kNoStation;
    return op() ? StaActions::kDone : StaActions::kFailed;
  }

  // A channel-monitor request for the authenticated station, checked and sent in one hold of the
  // transactions mutex; kNoStation or kDone.
  int ChannelMonitorRequest(const tS_APCHANNEL_MONITOR_REQ& request, bool unregister);

 private:
  MIBManager* m_stations;
  TransactionsManager* m_transactions;
  chmon::Monitor* m_monitor;
};

}  // namespace engine_app
