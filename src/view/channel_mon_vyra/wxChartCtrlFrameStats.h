// wxChartCtrlFrameStats: the frame the BLER and FLR chart viewers share. Titled "<kind> stats for
// <target>" (" Offline Viewer" added offline), it docks one chart pane per caption in the centre and the
// read-only "Info" pane on the left, and shows a record's charts and info text once the viewer's logic
// has accepted it. The panes are torn down with the frame.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include <wx/aui/aui.h>
#include <wx/textctrl.h>

#include "StatsChart.h"
#include "StatsPanes.h"
#include "common_ui.h"
#include "utils/utils.h"
#include "wxChartPanel.h"
#include "wxPlotCtrlFrameBase.h"

template <std::size_t N>
class wxChartCtrlFrameStats : public wxPlotCtrlFrameBase {
 public:
  // The panel of a chart, in the order of the panes.
  wxChartPanel* GetChartPanel(int chart) const { return panels[chart]; }
  wxTextCtrl* GetInfoText() const { return infoText; }
  wxAuiManager* GetAuiManager() const { return auiManager; }
  // How often the charts' shared category labels were converted to texts (once per slot count).
  unsigned GetLabelConversions() const { return labelCache.Conversions(); }

 protected:
  wxChartCtrlFrameStats(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                        bool offline, const char* kind, const wxSize& size, const char* const (&captions)[N],
                        int infoBestWidth)
      : wxPlotCtrlFrameBase(registration, targetMac, offline) {
    const wxString title =
        wxString::FromUTF8(kind) + " stats for " + utils::towxString(targetMac) + (offline ? " Offline Viewer" : "");
    if (!Create(nullptr, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE, "frame")) return;
    CreateMenuStatusBars();
    auiManager = new wxAuiManager(this, wxAUI_MGR_DEFAULT);
    for (std::size_t c = 0; c < N; ++c) panels[c] = statspanes::AddChartPane(this, *auiManager, captions[c]);
    infoText = statspanes::AddInfoPane(this, *auiManager, infoBestWidth);
    auiManager->Update();
    Centre(wxBOTH);
    common_ui::SetWindowIcon(this);
  }

  // The viewer stops the playback thread in its own destructor, before its logic goes.
  ~wxChartCtrlFrameStats() override {
    StopPlaybackThread();
    if (auiManager) {
      auiManager->UnInit();
      delete auiManager;
    }
    for (wxChartPanel* p : panels) delete p;
    delete infoText;
  }

  // Draws the charts and the info text of a record the logic accepted and keeps its time (plot lock held).
  void ShowRecord(const std::array<statsview::ChartSpec, N>& charts, const std::string& info,
                  const std::string& shownAt) {
    for (std::size_t c = 0; c < N; ++c) panels[c]->SetChart(BuildChart(charts[c], &labelCache));
    infoText->Clear();
    infoText->AppendText(wxString::FromUTF8(info.c_str()));
    lastMeasTime = wxString::FromUTF8(shownAt.c_str());
  }

  wxAuiManager* auiManager = nullptr;
  std::array<wxChartPanel*, N> panels{};
  wxTextCtrl* infoText = nullptr;
  ChartLabelCache labelCache;  // the shared slot labels' texts, converted once per slot count
};
