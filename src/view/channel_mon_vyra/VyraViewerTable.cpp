// Type-to-viewer table of the Vyra measurement viewers.
#include "VyraViewerTable.h"

#include <map>

#include <wx/toplevel.h>

#include "wxPlotCtrlFrameAMAP.h"
#include "wxPlotCtrlFrameBL.h"
#include "wxPlotCtrlFrameBase.h"
#include "wxPlotCtrlFramePRCD.h"
#include "wxPlotCtrlFrameSNR.h"
#include "wxPlotCtrlFrameCFR.h"
#include "wxPlotCtrlFrameFFT.h"
#include "wxPlotCtrlFrameData.h"
#include "wxPlotCtrlFrameSniffer.h"
#include "wxChartCtrlFrameBLER.h"
#include "wxChartCtrlFrameFLR.h"
#include "ChannelOverview.h"

namespace {

// A viewer frame class constructed the way every viewer is.
template <class Viewer>
wxPlotCtrlFrameBase* Make(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                          bool offline) {
  // The registration arrives by value, as VyraViewerMaker declares it. Each viewer class therefore
  // needs a constructor taking the registration, the target MAC text and the offline flag in that
  // order.
  return new Viewer(registration, targetMac, offline);
}

// The overview frame takes a parent and an identifier first: its makers pass none and -1.
wxPlotCtrlFrameBase* MakeOverview(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                                  bool offline) {
  // The frame's parent is none, so the overview is a top-level window like the other viewers.
  return new ChannelOverview(nullptr, -1, registration, targetMac, offline);
}

// The viewer of each type; a type without an entry has none. One entry per line:
//   {chmon::SNR_MEASURE, &Make<wxPlotCtrlFrameSNR>},
const std::map<chmon::ChannelMeasureType, VyraViewerMaker>& OwnMakers() {
  // Built on first use as a function-local static. Several types share one frame class: both CFR
  // types, both BL directions, and PRCD together with the two PRECO_TM types.
  static const std::map<chmon::ChannelMeasureType, VyraViewerMaker> makers = {
      {chmon::SNR_MEASURE, &Make<wxPlotCtrlFrameSNR>},
      {chmon::CFR_MODULE_MEASURE, &Make<wxPlotCtrlFrameCFR>},
      {chmon::CFR_PHASE_MEASURE, &Make<wxPlotCtrlFrameCFR>},
      {chmon::FFT_MEASURE, &Make<wxPlotCtrlFrameFFT>},
      {chmon::PRCD_MEASURE, &Make<wxPlotCtrlFramePRCD>},
      {chmon::BL_RX_MEASURE, &Make<wxPlotCtrlFrameBL>},
      {chmon::BL_TX_MEASURE, &Make<wxPlotCtrlFrameBL>},
      {chmon::PRECO_TM_RX_MEASURE, &Make<wxPlotCtrlFramePRCD>},
      {chmon::PRECO_TM_TX_MEASURE, &Make<wxPlotCtrlFramePRCD>},
      {chmon::AMAP_MEASURE, &Make<wxPlotCtrlFrameAMAP>},
      {chmon::SNIFFER_MEASURE, &Make<wxPlotCtrlFrameSniffer>},
      {chmon::DATA_CURVE_MEASURE, &Make<wxPlotCtrlFrameData>},
      {chmon::DATA_HISTO_MEASURE, &Make<wxChartCtrlFrameData>},
      {chmon::DATA_LOG_MEASURE, &Make<wxLogCtrlFrameData>},
      {chmon::BLER_MEASURE, &Make<wxChartCtrlFrameBLER>},
      {chmon::FLR_STATS_MEASURE, &Make<wxChartCtrlFrameFLR>},
      {chmon::OVERVIEW_MEASURE, &MakeOverview},
  };
  return makers;
}

// Test entries live apart from the fixed table so that removing one brings the type's own maker
// back.
std::map<chmon::ChannelMeasureType, VyraViewerMaker>& TestMakers() {
  static std::map<chmon::ChannelMeasureType, VyraViewerMaker> makers;
  return makers;
}

// Test makers are searched first, so a test entry hides the type's own. The pointer refers into a
// map and is used at once by its callers.
const VyraViewerMaker* MakerOf(chmon::ChannelMeasureType type) {
  auto t = TestMakers().find(type);
  if (t != TestMakers().end()) return &t->second;
  auto o = OwnMakers().find(type);
  return o != OwnMakers().end() ? &o->second : nullptr;
}

}  // namespace

// Also true for a type that only a test maker covers.
bool HasVyraViewer(chmon::ChannelMeasureType type) { return MakerOf(type) != nullptr; }

wxPlotCtrlFrameBase* MakeVyraViewer(const MeasHandlerVyra::tS_MeasVyraRegistered& registration,
                                    const std::string& targetMac, bool offline) {
  const VyraViewerMaker* maker = MakerOf(registration.type);
  // Null both when the type has no maker and when the maker itself returns null.
  return maker ? (*maker)(registration, targetMac, offline) : nullptr;
}

// Calling this twice is harmless: frames already awaiting deletion are skipped.
void CloseOfflineViewers() {
  // A copy: a frame destroyed at once leaves the list.
  for (wxWindow* window : wxWindowList(wxTopLevelWindows)) {
    // The cast leaves out top-level windows that are not viewers, such as the main window and
    // dialogs, and live viewers are kept by the `offline` test.
    auto* viewer = dynamic_cast<wxPlotCtrlFrameBase*>(window);
    if (viewer && viewer->offline && !viewer->IsBeingDeleted()) viewer->Destroy();
  }
}

void SetVyraViewerMakerForTesting(chmon::ChannelMeasureType type, VyraViewerMaker maker) {
  // An empty std::function converts to false and removes the override; any other maker replaces an
  // earlier one for the same type.
  if (maker)
    TestMakers()[type] = std::move(maker);
  else
    TestMakers().erase(type);
}
