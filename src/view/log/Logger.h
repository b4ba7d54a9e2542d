// Logger: the in-memory event log of the engine's network and station events, kept for the whole run
// in arrival order. Engine threads append to it at the same time; every event is kept.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include <wx/string.h>

#include "core/StationRecords.h"
#include "meas_data.h"

class IEngineWrapper;

class Logger {
 public:
  // One event: the date, the time and the event text.
  struct tS_Event {
    wxString date;
    wxString time;
    wxString event;
  };

  // Creates the log on first use, with an engine bridge of its own that names the networks.
  static Logger* GetInstance();
  virtual ~Logger() = default;

  // "Network 'QuartzFern' discovered" for the default NID, "Network 'Private' discovered" otherwise.
  void OnNetworkDiscovered(const engine_app::tS_DiscoveredNetwork& network);
  // "New adaptor '<mac>' discovered".
  void OnStationConnected(const engine_app::tS_DiscoveredSTA& station);
  // "Adapter '<mac>' disconnected".
  void OnStationDisconnected(const engine_app::tS_DiscoveredSTA& station);
  // "Adapter '<mac>' does not respond" (the engine never reports a link down).
  void OnLinkDown(wxString mac);
  // Measurements are not logged.
  void OnChannelMeasureRecv(const chmon::tS_MeasData&) {}

  // Replaces the vector's content with a copy of the log.
  void GetLoggedEvents(std::vector<tS_Event>& events);
  // The events from `first` on (none when first is past the end).
  void GetLoggedEventsFrom(size_t first, std::vector<tS_Event>& events);
  size_t GetEventCount();

  // Another bridge to name the networks (tests); null: every network is "Private".
  void SetEngineWrapper(IEngineWrapper* bridge);

 protected:
  explicit Logger(IEngineWrapper* bridge) : m_bridge(bridge) {}

 private:
  // Stamps the text with the current local date and time and appends it.
  void Append(const wxString& text);

  std::mutex m_lock;  // the list and the bridge; every append and copy holds it
  std::vector<tS_Event> m_events;
  IEngineWrapper* m_bridge;  // not owned
};
