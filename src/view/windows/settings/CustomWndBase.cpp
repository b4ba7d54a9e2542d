// The commands every parameter window shares: OK and "Save to Script...".
#include "CustomWndBase.h"

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "AppEnv.h"
#include "BusyWait.h"
#include "IMyCustomHelper.h"
#include "StatusBarHelper.h"
#include "TypedTextRules.h"
#include "utils.h"

namespace {

// Counts the dialogs shown while it exists, without a say in how they go: a window that refuses its
// OK and says why in a box of its own has told the user already.
class DialogsShown : public wxModalDialogHook {
 public:
  DialogsShown() { Register(); }
  ~DialogsShown() override { Unregister(); }
  DialogsShown(const DialogsShown&) = delete;
  DialogsShown& operator=(const DialogsShown&) = delete;
  int Count() const { return m_count; }

 protected:
  int Enter(wxDialog*) override {
    ++m_count;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  int m_count = 0;
};

}  // namespace

CustomWndBase::CustomWndBase(wxWindow* window) : m_window(window), m_scriptDir(wxGetHomeDir()) {
  AppEnv* env = AppEnv::GetInstance();
  m_statusBarHelper = env->GetStatusBarHelper();
  AppEnv::ReleaseInstance();
}

CustomWndBase::~CustomWndBase() { m_helper = nullptr; }

void CustomWndBase::FailureBox(const wxString& text) {
  if (m_statusBarHelper)
    m_statusBarHelper->MsgBoxFailed(text);
  else
    StatusBar_MsgBoxFailed(text);
}

void CustomWndBase::Save() {
  bool saved = false;
  int told = 0;
  {
    const DialogsShown dialogs;
    saved = m_helper && m_helper->Save();
    told = dialogs.Count();
  }
  if (saved) {
    m_kept.reset();  // what the window holds is the image now
    if (m_window) m_window->Close(false);
    return;
  }
  // One answer per refusal: after the window's own box, with its reason, a second one would say
  // nothing new.
  if (told == 0) FailureBox("Cannot save data");
}

void CustomWndBase::KeepImageUntilOk() {
  m_kept.reset();
  m_keptOf = m_helper ? m_helper->GetCustomParamContainer() : nullptr;
  if (m_keptOf) m_kept = std::make_unique<CustomParamContainer::tS_Snapshot>(m_keptOf->TakeSnapshot());
}

void CustomWndBase::RestoreKeptImage() {
  const std::unique_ptr<CustomParamContainer::tS_Snapshot> kept = std::move(m_kept);
  // The snapshot knows its image: a container unloaded or loaded again meanwhile is left alone.
  if (kept && m_keptOf && m_helper && m_helper->GetCustomParamContainer() == m_keptOf) m_keptOf->RestoreSnapshot(*kept);
}

void CustomWndBase::SaveScript() {
  wxFileDialog dialog(m_window, "Save Script", m_scriptDir, "session.xml", "script files (*.xml)|*.xml",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  dialog.Centre(wxBOTH);
  if (dialog.ShowModal() != wxID_OK) return;
  wxString path = dialog.GetPath();
  // GTK answers from its own widget, which holds nothing when the answer did not come from it.
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
  SaveScript(path);
  const std::string folder = settings_rules::FolderOf(utils::tostdString(path));
  if (!folder.empty()) m_scriptDir = wxString::FromUTF8(folder.c_str());
}

bool CustomWndBase::SaveScript(const wxString& path) {
  bool ok = false;
  std::string why;
  {
    // The file is written while the busy window repaints: a pipe whose reader is slow holds no window.
    BusyWait busy("Saving data...");
    ok = m_helper && m_helper->SaveToScript(utils::tostdString(path), &why);
  }
  // Told once the busy window is gone, with what kept the script from its file.
  if (!ok) FailureBox(why.empty() ? wxString("Cannot save data to XML file")
                                  : "Cannot save data to XML file:\n" + wxString::FromUTF8(why.c_str()));
  return ok;
}
