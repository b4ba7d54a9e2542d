/*
 * Holds the widget-free rules behind the information pages. PhyRatesRows and VisibleNodesRows
 * filter visible-station records and turn each kept one into a row of name, MAC and a third text.
 * On K7 lines PhyRatesRows first passes each listed station to VyraTXPhyRatesHandler::Update and
 * then asks Lookup, so a cached record's first rate can replace the station's second rate as the
 * transmit figure. The cache is keyed by the authenticated adapter's MAC text, and the versioning
 * helpers unpack bit fields of the firmware words.
 */
#include "InfoPageRules.h"

#include <cstdio>

namespace {
// A station with this source never appears in the speed grid and always appears in the
// visible-nodes grid, whatever Listed says of it.
constexpr int kSourceNewStation = 1;

// A station counts only when it is alive and both rates are nonzero; a zero on either side drops
// it.
bool Listed(const engine_app::StaInfo::tS_VisibleStation& s) {
  return s.alive && s.first.rate != 0 && s.second.rate != 0;
}
}  // namespace

void VyraTXPhyRatesHandler::Update(const std::string& authMac, const engine_app::StaInfo::tS_VisibleStation& station) {
  auto entry = m_cache.find(authMac);
  if (entry == m_cache.end()) {
    // A new adapter entry is seeded with this station; Lookup can only succeed for stations that
    // entered an entry here.
    m_cache.emplace(authMac, std::vector<engine_app::StaInfo::tS_VisibleStation>{station});
    return;
  }
  for (engine_app::StaInfo::tS_VisibleStation& cached : entry->second)
    if (cached.mac == station.mac) {
      // Stations match by MAC text, and only first.rate is refreshed; the rest of the cached
      // record keeps what it held when it was stored.
      cached.first.rate = station.first.rate;
      return;
    }
}

bool VyraTXPhyRatesHandler::Lookup(const std::string& authMac, const std::string& stationMac, double& rate) const {
  const auto entry = m_cache.find(authMac);
  if (entry == m_cache.end()) return false;
  for (const engine_app::StaInfo::tS_VisibleStation& cached : entry->second)
    if (cached.mac == stationMac) {
      rate = cached.first.rate;
      return true;
    }
  return false;
}

namespace info_pages {

bool IsVyraLine(engine_app::tE_ChipLine line) {
  return line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216;
}

std::string LinkTypeText(int source) {
  switch (source) {
    case 0: return "Mesh on the same network";
    case 1: return "Direct on a different network";
    default: return "Direct on the same network";
  }
}

std::string LinkQualityText(double tx, double rx) {
  char text[96];
  // Rates are in tenths of a percent: tx 955 and rx 1000 give "95.5 % / 100.0 %"; snprintf
  // truncates at the 96-byte buffer.
  std::snprintf(text, sizeof text, "%.1f %% / %.1f %%", tx / 10, rx / 10);
  return text;
}

std::vector<tS_InfoPageRow> PhyRatesRows(const std::vector<engine_app::StaInfo::tS_VisibleStation>& stations,
                                         engine_app::tE_ChipLine line, const std::string* authMac,
                                         VyraTXPhyRatesHandler& cache) {
  std::vector<tS_InfoPageRow> rows;
  // The cache is used only on a K7 line and only when the adapter's MAC was read.
  const bool vyra = IsVyraLine(line) && authMac;
  for (const engine_app::StaInfo::tS_VisibleStation& s : stations) {
    if (s.source == kSourceNewStation || !Listed(s)) continue;
    // Update runs before Lookup, so a station that has just seeded a new entry is found at once
    // and its transmit figure becomes its own first rate.
    if (vyra) cache.Update(*authMac, s);
    double tx = s.second.rate;
    double cached = 0;
    if (vyra && cache.Lookup(*authMac, s.mac, cached)) tx = cached;
    rows.push_back({s.hfid, s.mac, LinkQualityText(tx, s.first.rate)});
  }
  return rows;
}

std::vector<tS_InfoPageRow> VisibleNodesRows(const std::vector<engine_app::StaInfo::tS_VisibleStation>& stations) {
  std::vector<tS_InfoPageRow> rows;
  for (const engine_app::StaInfo::tS_VisibleStation& s : stations)
    if (s.source == kSourceNewStation || Listed(s)) rows.push_back({s.hfid, s.mac, LinkTypeText(s.source)});
  return rows;
}

// Keeps the low 20 bits: a word 0x0A312345 gives revision 0x12345 (74565), and FirmwareLine takes
// bits 20-27 as branch 0xA3 (163).
uint32_t FirmwareRevision(const engine_app::StaInfo::tS_VersioningInfo& info) { return info.word[2] & 0xFFFFF; }

std::string FirmwareLine(const engine_app::StaInfo::tS_VersioningInfo& info) {
  const unsigned revision = FirmwareRevision(info);
  const unsigned branch = (info.word[2] >> 20) & 0xFF;
  char text[128];
  // A nonzero kind word adds a dotted version from bytes 2, 1 and 0 of option_word0: 0x00030201
  // shows as 3.2.1.
  if (info.firmware_kind_word != 0) {
    const uint32_t v = info.option_word0;
    std::snprintf(text, sizeof text, "Firmware Version: %u.%u.%u (SVN Rev: %u branch: %u)", (v >> 16) & 0xFF,
                  (v >> 8) & 0xFF, v & 0xFF, revision, branch);
  } else {
    std::snprintf(text, sizeof text, "Firmware Version: %u (branch: %u)", revision, branch);
  }
  return text;
}

const char* ChipModelName(uint32_t code) {
  static const char* const kNames[] = {"UNDER_DEV_CHIP", "TVKM5", "TVKM3",  "HVTK3",  "HVTK2",  "HVTK1",  "HVTK3S",
                                       "HVTK4",          "HVTK7A", "HVTK7B", "HVTK7C", "HVTK7F", "HVTK7D", "HVTK7E"};
  // The table has 14 names for codes 0 to 13; code 13 gives "HVTK7E" and 14 or more gives "".
  return code < sizeof kNames / sizeof kNames[0] ? kNames[code] : "";
}

}  // namespace info_pages
