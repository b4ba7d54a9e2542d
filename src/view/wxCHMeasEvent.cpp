// wxCHMeasEvent: the measurement event and its event type.
#include "wxCHMeasEvent.h"

wxDEFINE_EVENT(wxEVT_CH_MEAS_RECV_ACTION, wxCHMeasEvent);

// Allow makes the notify event allowed from the start, so IsAllowed stays true unless a handler
// vetoes it.
wxCHMeasEvent::wxCHMeasEvent(wxEventType type, int id) : wxNotifyEvent(type, id) { Allow(); }

// The record is copied along with the base event. Clone builds on this copy constructor.
wxCHMeasEvent::wxCHMeasEvent(const wxCHMeasEvent& other) : wxNotifyEvent(other), m_meas(other.m_meas) {}

void wxCHMeasEvent::SetMeas(const chmon::tS_MeasData& meas) { m_meas = meas; }

void wxCHMeasEvent::GetMeas(chmon::tS_MeasData& meas) const { meas = m_meas; }

wxEvent* wxCHMeasEvent::Clone() const { return new wxCHMeasEvent(*this); }

// Reads from the logger singleton; this event's record plays no part.
void wxCHMeasEvent::GetLoggedEvents(std::vector<Logger::tS_Event>& events) {
  Logger::GetInstance()->GetLoggedEvents(events);
}
