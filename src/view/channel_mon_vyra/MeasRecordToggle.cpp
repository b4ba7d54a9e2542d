// Starting and stopping the record file of the Vyra measurements.
#include "MeasRecordToggle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <wx/filedlg.h>
#include <wx/utils.h>

#include "MeasHandlerVyra.h"
#include "StatusBarHelper.h"

namespace {

class FrameRecordUi : public IMeasRecordUi {
 public:
  explicit FrameRecordUi(wxWindow* parent) : m_parent(parent) {}
  bool AskRecordPath(wxString& path) override {
    wxFileDialog dialog(m_parent, "Save all incoming APCHANNEL_MONITOR indications to...", wxGetHomeDir(), "",
                        "seq files (*.seq)|*.seq", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.CentreOnParent(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    // A path given to the toolkit's chooser while it was not shown may not be taken up yet.
    if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
    return !path.empty();
  }
  void ShowStatus(const wxString& text) override { StatusBar_SetStatusText(text); }

 private:
  wxWindow* m_parent;
};

}  // namespace

bool ToggleMeasRecording(MeasHandlerVyra& manager, IMeasRecordUi& ui) {
  if (FILE* file = manager.GetMeasRecordFile()) {
    manager.SetMeasRecordFile(nullptr);
    // Every record was flushed as it came; a close that still fails is told all the same.
    if (std::fclose(file) != 0)
      ui.ShowStatus(wxString::Format("Recording Stopped: the record file refused a write (%s)",
                                     wxString::FromUTF8(std::strerror(errno))));
    else
      ui.ShowStatus("Recording Stopped");
    return false;
  }
  wxString path;
  if (!ui.AskRecordPath(path)) return false;
  FILE* file = std::fopen(path.utf8_str(), "w");
  if (!file) {
    ui.ShowStatus("Cannot open " + path + " for recording");
    return false;
  }
  manager.SetMeasRecordFile(file);
  ui.ShowStatus("Recording all APCHANNEL_MONITOR.IND packets...");
  return true;
}

bool ToggleMeasRecording(wxWindow* parent) {
  FrameRecordUi ui(parent);
  return ToggleMeasRecording(*MeasHandlerVyra::GetInstance(), ui);
}
