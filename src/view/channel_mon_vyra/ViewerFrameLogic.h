// ViewerFrameLogic: what every measurement viewer decides about a record without a window: whether the
// record is for it, the frequency axis it needs, the stored curve values, the texts of its menus and
// the interval filter of the per-carrier viewers. The viewer frames (wxPlotCtrlFrameBase) inherit it;
// tests and fuzz targets use it without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "MeasHandlerVyra.h"
#include "meas_data.h"

// One item of a viewer menu; id kMenuSeparator is a separator line.
struct ViewerMenuItem {
  static constexpr int kMenuSeparator = -1;
  int id = kMenuSeparator;
  wxString label;
  wxString help;
};

// Menu identifiers shared by every viewer frame. A viewer's own items take numbers none of these use
// (every menu event reaches the File, "&PlotCtrl" and custom handlers).
enum ViewerMenuId : int {
  ID_VIEWER_SAVE_AS = 10,
  ID_VIEWER_EXIT = 12,
  ID_VIEWER_SCREENSHOT_LOCATION = 26,
  ID_VIEWER_TAKE_SCREENSHOT = 27,
  ID_VIEWER_HOLD = 28,
  ID_VIEWER_INTERVAL_0 = 29,  // 29 + i: accept or reject interval i (i = 0 to 7)
  ID_VIEWER_INTERVAL_7 = 36,
  ID_VIEWER_LOAD_FILE = 37,
  ID_VIEWER_STOP_PLAYBACK = 38,
  ID_VIEWER_RESET_MIN_MAX = 39,
  ID_VIEWER_SHOW_ONLY_LAST = 40,
};

class ViewerFrameLogic {
 public:
  // The registration's type, remote MAC text and path-2 flag; `targetMac` is the adapter that
  // measures ("Viewer" for an offline viewer).
  ViewerFrameLogic(const MeasHandlerVyra::tS_MeasVyraRegistered& registration, const std::string& targetMac,
                   bool offline);
  virtual ~ViewerFrameLogic() = default;

  // Whether a record is for this viewer: its type is the viewer's (an SNR viewer also takes the
  // filtered, variance and alternate SNR records, a precoding viewer the filtered precoding records);
  // records of the kinds that name no remote adapter (FFT, data, sniffer, amplitude map) need no
  // remote match, every other one's MC text must equal remoteMac exactly; nothing while on hold.
  bool acceptMeas(const chmon::tS_MeasData& meas) const;
  // Why a record read with "Load file" is not for this viewer (another type of measurement); empty
  // when the viewer takes its type.
  std::string LoadRefusal(const chmon::tS_MeasData& meas) const;

  // Widens the frequency axis for a record of `points` carriers: m = points x 75 / 3072 + `extra`
  // (2 for the per-carrier viewers, 0 for FFT); when m exceeds maxXMHz it becomes m + 5 (at most
  // 65535). `kind` names the viewer in the trace text. True when the axis was widened.
  bool WidenMaxX(size_t points, unsigned extra, const char* kind);

  // With `replace` the lists become the points' x and y values; without it only y is overwritten,
  // position by position (std::out_of_range for a point past the end of y; the points before it are
  // stored).
  static void StoreMeas(std::vector<double>& x, std::vector<double>& y,
                        const std::vector<chmon::tS_MeasSingleValue>& points, bool replace);

  // name + " - " + remoteMac + " to " + targetMac.
  wxString PlotTitle(const wxString& name) const;

  // The File menu of a live or an offline viewer, in order.
  static std::vector<ViewerMenuItem> FileMenuItems(bool offline);

  // A live viewer's status line: "Listening.." or "On hold..", followed, once records of its measurement
  // could not be taken, by how many ("Listening.. - 3 records could not be taken"), and once the record
  // file left some out, by how many ("... - 2 records could not be recorded").
  std::string LiveStatusText() const;

  std::string targetMac;
  chmon::ChannelMeasureType measType;
  wxString remoteMac;     // compared with each record's MC
  wxString lastMeasTime;  // time of the last record shown, as the viewer writes it
  uint16_t maxXMHz = 30;  // upper end of the frequency axis
  uint8_t addPath2 = 0;   // path-2 records are shown only when set
  bool hold = false;      // while set every record is refused
  bool offline = false;
  int32_t measCount = 0;  // records shown, for the viewers that number them
  uint64_t recordsNotTaken = 0;  // records of the measurement the program refused (too far behind)
  uint64_t recordsNotRecorded = 0;  // records of the measurement the record file left out (disk too slow)
};

// The per-interval filter and the last-or-all switch of the per-carrier viewers ("&PlotCtrl" menu).
class IntervalFilterLogic {
 public:
  explicit IntervalFilterLogic(uint8_t mask) : intervalMask(mask) {}

  // Bit `interval` of the mask; an interval outside 0 to 7 (records read from files carry any value)
  // counts as clear.
  bool IntervalShown(uint32_t interval) const;

  // Items 39 and 40, then (not for FFT viewers) 29 + i for i = 0 to 7: "Reject" for a shown interval,
  // "Accept" for a hidden one.
  std::vector<ViewerMenuItem> PlotMenuItems(chmon::ChannelMeasureType measType) const;

  enum PlotMenuAction { kPlotMenuNone, kPlotMenuRebuild, kPlotMenuResetMinMax };
  // Applies a "&PlotCtrl" item: 29 to 36 toggle an interval, 40 the last-or-all switch (the menu is to
  // be rebuilt); 39 asks for the min/max reset; anything else does nothing.
  PlotMenuAction OnPlotMenuId(int id);

  uint8_t intervalMask;       // bit i set: records of interval i are shown
  bool showOnlyLast = false;  // show only the last curve received
};
