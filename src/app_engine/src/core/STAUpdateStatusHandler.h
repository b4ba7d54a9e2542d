// STAUpdateStatusHandler: the station database's refresh steps for one station (network information,
// network statistics, debug status, production-test value, versions, new stations). Each step asks the
// transactions manager for one message about the handler's own station, which is answered only while
// that station is the authenticated one, and keeps what it answered.
#pragma once

#include <mutex>

#include "core/EngineInterfaces.h"
#include "core/ISTAUpdateStatusHandler.h"

struct tS_APCM_NW_STATS_CNF;
struct tS_APCM_GET_NEWSTA_CNF;

namespace engine_app {

class MibManagerDataInterface;

class STAUpdateStatusHandler : public ISTAUpdateStatusHandler {
 public:
  // A stored temperature differing by this much or more is a jump; at most kMaxIgnoredJumps of them
  // in a row are ignored.
  static constexpr int kTemperatureJump = 50;
  static constexpr int kMaxIgnoredJumps = 2;

  STAUpdateStatusHandler(IMibToTransactionsManagerAdapter* transactions, MibManagerDataInterface* database);

  void UpdateNetworkStats(bool& linkDown) override;
  void UpdateNetworkInfo() override;
  void UpdateDebugStatus() override;
  void UpdateProdTest() override;
  void UpdateSTAVersioning(STAVersionInfoHandler* versioning) override;
  void UpdateGetNewSta() override;

  // Stores a temperature read from the debug status through the jump filter.
  void FilterTemperature(int degrees);

  // The PHY-rate and new-station lists of a confirm (pure conversions).
  static std::list<tS_VisibleStation> PHYRatesOf(const tS_APCM_NW_STATS_CNF& confirm);
  static std::list<tS_VisibleStation> NewStationsOf(const tS_APCM_GET_NEWSTA_CNF& confirm);

 private:
  IMibToTransactionsManagerAdapter* const m_transactions;
  MibManagerDataInterface* const m_database;
  // The refresh thread and a post-login refresh may filter at the same time: the read, the decision
  // and the store happen in one hold.
  std::mutex m_filterLock;
  int m_ignoredJumps = 0;
};

}  // namespace engine_app
