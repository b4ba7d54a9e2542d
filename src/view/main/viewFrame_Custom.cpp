// viewFrame: customisation load and save. The frame fills its one parameter container from the
// adapter, a TVK package, a parameter-configuration image, a full flash image or a session script,
// and writes it back to the same kinds of target; the second status-bar field names what is loaded.
#include <chrono>
#include <thread>
#include <vector>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "BusyWait.h"
#include "CustomLoadSaveRules.h"
#include "FrameCommandRules.h"
#include "EngineDumpBridge.h"
#include "EngineQuiet.h"
#include "IEngineWrapper.h"
#include "ParamConfigDumper.h"
#include "RestartHelper.h"
#include "StatusBarHelper.h"
#include "viewFrame.h"

namespace {

// The status-bar helper of the environment, for one report.
void MsgBoxFailed(const wxString& text) {
  AppEnv* env = AppEnv::GetInstance();
  if (StatusBarHelper* bar = env->GetStatusBarHelper()) bar->MsgBoxFailed(text);
  AppEnv::ReleaseInstance();
}

void SetCustomStatusText(const wxString& text) {
  AppEnv* env = AppEnv::GetInstance();
  if (StatusBarHelper* bar = env->GetStatusBarHelper()) bar->SetCustomStatusText(text);
  AppEnv::ReleaseInstance();
}

// Every top-level window disabled, the hourglass, the frame's timer stopped and a painted busy
// message, for the object's lifetime; the count of parameters done repaints it between exchanges.
class BusyDisplay {
 public:
  explicit BusyDisplay(const wxString& message) : m_wait(message) {}
  void Progress(unsigned done, unsigned total) { m_wait.SetProgress(done, total); }
  void SetMessage(const wxString& message) { m_wait.SetMessage(message); }

 private:
  BusyWait m_wait;
};

}  // namespace

bool viewFrame::ItFailsLoadCustomHelpers(const unsigned char* buffer, unsigned short size,
                                         const engine_app::tS_ChipInfo& chip) {
  return custom_rules::ItFailsLoadCustomHelpers(m_helpers, buffer, size, chip);
}

bool viewFrame::ItFailsLoadCustomHelpers(const wxString& path, const tE_dataSource& kind) {
  return custom_rules::ItFailsLoadCustomHelpers(m_helpers, custom_rules::FilePath(path), kind);
}

bool viewFrame::ProcessNewCustomState(CUSTOM_STATE state, std::string text) {
  m_customState = state;
  const wxString name = custom_rules::ShownName(state, text);
  if (state == custom_rules::CUSTOM_STATE_NONE) {
    TellFailure("Cannot load data from " + name);
    SetCustomStatusText(wxEmptyString);
  } else if (state >= custom_rules::CUSTOM_STATE_ADAPTOR && state <= custom_rules::CUSTOM_STATE_CASTELOR) {
    SetCustomStatusText("Customizing " + name);
  } else {
    m_customState = custom_rules::CUSTOM_STATE_NONE;
  }
  return true;
}

bool viewFrame::IsSaveToAdaptorPossible() {
  if (!m_engineWrapper) return false;
  std::string mac;
  if (!m_engineWrapper->GetAuthDevice(mac)) return false;
  if (!m_engineWrapper->IsAuthenticated()) return false;
  return m_customSourceTypeLoaded == DATA_SOURCE_ADAPTER && m_customSourceNameLoaded == wxString::FromUTF8(mac);
}

void viewFrame::LoadFailed(const char* sourceText, const wxString& why) {
  std::string text = sourceText;
  if (!why.empty()) text += "\n" + std::string(why.utf8_str());
  // What was loaded before stays loaded, and so do its state and its status text.
  if (m_container.IsInit())
    TellFailure("Cannot load data from " + wxString::FromUTF8(text.c_str()));
  else
    ProcessNewCustomState(custom_rules::CUSTOM_STATE_NONE, text);
}

bool viewFrame::LoadFromAdaptor() {
  // What the user is told once the busy window is gone and the engine goes on: a box left open keeps
  // neither the busy window on the screen nor the tree from following the network.
  wxString failure;
  bool helpersFailed = false;
  std::string mac;
  {
    BusyDisplay busy("Loading data...");
    // The image is read in one go: no refresh pass of the engine slips in between two reads and holds
    // the GUI thread meanwhile.
    EngineQuiet quiet;
    std::vector<unsigned char> buffer(kAdaptorDumpBytes, 0);
    unsigned int length = 0;
    // Nothing is unloaded before the new parameters are in: a load that fails keeps what was loaded.
    engine_app::tS_ChipInfo chip;
    if (!m_engineWrapper || !m_engineWrapper->GetChipType(chip)) {
      failure = "Cannot connect to the Adaptor";
    } else {
      EngineDumpBridge engineDump(*m_engineWrapper);
      ProgressDumpBridge dump(engineDump, [&busy](unsigned done, unsigned total) { busy.Progress(done, total); });
      if (!dumpParamsFromAdaptor(&dump, buffer.data(), length) || length > buffer.size()) {
        failure = "Cannot read parameters from Adaptor";
      } else if (!custom_rules::LoadKeepingOnFailure(m_helpers, m_container, [&] {
                   return ItFailsLoadCustomHelpers(buffer.data(), static_cast<unsigned short>(length), chip);
                 })) {
        helpersFailed = true;
      } else {
        if (!m_engineWrapper->GetAuthDevice(mac)) mac = "Adaptor";
        m_customSourceNameLoaded = wxString::FromUTF8(mac.c_str());
      }
    }
    m_customSourceTypeLoaded = m_container.GetSource();
  }
  if (!failure.empty()) {
    MsgBoxFailed(failure);
    return false;
  }
  if (helpersFailed) {
    LoadFailed("Adaptor");
    return false;
  }
  ProcessNewCustomState(custom_rules::CUSTOM_STATE_ADAPTOR, mac);
  return true;
}

bool viewFrame::LoadFromFile(const wxString& path, tE_dataSource kind, wxString& folder, const char* sourceText,
                             CUSTOM_STATE state) {
  folder = path;
  bool loaded = false;
  // Loaded beside what is loaded, which it replaces only once every helper took it.
  if (!custom_rules::LoadKeepingOnFailure(m_helpers, m_container, [&] { return ItFailsLoadCustomHelpers(path, kind); })) {
    // A file given as a full flash image says why it is none: the kinds are easily taken for another.
    wxString why;
    if (kind == DATA_SOURCE_FULL_FLASH)
      why = custom_rules::FullFlashLoadFailure(custom_rules::FilePath(path), wxFileName(path).GetFullName());
    LoadFailed(sourceText, why);
  } else {
    m_customSourceNameLoaded.clear();
    ProcessNewCustomState(state, custom_rules::LocalPath(path));
    loaded = true;
  }
  m_customSourceTypeLoaded = m_container.GetSource();
  return loaded;
}

bool viewFrame::LoadFromTVK(const wxString& path) {
  return LoadFromFile(path, DATA_SOURCE_TVK, m_tvkDir, "TVK file", custom_rules::CUSTOM_STATE_TVK);
}

bool viewFrame::LoadFromParamconfig(const wxString& path) {
  return LoadFromFile(path, DATA_SOURCE_PARAMCONFIG, m_binDir, "paramconfig file", custom_rules::CUSTOM_STATE_PARAMCONFIG);
}

bool viewFrame::LoadFromCastelor(const wxString& path) {
  return LoadFromFile(path, DATA_SOURCE_FULL_FLASH, m_binDir, "binary image", custom_rules::CUSTOM_STATE_CASTELOR);
}

bool viewFrame::LoadFromScript(const wxString& path) {
  m_scriptDir = path;
  bool applied = false;
  if (!m_container.IsInit()) {
    TellFailure("Cannot apply XML file. No data is loaded.");
  } else if (std::string why; !m_container.ApplyXML(custom_rules::FilePath(path), &why)) {
    // Nothing was applied; the reason (a value that does not fit names it) helps mend the script.
    TellFailure(why.empty() ? wxString("Cannot load data from XML file")
                             : "Cannot load data from XML file\n" + wxString::FromUTF8(why.c_str()));
  } else {
    applied = true;
  }
  m_customSourceTypeLoaded = m_container.GetSource();
  return applied;
}

bool viewFrame::SaveToFile(custom_rules::SaveTarget target, const wxString& path) {
  const wxString failure = custom_rules::SaveCheckFailure(target, m_container, m_qosHelper, m_ethernetHelper);
  if (!failure.empty()) {
    TellFailure(failure);
    return false;
  }
  // The writer's reason goes with the failure: another user's link, a pipe nobody reads, a full disk.
  std::string why;
  if (!custom_rules::WriteToFile(target, m_container, custom_rules::FilePath(path), &why)) {
    TellFailure(custom_rules::WriteFailureText(target, why));
    return false;
  }
  return true;
}

bool viewFrame::SaveToTVK(const wxString& path) { return SaveToFile(custom_rules::SaveTarget::TVK, path); }
bool viewFrame::SaveToParamconfig(const wxString& path) { return SaveToFile(custom_rules::SaveTarget::Paramconfig, path); }
bool viewFrame::SaveToCastelor(const wxString& path) { return SaveToFile(custom_rules::SaveTarget::Castelor, path); }
bool viewFrame::SaveToScript(const wxString& path) { return SaveToFile(custom_rules::SaveTarget::Script, path); }

bool viewFrame::SaveToAdaptor() {
  // A failure is told once the busy display is gone.
  wxString failure;
  {
    // One busy display from the first write to the end of the restart: it repaints through the pause.
    BusyDisplay busy("Saving data...");
    if (!m_container.IsInit()) {
      failure = "Cannot save data to Adaptor. No data is loaded.";
    } else if (m_container.GetSource() == DATA_SOURCE_ADAPTER && !IsSaveToAdaptorPossible()) {
      // Parameters read from one adapter (names, keys, passwords) never go to another one.
      failure = custom_rules::WriteFailureText(custom_rules::SaveTarget::Adaptor);
    } else {
      failure = custom_rules::SaveCheckFailure(custom_rules::SaveTarget::Adaptor, m_container, m_qosHelper,
                                               m_ethernetHelper);
    }
    if (failure.empty()) {
      int count = 0;
      const auto progress = [&busy](int done, int total) {
        busy.Progress(static_cast<unsigned>(done), static_cast<unsigned>(total));
      };
      if (!m_container.SaveContentToAdaptor(count, progress))
        failure = custom_rules::WriteFailureText(custom_rules::SaveTarget::Adaptor);
    }
    if (failure.empty()) {
      // The adapter takes its time to commit the values to flash before it is restarted.
      BusyWait::SleepMs(m_saveRestartDelayMs);
      busy.SetMessage("Restarting...");
      if (m_restarter)
        m_restarter();
      else
        RestartHelper::GetInstance()->Restart();
    }
  }
  if (!failure.empty()) {
    MsgBoxFailed(failure);
    return false;
  }
  return true;
}

bool viewFrame::SaveRefusedBeforeDialog(custom_rules::SaveTarget target) {
  const wxString refusal = custom_rules::SaveRefusalBeforeDialog(target, m_container);
  if (refusal.empty()) return false;
  MsgBoxFailed(refusal);
  return true;
}

bool viewFrame::RunFileDialog(const FileDialogCommand& command) {
  wxString& folder = *command.folder;
  wxFileDialog dialog(this, command.title, folder, command.defaultName, command.wildcard,
                      command.save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST),
                      wxDefaultPosition, wxDefaultSize, "filedlg");
  dialog.CentreOnParent(wxBOTH);
  if (dialog.ShowModal() != wxID_OK) return false;
  // The path is taken before anything repaints: the toolkit's chooser may change its answer meanwhile.
  const wxString path = frame_commands::ChosenPath(dialog);
  bool result = false;
  // A failure is told once the busy window is gone: a box under it would be covered, and the busy
  // window would stay up until the box was answered.
  std::vector<wxString> failures;
  {
    m_heldFailures = &failures;
    struct Release {
      std::vector<wxString>*& held;
      ~Release() { held = nullptr; }
    } release{m_heldFailures};
    BusyWait busy(command.save ? "Saving data..." : "Loading data...");
    result = (this->*command.operation)(path);
  }
  folder = wxFileName(path).GetPath();
  for (const wxString& failure : failures) MsgBoxFailed(failure);
  return result;
}

void viewFrame::TellFailure(const wxString& text) {
  if (m_heldFailures)
    m_heldFailures->push_back(text);
  else
    MsgBoxFailed(text);
}

bool viewFrame::LoadFromTVK() {
  return RunFileDialog({&viewFrame::LoadFromTVK, "Choose a TVK file", "TVK files (*.tvk)|*.tvk", "", &m_tvkDir, false});
}
bool viewFrame::LoadFromParamconfig() {
  return RunFileDialog({&viewFrame::LoadFromParamconfig, "Choose a param_config bin file", "bin files (*.bin)|*.bin", "",
                        &m_binDir, false});
}
bool viewFrame::LoadFromCastelor() {
  return RunFileDialog({&viewFrame::LoadFromCastelor, "Choose a castelor bin file", "bin files (*.bin)|*.bin", "",
                        &m_binDir, false});
}
bool viewFrame::LoadFromScript() {
  return RunFileDialog({&viewFrame::LoadFromScript, "Run script", "script files (*.xml)|*.xml", "session.xml",
                        &m_scriptDir, false});
}
// A save that no file can take is refused before its dialog.
bool viewFrame::SaveToTVK() {
  if (SaveRefusedBeforeDialog(custom_rules::SaveTarget::TVK)) return false;
  return RunFileDialog({&viewFrame::SaveToTVK, "Save file", "TVK files (*.tvk)|*.tvk", "", &m_tvkDir, true});
}
bool viewFrame::SaveToParamconfig() {
  if (SaveRefusedBeforeDialog(custom_rules::SaveTarget::Paramconfig)) return false;
  return RunFileDialog({&viewFrame::SaveToParamconfig, "Save file", "bin files (*.bin)|*.bin", "paramconfig.bin",
                        &m_binDir, true});
}
bool viewFrame::SaveToCastelor() {
  if (SaveRefusedBeforeDialog(custom_rules::SaveTarget::Castelor)) return false;
  return RunFileDialog({&viewFrame::SaveToCastelor, "Save file", "bin files (*.bin)|*.bin", "castelor.bin", &m_binDir,
                        true});
}
bool viewFrame::SaveToScript() {
  if (SaveRefusedBeforeDialog(custom_rules::SaveTarget::Script)) return false;
  return RunFileDialog({&viewFrame::SaveToScript, "Save Script", "script files (*.xml)|*.xml", "session.xml",
                        &m_scriptDir, true});
}

void viewFrame::OnMenuItemLoadfromAdaptor(wxCommandEvent&) {
  if (ContinueEvenCustomModifications("Load from Adaptor")) LoadFromAdaptor();
}
void viewFrame::OnMenuItemLoadfromTVK(wxCommandEvent&) {
  if (ContinueEvenCustomModifications("Load from TVK file")) LoadFromTVK();
}
void viewFrame::OnMenuItemLoadfromParamconfig(wxCommandEvent&) {
  if (ContinueEvenCustomModifications("Load from Paramconfig file")) LoadFromParamconfig();
}
void viewFrame::OnMenuItemLoadfromCastelor(wxCommandEvent&) {
  if (ContinueEvenCustomModifications("Load from Binimg file")) LoadFromCastelor();
}
void viewFrame::OnMenuItemLoadfromScript(wxCommandEvent&) { LoadFromScript(); }
void viewFrame::OnMenuItemSavetoAdaptor(wxCommandEvent&) {
  // The restarted adapter's values are read back at once.
  if (SaveToAdaptor()) LoadFromAdaptor();
}
void viewFrame::OnMenuItemSavetoTVK(wxCommandEvent&) { SaveToTVK(); }
void viewFrame::OnMenuItemSavetoParamconfig(wxCommandEvent&) { SaveToParamconfig(); }
void viewFrame::OnMenuItemSavetoCastelor(wxCommandEvent&) { SaveToCastelor(); }
void viewFrame::OnMenuItemSavetoScript(wxCommandEvent&) { SaveToScript(); }
