// The rig of the K7 end-to-end viewer tests: the simulated channel monitor on a segment's wire, answering
// requests to the measuring adapter and failing the test when one reaches any other station, and a kept
// picture of a viewer among the test artefacts, taken from the viewer once it painted.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "gui_wait.h"
#include "painted_window.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_channel_monitor.h"
#include "support/simadapter/sim_wire_monitor.h"

namespace vyratest {

// Makes `chmon` (its kinds added by `addKinds`) and `wire`, which hands the segment adapter's channel-
// monitor requests to it and refuses any that reaches a station other than `target`.
inline void InstallTargetChannelMonitor(enginetest::Segment& segment, const simadapter::Mac& target,
                                        const std::function<void(simadapter::SimChannelMonitor&)>& addKinds,
                                        std::unique_ptr<simadapter::SimChannelMonitor>& chmon,
                                        std::unique_ptr<simadapter::SimWireMonitor>& wire) {
  chmon = std::make_unique<simadapter::SimChannelMonitor>(
      [seg = &segment](const simadapter::Bytes& frame) { return seg->extra->Send(frame); });
  addKinds(*chmon);
  wire = std::make_unique<simadapter::SimWireMonitor>(1);
  wire->SetCheck([target](const simadapter::Station& st, const simadapter::Request&) -> std::string {
    return st.mac == target ? "" : "a channel-monitor request reached " + simadapter::MacText(st.mac);
  });
  wire->Install(*segment.sim, simadapter::SimChannelMonitor::kChMonReq, chmon->MakeHandler());
}

// Keeps the picture of a viewer as "<name>.png" among the test artefacts, copied from the viewer itself
// once it shows `shows` (a colour it draws), never blank (KeepPaintedPicture).
inline void KeepShot(wxFrame* frame, const std::string& name, const std::function<int(const wxImage&)>& shows) {
  KeepPaintedPicture(frame, name, shows);
}

}  // namespace vyratest
