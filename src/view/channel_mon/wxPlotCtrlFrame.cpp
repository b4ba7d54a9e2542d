// wxPlotCtrlFrame: the live plot frame of one K3 registration.
#include "wxPlotCtrlFrame.h"

#include <cstdio>
#include <memory>

#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include "AppEnv.h"
#include "BusyWait.h"
#include "K3WindowHelpers.h"
#include "DeploymentManager.h"
#include "HandedRecord.h"
#include "LiveMeasQueue.h"
#include "common_ui.h"
#include "ViewerFileRules.h"
#include "utils/utils.h"
#include "wxPlotCtrl.h"
#include "wxPlotData.h"

wxBEGIN_EVENT_TABLE(wxPlotCtrlFrame, wxFrame)
  EVT_MENU(wxID_ANY, wxPlotCtrlFrame::OnMenu)
wxEND_EVENT_TABLE()

namespace {

// Takes the semaphore for a scope and posts it on every way out.
class SemaphoreScope {
 public:
  explicit SemaphoreScope(wxSemaphore* s) : s_(s) { s_->Wait(); }
  ~SemaphoreScope() { s_->Post(); }

 private:
  wxSemaphore* s_;
};


}  // namespace

wxPlotCtrlFrame::wxPlotCtrlFrame(viewMeasuresManager::tS_MeasRegistered registration, const std::string& targetMac)
    : targetMac_(targetMac),
      measType_(registration.type),
      band_(registration.band),
      remoteMac_(registration.remoteMac),
      records_(registration.type) {
  Create(nullptr, wxID_ANY, "Channel Monitor", wxDefaultPosition, wxSize(600, 430), wxDEFAULT_FRAME_STYLE, "frame");
  plotLock_ = new wxSemaphore(1, 1);
  CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");

  k3meas::SetFileMenuBar(this, ID_SAVE_AS, "&Save as...\tCtrl-S", "Save measure data to a file...", ID_SCREENSHOT,
                         "&Screenshot\tCtrl-T", ID_EXIT);
  const k3meas::PlotAndText panes = k3meas::AddPlotAndText(this, true);
  plot_ = panes.plot;
  infoText_ = panes.text;

  const wxString title = GetPlotTitle();
  plot_->SetPlotTitle(title);
  SetTitle(title);

  Bind(wxEVT_CLOSE_WINDOW, &wxPlotCtrlFrame::OnClose, this);
  common_ui::SetWindowIcon(this);
}

wxPlotCtrlFrame::~wxPlotCtrlFrame() {
  // Normally the manager destroyed it and has forgotten it already; otherwise it must forget it now.
  viewMeasuresManager::PlotWindowGone(this);
  delete plotLock_;
  plotLock_ = nullptr;
}

void wxPlotCtrlFrame::NoteRecordsNotTaken(uint64_t count) {
  notTaken_ += count;
  SetStatusText(wxString::FromUTF8(live_meas::NotTakenText(notTaken_).c_str()), 0);
}

wxString wxPlotCtrlFrame::GetPlotTitle() {
  const k3meas::PlotTitle t = k3meas::LivePlotTitle(measType_, band_, utils::tostdString(remoteMac_), targetMac_);
  if (t.setYLabel) plot_->SetYAxisLabel(t.yLabel);
  if (t.setXLabel) plot_->SetXAxisLabel(t.xLabel);
  return utils::towxString(t.title);
}

void wxPlotCtrlFrame::SetMeas(const chmon::tS_MeasData& record) {
  SemaphoreScope lock(plotLock_);
  const k3meas::LivePlotRecords::Drawing d = records_.Add(record);
  plot_->DeleteCurve(-1, false);
  for (const k3meas::Curve& c : d.curves) {
    wxPlotData data;
    if (!k3meas::MakeCurve(c, data)) return;
    if (!plot_->AddCurve(data, c.selected, false)) return;
  }
  if (!d.textChanged) return;
  infoText_->Clear();
  infoText_->AppendText(utils::towxString(d.text));
  // When the record came, which a device wait or a flood may have kept from the window for a while.
  const wxDateTime came(live_meas::HandedRecord::CameAt());
  lastMeasTime_ = wxString::Format("%s, %s", came.Format("%X"), came.Format("%x"));
  infoText_->AppendText("Last measure received at " + lastMeasTime_);
}

bool wxPlotCtrlFrame::SaveLastMeas(const wxString& path, std::string& error) const {
  if (!records_.HasRecord()) {
    error = "No measure received yet";
    return false;
  }
  return vyra_view::SaveRecordToPath(utils::tostdString(path), vyra_view::kFilterMea, records_.LastMeas(), error);
}

void wxPlotCtrlFrame::HideAndDestroy() {
  Show(false);
  Destroy();
}

void wxPlotCtrlFrame::OnMenu(wxCommandEvent& event) {
  switch (event.GetId()) {
    case ID_SAVE_AS: {
      wxFileDialog dialog(this, wxEmptyString, wxEmptyString, wxEmptyString, "Meas files (*.mea)|*.mea",
                          wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
      dialog.Centre();
      dialog.SetDirectory(wxGetHomeDir());
      if (dialog.ShowModal() != wxID_OK) break;
      const wxString path = k3meas::ChosenPath(dialog);
      std::string error;
      // Before the first record there is nothing to save; any other failure is told, as the Vyra
      // viewers do, rather than let the user believe the data are kept.
      if (!records_.HasRecord()) break;
      bool saved = false;
      {
        // Written on a worker while the busy window repaints: a pipe whose reader is slow holds no window.
        BusyWait busy(this, "Saving data...");
        saved = SaveLastMeas(path, error);
      }
      if (!saved)
        wxMessageBox(wxString::FromUTF8(error.c_str()) + "\n" + path, "Saving measure...", wxOK | wxICON_EXCLAMATION,
                     this);
      break;
    }
    case ID_SCREENSHOT: {
      AppEnv* env = AppEnv::GetInstance();
      wxFileName program;
      env->GetDeploymentManager()->GetAppPath(program);
      AppEnv::ReleaseInstance();
      wxString now;
      utils::Now(now);
      const wxFileName shot(program.GetPath(wxPATH_GET_VOLUME), "meas_screenshot_" + now, "jpg");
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

void wxPlotCtrlFrame::OnClose(wxCloseEvent&) { Show(false); }
