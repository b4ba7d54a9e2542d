// The rules of the adapter information pages, apart from their widgets: which visible stations the
// "Speed Rates" and "Visible Nodes" grids list and with what texts, the K7 family's cache of transmit
// rates, and the firmware line of the "Version" page.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/EngineTypes.h"
#include "interface/StaInfo.h"

// One grid row: adapter name, MAC text, and the third column (link quality or link type).
struct tS_InfoPageRow {
  std::string name;
  std::string mac;
  std::string third;
  bool operator==(const tS_InfoPageRow& o) const { return name == o.name && mac == o.mac && third == o.third; }
};

// Per authenticated adapter (by MAC text), the visible-station records whose receive rate stands in
// for a K7 station's transmit rate.
class VyraTXPhyRatesHandler {
 public:
  // No entry for the adapter yet: one is made holding this station alone. Otherwise a station already
  // in the entry takes the station's current receive rate; others are not added.
  void Update(const std::string& authMac, const engine_app::StaInfo::tS_VisibleStation& station);
  // The cached receive rate of the station under the adapter; false when there is none.
  bool Lookup(const std::string& authMac, const std::string& stationMac, double& rate) const;
  void Clear() { m_cache.clear(); }
  size_t Size() const { return m_cache.size(); }

 private:
  std::map<std::string, std::vector<engine_app::StaInfo::tS_VisibleStation>> m_cache;
};

namespace info_pages {

// K7 chip lines (2 and 3) take their transmit rates from the cache.
bool IsVyraLine(engine_app::tE_ChipLine line);
// "Mesh on the same network" (source 0), "Direct on a different network" (1), else "Direct on the
// same network".
std::string LinkTypeText(int source);
// "<tx/10> % / <rx/10> %" with one decimal each.
std::string LinkQualityText(double tx, double rx);
// Rows of the "Speed Rates" grid. `authMac` null: the adapter's MAC could not be read and the cache is
// neither used nor changed.
std::vector<tS_InfoPageRow> PhyRatesRows(const std::vector<engine_app::StaInfo::tS_VisibleStation>& stations,
                                         engine_app::tE_ChipLine line, const std::string* authMac,
                                         VyraTXPhyRatesHandler& cache);
// Rows of the "Visible Nodes" grid.
std::vector<tS_InfoPageRow> VisibleNodesRows(const std::vector<engine_app::StaInfo::tS_VisibleStation>& stations);
// "Firmware Version: ..." of a versioning record.
std::string FirmwareLine(const engine_app::StaInfo::tS_VersioningInfo& info);
// Bits 0-19 of the firmware word.
uint32_t FirmwareRevision(const engine_app::StaInfo::tS_VersioningInfo& info);
// Name of a chip type code, "" for an unknown one.
const char* ChipModelName(uint32_t code);

}  // namespace info_pages
