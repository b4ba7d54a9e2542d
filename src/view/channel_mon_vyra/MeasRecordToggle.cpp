// Starting and stopping the record file of the Vyra measurements.
#include "MeasRecordToggle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/filedlg.h>
#include <wx/utils.h>

#include "LetGoWrites.h"
#include "MeasHandlerVyra.h"
#include "MeasRecordWriter.h"
#include "ParamFlash.h"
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
  // The box of a recording that failed, over the window whose toggle was pressed.
  void ShowRefusal(const wxString& text) override { StatusBar_MsgBoxFailed(text, m_parent); }

 private:
  wxWindow* m_parent;
};

const char kStillWritten[] =
    "a recording stopped before is still writing to it: its disk has not taken the last record yet";

// Opens the record file for writing from its start, on the GUI thread: the open never waits. Records go
// to a regular file only, and not to one that a recording stopped before still writes to; a pipe would
// hold the writer (and through it the window) whenever its reader stops reading, and one that nobody
// reads would hold the open itself.
// Its links are followed as every save follows them (another user's link in a shared folder is not).
FILE* OpenRecordFile(const std::string& path, std::string& why) {
  // A recording stopped before may still be writing its last record into it (its disk had not taken it
  // when the user stopped): emptied now, the file would get that record and its count in the middle of
  // the new one. Asked before the open, which on some file systems waits until that write has ended.
  if (live_meas::LetGoWriteHolds(path)) {
    why = kStillWritten;
    return nullptr;
  }
  const int fd = ParamFlashOpenFollowing(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, &why);
  struct stat st {};
  if (fd < 0 && errno != ENXIO) {
    if (why.empty()) why = std::strerror(errno);
    return nullptr;
  }
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    why = "it is not a regular file";
    return nullptr;
  }
  // The same, where the name came to stand for that file since.
  if (live_meas::LetGoWriteHolds(fd)) {
    live_meas::CloseHeldDescriptor(fd);
    why = kStillWritten;
    return nullptr;
  }
  FILE* file = ::ftruncate(fd, 0) == 0 && ::fcntl(fd, F_SETFL, 0) == 0 ? ::fdopen(fd, "w") : nullptr;
  if (!file) {
    why = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

}  // namespace

bool ToggleMeasRecording(MeasHandlerVyra& manager, IMeasRecordUi& ui) {
  if (FILE* file = manager.GetMeasRecordFile()) {
    manager.SetMeasRecordFile(nullptr);
    // What the stop left out that no viewer says any more stays said beside it; a failure the stop told
    // stays said on its own.
    const uint64_t leftOut = manager.TakeLeftOutAtStop();
    const bool failureTold = manager.TakeFailureToldAtStop();
    // Every record was flushed as it came; a close that still fails is told as a failed write is.
    const int error = live_meas::CloseRecordFile(file);
    if (failureTold) return false;
    if (error) {
      const wxString text = wxString::Format("Recording Stopped: the record file refused a write (%s)",
                                             wxString::FromUTF8(std::strerror(error)));
      ui.ShowStatus(text);
      ui.ShowRefusal(text);
    } else if (leftOut) {
      ui.ShowStatus(wxString::FromUTF8(("Recording Stopped: " + live_meas::NotRecordedText(leftOut)).c_str()));
    } else {
      ui.ShowStatus("Recording Stopped");
    }
    return false;
  }
  wxString path;
  if (!ui.AskRecordPath(path)) return false;
  std::string why;
  FILE* file = OpenRecordFile(std::string(path.utf8_str()), why);
  if (!file) {
    const wxString text = "Cannot open " + path + " for recording (" + wxString::FromUTF8(why.c_str()) + ")";
    ui.ShowStatus(text);
    ui.ShowRefusal(text);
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
