// ChannelOverview: the viewer of the channel overview measurement: figures of the whole channel and of
// the link from one remote adapter as text fields, and ten figures per beacon interval in a grid. It
// draws no chart. The texts come from FormatOverview.
#pragma once

#include <array>

#include "OverviewViewLogic.h"
#include "wxPlotCtrlFrameBase.h"

class wxGrid;
class wxPanel;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class ChannelOverview : public wxPlotCtrlFrameBase {
 public:
  // The identifier argument is not used: the frame always takes any identifier.
  ChannelOverview(wxWindow* parent, int id, MeasHandlerVyra::tS_MeasVyraRegistered registration,
                  const std::string& targetMac, bool offline);
  ~ChannelOverview() override;

  // Shows one record (GUI thread): every field and cell rewritten; a refused record changes nothing.
  void SetMeas(const chmon::tS_MeasData& meas) override;
  // Saves the last record shown ("Save Channel Overview measurement") as CSV: the XML form of a record
  // holds none of the overview's words.
  void SaveAllMeasurements() override;

  // Control identifiers, given from the toolkit's allocator when the program starts. Index n of the
  // label and field arrays is ID_STATICTEXTn and ID_TEXTCTRLn (index 0 unused).
  static const long ID_PANEL1;
  static const std::array<long, statsview::kOverviewFields + 1> ID_STATICTEXT;
  static const std::array<long, statsview::kOverviewFields + 1> ID_TEXTCTRL;
  static const long ID_GRID1;

  wxTextCtrl* GetField(int number) const { return TextCtrl[number]; }
  wxStaticText* GetStaticText(int number) const { return StaticText[number]; }
  wxGrid* GetGrid() const { return Grid1; }
  wxStaticBoxSizer* GetRemoteBox() const { return remoteBox; }
  const chmon::tS_MeasData& GetLastMeas() const { return lastMeas; }

 private:
  wxPanel* Panel1 = nullptr;
  std::array<wxStaticText*, statsview::kOverviewFields + 1> StaticText{};
  std::array<wxTextCtrl*, statsview::kOverviewFields + 1> TextCtrl{};
  wxGrid* Grid1 = nullptr;
  wxStaticBoxSizer* remoteBox = nullptr;
  chmon::tS_MeasData lastMeas;
};
