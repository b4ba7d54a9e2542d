// wxCHMeasEvent: carries one channel-monitor measurement record, by value, from an engine thread to
// the main frame on the GUI thread. Queuing clones it, so the GUI gets its own copy of every array.
#pragma once

#include <vector>

#include <wx/event.h>

#include "Logger.h"
#include "meas_data.h"

class wxCHMeasEvent : public wxNotifyEvent {
 public:
  explicit wxCHMeasEvent(wxEventType type = wxEVT_NULL, int id = 0);
  wxCHMeasEvent(const wxCHMeasEvent& other);
  ~wxCHMeasEvent() override = default;

  // Copies every field in, arrays included.
  void SetMeas(const chmon::tS_MeasData& meas);
  // Copies every field out.
  void GetMeas(chmon::tS_MeasData& meas) const;

  // A new event with the same event data and a deep copy of the record.
  wxEvent* Clone() const override;

  // The event log's content (unused by the program).
  void GetLoggedEvents(std::vector<Logger::tS_Event>& events);

 private:
  chmon::tS_MeasData m_meas;
};

// The type a live measurement is posted with; the main frame binds it.
wxDECLARE_EVENT(wxEVT_CH_MEAS_RECV_ACTION, wxCHMeasEvent);
