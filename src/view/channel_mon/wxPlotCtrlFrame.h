// wxPlotCtrlFrame: the live plot of one K3 registration. Draws the newest record with the point-wise
// minimum and maximum of all records so far and two white range curves; the text below shows the
// receive gain with its extremes, the curve's average and the time of reception. Closing hides it;
// the registration manager destroys it.
#pragma once

#include <string>

#include <wx/frame.h>

#include "K3PlotLogic.h"
#include "viewMeasuresManager.h"

class wxPlotCtrl;
class wxTextCtrl;
class wxSemaphore;

class wxPlotCtrlFrame : public wxFrame, public IK3PlotWindow {
 public:
  // File menu commands.
  enum { ID_SAVE_AS = 10, ID_EXIT = 12, ID_SCREENSHOT = 26 };

  wxPlotCtrlFrame(viewMeasuresManager::tS_MeasRegistered registration, const std::string& targetMac);
  ~wxPlotCtrlFrame() override;

  // Draws one record (GUI thread).
  void SetMeas(const chmon::tS_MeasData& record) override;
  // The title; sets the axis labels.
  wxString GetPlotTitle();

  // IK3PlotWindow.
  bool IsPlotShown() const override { return IsShown(); }
  void ShowPlot(bool show) override { Show(show); }
  void HideAndDestroy() override;
  // Counts them and says how many on the status line.
  void NoteRecordsNotTaken(uint64_t count) override;
  uint64_t RecordsNotTaken() const { return notTaken_; }

  wxPlotCtrl* GetPlot() const { return plot_; }
  wxTextCtrl* GetInfoText() const { return infoText_; }
  const k3meas::LivePlotRecords& Records() const { return records_; }

  // Writes the last record to the file as an XML measurement ("meas"), beside it first and renamed
  // over it once whole; false and nothing changed before the first record or when the file cannot be
  // written (the old file stays as it was), with `error` set.
  bool SaveLastMeas(const wxString& path, std::string& error) const;

 private:
  void OnMenu(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxPlotCtrl* plot_ = nullptr;
  wxTextCtrl* infoText_ = nullptr;
  wxSemaphore* plotLock_ = nullptr;
  std::string targetMac_;
  chmon::ChannelMeasureType measType_;
  chmon::Band band_;
  wxString remoteMac_;
  wxString lastMeasTime_;
  k3meas::LivePlotRecords records_;
  uint64_t notTaken_ = 0;

  wxDECLARE_EVENT_TABLE();
};
