// Sta: one station of the station database, and its factory.
#include "core/Sta.h"

#include <utility>

namespace engine_app {

// The status handler may be null: every method that forwards to it checks first and returns a
// default. SetOwner gives the handler a pointer back to this station.
Sta::Sta(const TSTovikNodeWrapper& node, ISTAUpdateStatusHandler* statusHandler)
    : m_node(node), m_status(statusHandler) {
  if (m_status) m_status->SetOwner(this);
}

Sta::~Sta() = default;

// Any update marks the station alive again, so a station that reappears after a disconnect is
// revived.
void Sta::Update(const TSTovikNodeWrapper& node) {
  std::lock_guard<std::mutex> g(m_lock);
  m_node = node;
  m_alive = true;
}

void Sta::PLCStationHasBeenDisconnected() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_alive = false;
  }
  // The handler is called after the lock is released, so it can use the station's locked getters
  // without blocking on m_lock.
  if (m_status) m_status->ForgetProdTest();
}

TSTovikNodeWrapper Sta::GetNode() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_node;
}

MacAddr Sta::GetMAC() const {
  std::lock_guard<std::mutex> g(m_lock);
  return MacAddr(m_node.MACBytes());
}

MacAddr Sta::GetPcapInterfaceMACaddr() const {
  std::lock_guard<std::mutex> g(m_lock);
  return MacAddr(m_node.GetPcapMACAddress());
}

uint8_t Sta::GetDiscoveredInterface() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_node.GetIntf();
}

tE_L2ConfigProtocolVersion Sta::GetMMV() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_node.GetMMV();
}

bool Sta::GetAliveStatus() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_alive;
}

// Writes and returns the same value.
bool Sta::nodeIsNotAlive(bool& notAlive) const {
  notAlive = !GetAliveStatus();
  return notAlive;
}

// Returns false and leaves out untouched when the HFID is empty.
bool Sta::GetUserHFID(std::string& out) const {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_node.GetHFID().empty()) return false;
  out = m_node.GetHFID();
  return true;
}

STAVersionInfoHandler Sta::GetVersioningInfo() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_versioning;
}

// The confirm is decoded outside the lock; only the finished handler is copied in under it.
void Sta::UpdateApstaInfo(const tS_APSTA_INFO_CNF& confirm) {
  STAVersionInfoHandler v;
  v.SetVersioningInfo(confirm);
  SetVersioningInfo(v);
}

void Sta::SetVersioningInfo(const STAVersionInfoHandler& versioning) {
  std::lock_guard<std::mutex> g(m_lock);
  m_versioning = versioning;
}

void Sta::SetNetwork(const NID& nid) {
  if (m_status) m_status->SetNetwork(nid);
}
bool Sta::GetNID(NID& out) const { return m_status && m_status->GetNID(out); }
// Defaults without a status handler are -128 for temperature, 0 for the tracker values and -1 for
// the production-test value.
int Sta::GetTemperature() const { return m_status ? m_status->GetTemperature() : -128; }
uint8_t Sta::GetTrackerStatus() const { return m_status ? m_status->GetTrackerStatus() : 0; }
uint32_t Sta::GetTrackerExactPeriod() const { return m_status ? m_status->GetTrackerExactPeriod() : 0; }
uint32_t Sta::GetTrackerMeasuredPeriod() const { return m_status ? m_status->GetTrackerMeasuredPeriod() : 0; }
int Sta::GetProdTestValue() const { return m_status ? m_status->GetProdTestValue() : -1; }
void Sta::GetPHYRates(std::list<tS_VisibleStation>& out) const {
  if (m_status) m_status->GetPHYRates(out);
}
void Sta::GetNewSta(std::list<tS_VisibleStation>& out) const {
  if (m_status) m_status->GetNewSta(out);
}
void Sta::ProdTestHasBeenChanged() {
  if (m_status) m_status->ProdTestHasBeenChanged();
}

// Takes m_lock itself, so callers must not hold it.
bool Sta::FullyQueryable() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_alive && !m_versioning.nodeIsHVTK4OrMiniFWLoaded();
}

void Sta::UpdateSTAVersioning() {
  if (!m_status || !GetAliveStatus()) return;
  // The query runs without the station's lock; the result replaces the versioning handler whole.
  STAVersionInfoHandler v = GetVersioningInfo();
  // A SetVersioningInfo that lands while this query runs is replaced by the result stored next.
  m_status->UpdateSTAVersioning(&v);
  SetVersioningInfo(v);
}

void Sta::UpdateNetworkStats(bool& linkDown) {
  // linkDown starts from the alive flag; the handler may change it only for a fully queryable
  // station.
  linkDown = !GetAliveStatus();
  if (m_status && FullyQueryable()) m_status->UpdateNetworkStats(linkDown);
}

void Sta::UpdateNetworkInfo() {
  if (m_status && FullyQueryable()) m_status->UpdateNetworkInfo();
}

void Sta::UpdateDebugStatus() {
  if (m_status && FullyQueryable()) m_status->UpdateDebugStatus();
}

void Sta::UpdateProdTest() {
  if (!m_status || !FullyQueryable()) return;
  const uint32_t line = GetVersioningInfo().GetChipInfo().chip_line;
  // Only K7 chip lines get the production-test query.
  if (line == CHIP_LINE_K7 || line == CHIP_LINE_K7_1216) m_status->UpdateProdTest();
}

void Sta::UpdateGetNewSta() {
  if (m_status && FullyQueryable()) m_status->UpdateGetNewSta();
}

tS_DiscoveredSTA Sta::MakeDiscoveredRecord(bool authenticated) const {
  tS_DiscoveredSTA r;
  TSTovikNodeWrapper node;
  STAVersionInfoHandler v;
  bool alive;
  {
    // One snapshot under the lock keeps node, versioning and alive flag consistent. GetNID,
    // GetProdTestValue and GetTemperature below go to the status handler without that lock.
    std::lock_guard<std::mutex> g(m_lock);
    node = m_node;
    v = m_versioning;
    alive = m_alive;
  }
  node.GetMACAddress(r.mac);
  r.hfid = node.GetHFID();
  r.discovery_if = static_cast<tE_DiscoveryIF>(node.GetIntf());
  r.alive = alive;
  r.mii = alive && IsMIIInterface(node.GetIntf());
  r.authenticated = alive && authenticated;
  NID nid;
  // A network is reported when the chip type code is 6, 7 or 14, or when the status handler holds
  // an NID.
  r.has_network = v.ChipImpliesNetwork() || GetNID(nid);
  r.firmware_type = v.GetFirmwareType();
  r.mmv = node.GetMMV();
  // Keeps the low byte only, so the default -1 becomes 0xFF.
  r.prod_test = static_cast<tE_ProdTest>(GetProdTestValue() & 0xFF);
  r.temperature = GetTemperature();
  r.chip_info = v.GetChipInfo();
  return r;
}

STAFactory::STAFactory(IMibToTransactionsManagerAdapter* transactions, StatusHandlerMaker maker)
    : m_transactions(transactions), m_maker(std::move(maker)) {}

Sta* STAFactory::MakeNewSta(const TSTovikNodeWrapper& node) const {
  // Without a maker the station has no status handler and its forwarding methods return their
  // defaults.
  ISTAUpdateStatusHandler* status = m_maker ? m_maker(m_transactions) : nullptr;
  return new Sta(node, status);
}

// The station's unique_ptr destroys its status handler along with it.
void STAFactory::DestroySta(Sta* station) const { delete station; }

}  // namespace engine_app
