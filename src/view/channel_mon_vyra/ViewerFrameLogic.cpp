// Record acceptance, axis widening, stored values and menu texts of the measurement viewers.
#include "ViewerFrameLogic.h"

#include <algorithm>
#include <stdexcept>

#include "LiveMeasQueue.h"
#include "MeasRecordWriter.h"
#include "ViewerFileRules.h"
#include "utils/wxAppErrorHandler.h"

namespace {

// Records of these kinds name no remote adapter (MC is empty or a placeholder).
bool NeedsNoRemoteMatch(chmon::ChannelMeasureType type) {
  // Only the six kinds listed skip the remote check; every other type, including the SNR and
  // precoding families, must match remoteMac.
  switch (type) {
    case chmon::FFT_MEASURE:
    case chmon::DATA_HISTO_MEASURE:
    case chmon::DATA_CURVE_MEASURE:
    case chmon::DATA_LOG_MEASURE:
    case chmon::SNIFFER_MEASURE:
    case chmon::AMAP_MEASURE:
      return true;
    default:
      return false;
  }
}

// The match is one-way: an SNR viewer takes filtered, variance and alternate SNR records, but an
// SNR_FILT viewer takes only SNR_FILT. The same holds for the precoding pair.
bool TypeMatches(chmon::ChannelMeasureType frame, chmon::ChannelMeasureType record) {
  if (frame == chmon::SNR_MEASURE)
    return record == chmon::SNR_MEASURE || record == chmon::SNR_FILT_MEASURE ||
           record == chmon::SNR_VARIANCE_MEASURE || record == chmon::SNR_ALTER_MEASURE;
  if (frame == chmon::PRCD_MEASURE) return record == chmon::PRCD_MEASURE || record == chmon::PRCD_FILT_MEASURE;
  return record == frame;
}

}  // namespace

ViewerFrameLogic::ViewerFrameLogic(const MeasHandlerVyra::tS_MeasVyraRegistered& registration,
                                   const std::string& target, bool isOffline)
    : targetMac(target),
      measType(registration.type),
      remoteMac(registration.remoteMac),
      addPath2(registration.addPath2),
      offline(isOffline) {}

// The checks run in order: hold, then type, then the remote exemption. The exemption looks at the
// record's type, not the viewer's.
bool ViewerFrameLogic::acceptMeas(const chmon::tS_MeasData& meas) const {
  if (hold) return false;
  if (!TypeMatches(measType, meas.type)) return false;
  if (NeedsNoRemoteMatch(meas.type)) return true;
  // Exact text comparison: same length, same characters, letter case included.
  return wxString::FromUTF8(meas.MC.c_str()) == remoteMac;
}

// Checks only the type. Hold and the MC text are ignored, so a loaded record from any remote
// adapter passes as long as its type fits.
std::string ViewerFrameLogic::LoadRefusal(const chmon::tS_MeasData& meas) const {
  if (TypeMatches(measType, meas.type)) return std::string();
  return "The file holds a " + chmon::ChannelMeasureTypeName(meas.type) + " record; this viewer shows " +
         chmon::ChannelMeasureTypeName(measType) + " records.";
}

// Multiplies in unsigned long long so points x 75 cannot overflow. Example: 3072 points with extra
// 2 give m = 75 + 2 = 77; against maxXMHz 30 that widens the axis to 82, and a second call with
// the same size returns false because 77 <= 82.
bool ViewerFrameLogic::WidenMaxX(size_t points, unsigned extra, const char* kind) {
  const unsigned long long m = static_cast<unsigned long long>(points) * 75 / 3072 + extra;
  if (m <= maxXMHz) return false;
  wxAppErrorHandler::GetInstance()->message("Found %s meas vector size = %d, max X value (MHz) =%d\n", kind,
                                             static_cast<int>(std::min<size_t>(points, 0x7FFFFFFF)),
                                             static_cast<int>(std::min<unsigned long long>(m, 0x7FFFFFFF)));
  // The axis ends 5 above m, so later records up to that width do not widen it again. The result
  // is capped at 65535 to fit in uint16_t.
  maxXMHz = static_cast<uint16_t>(std::min<unsigned long long>(m + 5, 0xFFFF));
  return true;
}

// Replacing empties both lists, reserves space and copies each point.
void ViewerFrameLogic::StoreMeas(std::vector<double>& x, std::vector<double>& y,
                                 const std::vector<chmon::tS_MeasSingleValue>& points, bool replace) {
  if (replace) {
    x.clear();
    y.clear();
    x.reserve(points.size());
    y.reserve(points.size());
    for (const chmon::tS_MeasSingleValue& p : points) {
      x.push_back(p.x);
      y.push_back(p.y);
    }
    return;
  }
  // Leaves x untouched, and y entries past points.size() keep their old values. Through at(), a y
  // shorter than points throws once the earlier positions are already written.
  for (size_t i = 0; i < points.size(); ++i) y.at(i) = points[i].y;
}

wxString ViewerFrameLogic::PlotTitle(const wxString& name) const {
  return name + " - " + remoteMac + " to " + wxString::FromUTF8(targetMac.c_str());
}

// The items common to both viewers come first, then the offline pair or the live hold item, then a
// separator (id -1) and Exit.
std::vector<ViewerMenuItem> ViewerFrameLogic::FileMenuItems(bool isOffline) {
  std::vector<ViewerMenuItem> items = {
      {ID_VIEWER_SAVE_AS, "&Save as...\tCtrl-S", "Save measure data to a file..."},
      {ID_VIEWER_SCREENSHOT_LOCATION, "&Screenshot Location...\tCtrl-D",
       "Select Location where will be stored next Screenshots"},
      {ID_VIEWER_TAKE_SCREENSHOT, "&Take Screenshot\tCtrl-T", "Take Screenshot from current plot"},
  };
  if (isOffline) {
    items.push_back({ID_VIEWER_LOAD_FILE, "&Load file...\tCtrl-L", "Load a Measurement File"});
    items.push_back({ID_VIEWER_STOP_PLAYBACK, "&Stop Playback\tCtrl-P",
                     "Stop the measurement sequence file currently played back"});
  } else {
    items.push_back({ID_VIEWER_HOLD, "&Hold/Release\tCtrl-H", "Hold last measurement on screen"});
  }
  items.push_back({ViewerMenuItem::kMenuSeparator, "", ""});
  items.push_back({ID_VIEWER_EXIT, "E&xit\tAlt-X", "Quit this program"});
  return items;
}

// Each count is appended only when it is nonzero, the not-taken count before the not-recorded one.
std::string ViewerFrameLogic::LiveStatusText() const {
  std::string text = hold ? vyra_view::kStatusOnHold : vyra_view::kStatusListening;
  if (recordsNotTaken) text += " - " + live_meas::NotTakenText(recordsNotTaken);
  if (recordsNotRecorded) text += " - " + live_meas::NotRecordedText(recordsNotRecorded);
  return text;
}

// The bound check keeps the shift below the mask's width. For example, interval 3 with mask 0x08
// is shown, while interval 9 always counts as hidden.
bool IntervalFilterLogic::IntervalShown(uint32_t interval) const {
  return interval < 8 && (intervalMask >> interval) & 1u;
}

std::vector<ViewerMenuItem> IntervalFilterLogic::PlotMenuItems(chmon::ChannelMeasureType measType) const {
  std::vector<ViewerMenuItem> items;
  items.push_back({ID_VIEWER_RESET_MIN_MAX, "&Reset Min Max\tCtrl-R", "Reset Min and Max curves"});
  if (showOnlyLast)
    items.push_back({ID_VIEWER_SHOW_ONLY_LAST, "&Show all\tCtrl-U", "Show all curves"});
  else
    items.push_back(
        {ID_VIEWER_SHOW_ONLY_LAST, "&Show only last meas\tCtrl-M", "Hide all curves other than last curve received"});
  // FFT viewers get only the reset and last-or-all items.
  if (measType == chmon::FFT_MEASURE) return items;
  for (int i = 0; i < 8; ++i) {
    // The item of a shown interval offers to reject it.
    const char* verb = IntervalShown(static_cast<uint32_t>(i)) ? "Reject" : "Accept";
    items.push_back({ID_VIEWER_INTERVAL_0 + i, wxString::Format("&%s Interval %d\tCtrl-%d", verb, i, i),
                     wxString::Format("%s measurements from Interval %d", verb, i)});
  }
  return items;
}

// Example: id 31 flips bit 2, turning mask 0xFF into 0xFB. The rebuild then relabels interval 2 as
// "Accept".
IntervalFilterLogic::PlotMenuAction IntervalFilterLogic::OnPlotMenuId(int id) {
  if (id >= ID_VIEWER_INTERVAL_0 && id <= ID_VIEWER_INTERVAL_7) {
    intervalMask = static_cast<uint8_t>(intervalMask ^ (1u << (id - ID_VIEWER_INTERVAL_0)));
    return kPlotMenuRebuild;
  }
  if (id == ID_VIEWER_RESET_MIN_MAX) return kPlotMenuResetMinMax;
  if (id == ID_VIEWER_SHOW_ONLY_LAST) {
    showOnlyLast = !showOnlyLast;
    return kPlotMenuRebuild;
  }
  return kPlotMenuNone;
}
