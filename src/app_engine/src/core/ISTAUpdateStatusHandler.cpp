// ISTAUpdateStatusHandler: the guarded status values of one station.
#include "core/ISTAUpdateStatusHandler.h"

#include <utility>

namespace engine_app {

// GetNID reports a network only after this call has set the flag.
void ISTAUpdateStatusHandler::SetNetwork(const NID& nid) {
  std::lock_guard<std::mutex> g(m_lock);
  m_nid = nid;
  m_hasNetwork = true;
}

void ISTAUpdateStatusHandler::ClearNetwork() {
  std::lock_guard<std::mutex> g(m_lock);
  m_nid = NID();
  m_hasNetwork = false;
  // Clearing the network also empties the PHY-rate list; the new-station list is kept.
  m_phyRates.clear();
}

// Without a network it returns false and leaves `out` as it was.
bool ISTAUpdateStatusHandler::GetNID(NID& out) const {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_hasNetwork) return false;
  out = m_nid;
  return true;
}

int ISTAUpdateStatusHandler::GetTemperature() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_temperature;
}

uint8_t ISTAUpdateStatusHandler::GetTrackerStatus() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_trackerStatus;
}

uint32_t ISTAUpdateStatusHandler::GetTrackerExactPeriod() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_trackerExactPeriod;
}

uint32_t ISTAUpdateStatusHandler::GetTrackerMeasuredPeriod() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_trackerMeasuredPeriod;
}

int ISTAUpdateStatusHandler::GetProdTestValue() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_prodTest;
}

// The list is copied under the lock, so the caller can walk its copy without holding it.
void ISTAUpdateStatusHandler::GetPHYRates(std::list<tS_VisibleStation>& out) const {
  std::lock_guard<std::mutex> g(m_lock);
  out = m_phyRates;
}

void ISTAUpdateStatusHandler::GetNewSta(std::list<tS_VisibleStation>& out) const {
  std::lock_guard<std::mutex> g(m_lock);
  out = m_newStations;
}

// Only the mark is set; the old value stays readable, and ProdTestNeedsRead stays true until
// SetProdTestValue.
void ISTAUpdateStatusHandler::ProdTestHasBeenChanged() {
  std::lock_guard<std::mutex> g(m_lock);
  m_prodTestChanged = true;
}

// -1 means not read, so ProdTestNeedsRead turns true again.
void ISTAUpdateStatusHandler::ForgetProdTest() {
  std::lock_guard<std::mutex> g(m_lock);
  m_prodTest = -1;
}

// The list comes in by value and is moved in, so the caller's copy is made before the lock is
// taken.
void ISTAUpdateStatusHandler::SetPHYRates(std::list<tS_VisibleStation> rates) {
  std::lock_guard<std::mutex> g(m_lock);
  m_phyRates = std::move(rates);
}

void ISTAUpdateStatusHandler::SetNewSta(std::list<tS_VisibleStation> stations) {
  std::lock_guard<std::mutex> g(m_lock);
  m_newStations = std::move(stations);
}

void ISTAUpdateStatusHandler::SetTemperature(int degrees) {
  std::lock_guard<std::mutex> g(m_lock);
  m_temperature = degrees;
}

// All three tracker values change in one hold of the lock.
void ISTAUpdateStatusHandler::SetTracker(uint8_t status, uint32_t exactPeriod, uint32_t measuredPeriod) {
  std::lock_guard<std::mutex> g(m_lock);
  m_trackerStatus = status;
  m_trackerExactPeriod = exactPeriod;
  m_trackerMeasuredPeriod = measuredPeriod;
}

// Storing a value clears the changed mark: a read done after a write satisfies that write.
void ISTAUpdateStatusHandler::SetProdTestValue(int value) {
  std::lock_guard<std::mutex> g(m_lock);
  m_prodTest = value;
  m_prodTestChanged = false;
}

// After ForgetProdTest this gives true; after SetProdTestValue(5) it gives false until
// ProdTestHasBeenChanged.
bool ISTAUpdateStatusHandler::ProdTestNeedsRead() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_prodTest == -1 || m_prodTestChanged;
}

}  // namespace engine_app
