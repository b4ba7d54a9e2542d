// CHMViewMeas: the viewer of saved K3 measurement files.
#include "CHMViewMeas.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "K3MeasFile.h"
#include "K3PlotLogic.h"
#include "K3WindowHelpers.h"
#include "common_ui.h"
#include "utils/utils.h"
#include "wxPlotCtrl.h"
#include "wxPlotData.h"

// wxID_ANY sends every menu command to OnMenu, which switches on the id; an id it does not list
// falls to the default branch and does nothing.
wxBEGIN_EVENT_TABLE(CHMViewMeas, wxFrame)
  EVT_MENU(wxID_ANY, CHMViewMeas::OnMenu)
wxEND_EVENT_TABLE()

CHMViewMeas::CHMViewMeas() {
  // The frame is created with no parent, so it is a top-level window.
  Create(nullptr, wxID_ANY, "Channel Monitor Viewer", wxDefaultPosition, wxSize(600, 430), wxDEFAULT_FRAME_STYLE,
         "frame");
  k3meas::SetFileMenuBar(this, ID_OPEN, "&Open...\tCtrl-O", "Open measure data file...", ID_SCREENSHOT,
                         "&Screenshot\tCtrl-S", ID_EXIT);
  // false keeps the X axis label hidden; the viewer only ever sets a Y label.
  const k3meas::PlotAndText panes = k3meas::AddPlotAndText(this, false);
  plot_ = panes.plot;
  infoText_ = panes.text;
  // Closing is routed to OnClose, which only hides the frame, so its plot and text survive until
  // it is shown again.
  Bind(wxEVT_CLOSE_WINDOW, &CHMViewMeas::OnClose, this);
  // The title and Y label start as a single space; OpenFile replaces the title, and the Y label
  // for the four known types.
  plot_->SetPlotTitle(" ");
  plot_->SetYAxisLabel(" ");
  common_ui::SetWindowIcon(this);
}

// It returns false so a reader can end with "return ErrorFileCorrupted();".
bool CHMViewMeas::ErrorFileCorrupted() {
  wxMessageBox("Measure file is corrupted", "Reading measure...", wxOK | wxICON_EXCLAMATION, this);
  return false;
}

bool CHMViewMeas::parseXML(const wxString& path, chmon::tS_MeasData& rec,
                           std::vector<chmon::tS_MeasSingleValue>& minList,
                           std::vector<chmon::tS_MeasSingleValue>& maxList, wxString& authNode, wxString& date) {
  k3meas::SavedMeasure saved;
  // Every failure, whether the file cannot be opened, is too large or breaks the format, shows
  // this same box.
  if (!k3meas::ReadSavedMeasure(utils::tostdString(path), saved)) return ErrorFileCorrupted();
  rec = saved.record;
  minList = saved.minList;
  maxList = saved.maxList;
  authNode = utils::towxString(saved.authNode);
  date = utils::towxString(saved.date);
  return true;
}

wxString CHMViewMeas::GetPlotTitle(const chmon::tS_MeasData& rec, const wxString& authNode) {
  const k3meas::PlotTitle t = k3meas::ViewerPlotTitle(rec, utils::tostdString(authNode));
  if (t.setYLabel) plot_->SetYAxisLabel(t.yLabel);
  return utils::towxString(t.title);
}

bool CHMViewMeas::OpenFile(const wxString& path) {
  // The path is kept even when parsing then fails, so Screenshot names its image after the last
  // path tried.
  filePath_ = path;
  chmon::tS_MeasData rec;
  std::vector<chmon::tS_MeasSingleValue> minList, maxList;
  wxString authNode, date;
  if (!parseXML(path, rec, minList, maxList, authNode, date)) return false;

  // All curves are removed before drawing, so curves from the previous file never mix with this
  // one.
  plot_->DeleteCurve(-1, false);
  const k3meas::ViewerDrawing d = k3meas::DrawSavedMeasure(rec, minList, maxList, utils::tostdString(date));
  for (const k3meas::Curve& c : d.curves) {
    wxPlotData data;
    // A curve the plot kit rejects is skipped. Only the values curve is added as selected.
    if (k3meas::MakeCurve(c, data)) plot_->AddCurve(data, c.selected, false);
  }
  // GetPlotTitle also sets the Y axis label as a side effect.
  const wxString title = GetPlotTitle(rec, authNode);
  plot_->SetPlotTitle(title);
  SetTitle(title);
  infoText_->Clear();
  infoText_->AppendText(utils::towxString(d.text));
  return true;
}

void CHMViewMeas::OnMenu(wxCommandEvent& event) {
  switch (event.GetId()) {
    case ID_OPEN: {
      wxFileDialog dialog(this, "Open file", wxEmptyString, wxEmptyString, "Meas files (*.mea)|*.mea",
                          wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
      dialog.Centre();
      dialog.SetDirectory(wxGetHomeDir());
      if (dialog.ShowModal() == wxID_OK) OpenFile(k3meas::ChosenPath(dialog));
      break;
    }
    case ID_SCREENSHOT: {
      if (filePath_.empty()) break;
      const wxFileName opened(filePath_);
      // The image goes beside the opened file with the same base name: "/data/run.mea" gives
      // "/data/run.jpg".
      const wxFileName shot(opened.GetPath(wxPATH_GET_VOLUME), opened.GetName(), "jpg");
      utils::TakeScreenshot(this, shot.GetFullPath());
      break;
    }
    case ID_EXIT:
      Close(true);
      break;
    default:
      break;
  }
}

// The event is not skipped, so the frame is hidden instead of destroyed.
void CHMViewMeas::OnClose(wxCloseEvent&) { Show(false); }
