// CHMViewMeas: the "Channel Monitor Viewer" of saved K3 measurement files (".mea"): the values, the
// minimum and maximum lists the file may carry, two white range curves, and the receive gain, average
// and date. The main frame owns one; closing hides it.
#pragma once

#include <vector>

#include <wx/frame.h>

#include "meas_data.h"

class wxPlotCtrl;
class wxTextCtrl;

class CHMViewMeas : public wxFrame {
 public:
  // File menu commands.
  enum { ID_OPEN = 10, ID_EXIT = 11, ID_SCREENSHOT = 12 };

  CHMViewMeas();

  bool Show(bool show = true) override { return wxFrame::Show(show); }

  // Reads the file into the outputs; false (after the "Measure file is corrupted" box) when the file is
  // rejected.
  bool parseXML(const wxString& path, chmon::tS_MeasData& rec, std::vector<chmon::tS_MeasSingleValue>& minList,
                std::vector<chmon::tS_MeasSingleValue>& maxList, wxString& authNode, wxString& date);
  // The title for a record; sets the Y axis label.
  wxString GetPlotTitle(const chmon::tS_MeasData& rec, const wxString& authNode);
  // The "Measure file is corrupted" box; false.
  bool ErrorFileCorrupted();

  // Opens and draws one file as "&Open..." does once its dialog named it; false when it was rejected
  // (the plot and text keep what they showed).
  bool OpenFile(const wxString& path);

  wxPlotCtrl* GetPlot() const { return plot_; }
  wxTextCtrl* GetInfoText() const { return infoText_; }
  const wxString& GetFilePath() const { return filePath_; }

 private:
  void OnMenu(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxPlotCtrl* plot_ = nullptr;
  wxTextCtrl* infoText_ = nullptr;
  wxString filePath_;

  wxDECLARE_EVENT_TABLE();
};
