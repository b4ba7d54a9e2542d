// ISTAUpdateStatusHandler: the part of a station that the station database's refresh keeps up to date
// (network, PHY rates, new stations, temperature, tracker, production-test value), and the update
// operations the refresh runs on it. The station owns its handler; the station database provides the
// implementation. The values are guarded by the handler's own lock, since the GUI, the refresh thread
// and the discovery threads read them.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>

#include "core/NID.h"
#include "core/StationRecords.h"

namespace engine_app {

class STAVersionInfoHandler;
class Sta;

class ISTAUpdateStatusHandler {
 public:
  virtual ~ISTAUpdateStatusHandler() = default;
  // The station that owns this handler (set by the station when it takes the handler): the update
  // operations ask the transactions manager about this station and no other.
  void SetOwner(Sta* station) { m_owner = station; }
  Sta* Owner() const { return m_owner.load(); }

  virtual void UpdateNetworkStats(bool& linkDown) = 0;
  virtual void UpdateNetworkInfo() = 0;
  virtual void UpdateDebugStatus() = 0;
  virtual void UpdateProdTest() = 0;
  virtual void UpdateSTAVersioning(STAVersionInfoHandler* versioning) = 0;
  virtual void UpdateGetNewSta() = 0;

  void SetNetwork(const NID& nid);
  void ClearNetwork();  // no network, PHY-rate list emptied
  bool GetNID(NID& out) const;
  int GetTemperature() const;
  uint8_t GetTrackerStatus() const;
  uint32_t GetTrackerExactPeriod() const;
  uint32_t GetTrackerMeasuredPeriod() const;
  int GetProdTestValue() const;
  void GetPHYRates(std::list<tS_VisibleStation>& out) const;
  void GetNewSta(std::list<tS_VisibleStation>& out) const;
  // The production-test value was written: it is read again at the next refresh.
  void ProdTestHasBeenChanged();
  // The station went silent: its production-test value is read again when it comes back.
  void ForgetProdTest();

 protected:
  void SetPHYRates(std::list<tS_VisibleStation> rates);
  void SetNewSta(std::list<tS_VisibleStation> stations);
  void SetTemperature(int degrees);
  void SetTracker(uint8_t status, uint32_t exactPeriod, uint32_t measuredPeriod);
  void SetProdTestValue(int value);  // also clears the changed mark
  bool ProdTestNeedsRead() const;    // unknown, or marked changed

  mutable std::mutex m_lock;

 private:
  std::atomic<Sta*> m_owner{nullptr};
  std::list<tS_VisibleStation> m_phyRates;
  std::list<tS_VisibleStation> m_newStations;
  NID m_nid;
  bool m_hasNetwork = false;
  int m_temperature = -128;  // unknown
  int m_prodTest = -1;       // not read
  bool m_prodTestChanged = false;
  uint8_t m_trackerStatus = 0;
  uint32_t m_trackerExactPeriod = 0;
  uint32_t m_trackerMeasuredPeriod = 0;
};

}  // namespace engine_app
