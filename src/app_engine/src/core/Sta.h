// Sta: the engine's live model of one station (latest discovery data, versioning, status handler, alive
// flag), and STAFactory, which makes and destroys stations. A station lives until the engine ends: the
// GUI, the transactions manager and station lists keep pointers to it.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "core/EngineInterfaces.h"
#include "core/ISTAUpdateStatusHandler.h"
#include "core/MacAddr.h"
#include "core/NID.h"
#include "core/STAVersionInfoHandler.h"
#include "core/StationRecords.h"
#include "core/TSTovikNodeWrapper.h"

struct tS_APSTA_INFO_CNF;

namespace engine_app {

class Sta {
 public:
  // Takes the node data (alive), an empty versioning handler and the status handler (owned).
  Sta(const TSTovikNodeWrapper& node, ISTAUpdateStatusHandler* statusHandler);
  virtual ~Sta();
  Sta(const Sta&) = delete;
  Sta& operator=(const Sta&) = delete;

  // Replaces the node data; the station is alive.
  void Update(const TSTovikNodeWrapper& node);
  // Not alive any more; the production-test value is forgotten.
  void PLCStationHasBeenDisconnected();

  TSTovikNodeWrapper GetNode() const;
  MacAddr GetMAC() const;                  // lower-case text
  MacAddr GetPcapInterfaceMACaddr() const; // from the host adapter MAC text
  uint8_t GetDiscoveredInterface() const;
  tE_L2ConfigProtocolVersion GetMMV() const;
  bool GetAliveStatus() const;
  bool nodeIsNotAlive(bool& notAlive) const;
  bool GetUserHFID(std::string& out) const;

  STAVersionInfoHandler GetVersioningInfo() const;
  void UpdateApstaInfo(const tS_APSTA_INFO_CNF& confirm);
  void SetVersioningInfo(const STAVersionInfoHandler& versioning);

  void SetNetwork(const NID& nid);
  bool GetNID(NID& out) const;
  int GetTemperature() const;
  uint8_t GetTrackerStatus() const;
  uint32_t GetTrackerExactPeriod() const;
  uint32_t GetTrackerMeasuredPeriod() const;
  int GetProdTestValue() const;
  void GetPHYRates(std::list<tS_VisibleStation>& out) const;
  void GetNewSta(std::list<tS_VisibleStation>& out) const;
  void ProdTestHasBeenChanged();
  ISTAUpdateStatusHandler* StatusHandler() const { return m_status.get(); }

  // Refresh steps, each run only when the station is in a state where it makes sense.
  void UpdateSTAVersioning();
  void UpdateNetworkStats(bool& linkDown);
  void UpdateNetworkInfo();
  void UpdateDebugStatus();
  void UpdateProdTest();
  void UpdateGetNewSta();

  // The GUI's record of this station (MII flag, alive and authenticated are false when not alive).
  tS_DiscoveredSTA MakeDiscoveredRecord(bool authenticated) const;

 private:
  // Alive and neither a TR-069 slave chip nor running mini or backup firmware.
  bool FullyQueryable() const;

  mutable std::mutex m_lock;  // node data, versioning and alive flag
  TSTovikNodeWrapper m_node;
  STAVersionInfoHandler m_versioning;
  std::unique_ptr<ISTAUpdateStatusHandler> m_status;
  bool m_alive = true;
};

class STAFactory {
 public:
  // Makes the status handler of a new station, bound to the transactions adapter.
  using StatusHandlerMaker = std::function<ISTAUpdateStatusHandler*(IMibToTransactionsManagerAdapter*)>;

  STAFactory(IMibToTransactionsManagerAdapter* transactions, StatusHandlerMaker maker);

  Sta* MakeNewSta(const TSTovikNodeWrapper& node) const;
  // Deletes the station and its status handler; null is ignored.
  void DestroySta(Sta* station) const;

 private:
  IMibToTransactionsManagerAdapter* m_transactions;
  StatusHandlerMaker m_maker;
};

}  // namespace engine_app
