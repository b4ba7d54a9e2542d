// The diagnosis actions: read core, logs and memory of the authenticated adapter into files.
#include "DiagnosisActionHandlerBase.h"

#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "DiagnosisFormats.h"
#include "IEngineWrapper.h"
#include "ParamFlash.h"
#include "TreeItem.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"

namespace formats = diagnosis_formats;

namespace {

constexpr int kDone = 1, kCancelled = 0, kNotSupported = -1, kRefused = -2;

// Every top-level window disabled, the busy cursor and the busy text, shown before the work starts.
class DiagnosisBusy {
 public:
  explicit DiagnosisBusy(const wxString& text) : m_info(text) {
    // GTK paints from its event loop only: let the text reach the screen before the GUI thread waits.
    if (wxTheApp)
      for (int i = 0; i < 3; ++i) wxSafeYield(nullptr, true);
  }

 private:
  wxWindowDisabler m_disabler;
  wxBusyCursor m_cursor;
  wxBusyInfo m_info;
};

std::string Utf8(const wxString& text) { return text.ToStdString(wxConvUTF8); }

// The path the user chose. GTK's dialog answers from its native chooser, which a dialog answered
// without being shown (an answer given by a dialog hook) never filled: then the path it was given.
wxString ChosenPath(const wxFileDialog& dialog) {
  wxString path = dialog.GetPath();
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
  return path;
}

// Whether a new file can be written in the path's folder (the file is written beside and renamed).
bool FolderWritable(const std::string& path) {
  const wxFileName name(wxString::FromUTF8(path.c_str()));
  return wxFileName::IsDirWritable(name.GetPath().empty() ? wxString(".") : name.GetPath());
}

}  // namespace

DiagnosisActionHandlerBase::DiagnosisActionHandlerBase() : m_env(AppEnv::GetInstance()) {
  // The engine start-up made; a diagnosis action never starts one.
  if (engine_app::Engine* engine = engine_app::Engine::Current()) m_staActions = engine->GetAuthStationHandler();
  m_engineWrapper = m_env->GetEngineWrapper();
}

DiagnosisActionHandlerBase::~DiagnosisActionHandlerBase() { AppEnv::ReleaseInstance(); }

bool DiagnosisActionHandlerBase::isNotPossibleToExecuteTheAction(TreeItem* item) {
  if (!m_staActions || !m_engineWrapper || !item || !m_engineWrapper->IsAuthenticated()) return true;
  std::string authenticated;
  if (!m_engineWrapper->GetAuthDevice(authenticated)) return true;
  if (item->GetMACAddr() != authenticated) return true;
  m_target = authenticated;
  return false;
}

bool DiagnosisActionHandlerBase::TargetStillAuthenticated() {
  std::string authenticated;
  return !m_target.empty() && m_engineWrapper && m_engineWrapper->IsAuthenticated() &&
         m_engineWrapper->GetAuthDevice(authenticated) && authenticated == m_target;
}

bool DiagnosisActionHandlerBase::read_size(unsigned int address, unsigned int length, unsigned char* buffer) {
  if (!m_staActions || !buffer || !TargetStillAuthenticated()) return false;
  std::vector<uint32_t> words;
  if (m_staActions->ReadMem(address, length / 4, words) != 1 || words.size() != length / 4) return false;
  for (size_t i = 0; i < words.size(); ++i)
    for (int b = 0; b < 4; ++b) buffer[4 * i + b] = static_cast<unsigned char>(words[i] >> (8 * b));
  return true;
}

wxString DiagnosisActionHandlerBase::getOutputFilePath(const wxString& wildcard) {
  wxFileDialog dialog(nullptr, wxEmptyString, wxEmptyString, wxEmptyString, wildcard,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  dialog.SetDirectory(wxGetHomeDir());
  dialog.Centre(wxBOTH);
  return dialog.ShowModal() == wxID_OK ? ChosenPath(dialog) : wxString();
}

wxString DiagnosisActionHandlerBase::getInputFilePath(const wxString& message, const wxString& wildcard) {
  wxFileDialog dialog(nullptr, message, wxEmptyString, wxEmptyString, wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  dialog.SetDirectory(wxGetHomeDir());
  dialog.Centre(wxBOTH);
  return dialog.ShowModal() == wxID_OK ? ChosenPath(dialog) : wxString();
}

// --- Read Core ---------------------------------------------------------------------------------------

int ReadCoreActionHandler::exec(TreeItem* item, bool waitAfterActivation, unsigned char (&hostMac)[6]) {
  if (isNotPossibleToExecuteTheAction(item)) return kRefused;
  engine_app::tE_ChipLine line{};
  if (!m_engineWrapper->GetChipLine(line)) return kRefused;
  if (line == 1) return execPensa();
  if (line == 2 || line == 3) return execVyra(waitAfterActivation, hostMac);
  return kNotSupported;
}

bool ReadCoreActionHandler::cannotOpenCoreDumpFile() { return !FolderWritable(m_path); }

void ReadCoreActionHandler::readMemory() {
  std::vector<unsigned char> block(formats::kDumpBlockBytes);
  for (uint32_t k = 0; k < formats::kDumpBlocks; ++k) {
    if (!read_size(k * formats::kDumpBlockBytes, formats::kDumpBlockBytes, block.data())) break;
    // The adapter sends each word least significant byte first; the dump holds it the other way round.
    for (size_t w = 0; w < formats::kDumpBlockWords; ++w)
      for (int b = 3; b >= 0; --b) m_dump.push_back(block[4 * w + static_cast<size_t>(b)]);
  }
}

bool ReadCoreActionHandler::cannotOpenRegsFile() { return !FolderWritable(formats::RegisterPath(m_path)); }

void ReadCoreActionHandler::readRegs() {
  unsigned char word[4];
  for (uint32_t address : formats::RegisterAddresses()) {
    if (!read_size(address, 4, word)) break;
    const uint32_t value = static_cast<uint32_t>(word[0]) | (static_cast<uint32_t>(word[1]) << 8) |
                           (static_cast<uint32_t>(word[2]) << 16) | (static_cast<uint32_t>(word[3]) << 24);
    m_regs += formats::RegisterLine(address, value);
  }
}

int ReadCoreActionHandler::execPensa() {
  m_path = Utf8(getOutputFilePath("core dump (*.out)|*.out"));
  if (m_path.empty()) return kCancelled;
  if (cannotOpenCoreDumpFile()) return kCancelled;
  DiagnosisBusy busy("Please wait...");
  m_dump.clear();
  m_dump.reserve(formats::kDumpBlocks * formats::kDumpBlockBytes);
  readMemory();
  // Written beside and renamed: a dump that cannot be written leaves any former file as it was.
  if (!ParamFlashWriteFile(m_path, m_dump, nullptr)) return kCancelled;
  if (cannotOpenRegsFile()) return kRefused;
  m_regs.clear();
  readRegs();
  if (!ParamFlashWriteFile(formats::RegisterPath(m_path), std::vector<uint8_t>(m_regs.begin(), m_regs.end()), nullptr))
    return kRefused;
  return kDone;
}

int ReadCoreActionHandler::execVyra(bool waitAfterActivation, unsigned char (&hostMac)[6]) {
  bool extmem = false;
  if (!m_engineWrapper->Is_EXTMEM_ME(extmem)) return kRefused;
  if (!extmem) {
    m_path = Utf8(getOutputFilePath("core dump (*.bin)|*.bin"));
    if (m_path.empty()) return kCancelled;
  }
  engine_app::Engine* engine = engine_app::Engine::Current();
  // The dialog may have let the user log in to another adapter meanwhile.
  if (!engine || !TargetStillAuthenticated()) return kRefused;
  DiagnosisBusy busy("Please wait...");
  uint8_t mac[6] = {0, 0, 0, 0, 0, 0};
  if (!engine->ActivateCoreDump(waitAfterActivation, mac)) return kRefused;
  for (int i = 0; i < 6; ++i) hostMac[i] = mac[i];
  return kDone;
}

// --- Read Logs ---------------------------------------------------------------------------------------

int ReadLogsActionHandler::exec(TreeItem* item) {
  if (isNotPossibleToExecuteTheAction(item)) return kRefused;
  engine_app::tE_ChipLine line{};
  if (!m_engineWrapper->GetChipLine(line)) return kRefused;
  if (line != 1) return kNotSupported;
  return execPensa();
}

std::vector<unsigned int> ReadLogsActionHandler::readLogs() {
  std::vector<uint32_t> words;
  // A failed read leaves the list empty; the result is not looked at further.
  if (TargetStillAuthenticated()) m_staActions->ReadLogs(words);
  return std::vector<unsigned int>(words.begin(), words.end());
}

bool ReadLogsActionHandler::writeLogFile(const std::string& path, const std::vector<unsigned int>& words) {
  DiagnosisBusy busy("Please wait...");
  const std::string text = formats::LogText(std::vector<uint32_t>(words.begin(), words.end()));
  return ParamFlashWriteFile(path, std::vector<uint8_t>(text.begin(), text.end()), nullptr);
}

int ReadLogsActionHandler::execPensa() {
  m_path = Utf8(getOutputFilePath("debug log (*.log)|*.log"));
  if (m_path.empty()) return kCancelled;
  const std::vector<unsigned int> words = readLogs();
  if (words.empty()) {
    wxMessageBox("There isn't log information", "Information", wxOK);
    return kDone;
  }
  if (writeLogFile(m_path, words)) wxMessageBox("Log file created", "Information", wxOK);
  return kDone;
}

// --- Read Memory -------------------------------------------------------------------------------------

bool ReadMemActionHandler::cannotOpenInputFile() {
  std::vector<uint8_t> bytes;
  if (!ParamFlashReadFile(m_path, kMaxInputBytes, bytes, nullptr)) return true;
  return !formats::DecodeTextLines(bytes, m_input);
}

std::string ReadMemActionHandler::ReadAddress(const std::string& line) {
  formats::tS_ReadMemLine request;
  if (!formats::ParseReadMemLine(line, request)) return std::string();
  std::vector<uint32_t> words;
  // A count no single confirm can carry is a failed read, and so is a target that is no longer the
  // authenticated adapter: neither is asked of any adapter.
  if (formats::CountFitsOneRead(request.count) && TargetStillAuthenticated()) {
    if (m_staActions->ReadMem(request.address, request.count, words) != 1) words.clear();
  }
  return formats::ReadMemOutputLine(request, words);
}

bool ReadMemActionHandler::cannotCreateOutputFile(const std::vector<std::string>& lines) {
  // The former contents are replaced only once every line is written.
  return !ParamFlashWriteFile(m_path, formats::ReadMemOutputBytes(lines), nullptr);
}

int ReadMemActionHandler::exec(TreeItem* item) {
  if (isNotPossibleToExecuteTheAction(item)) return kRefused;
  m_path = Utf8(getInputFilePath("Choose a text input file", "txt file (*.txt)|*.txt"));
  if (m_path.empty()) return kCancelled;
  if (cannotOpenInputFile()) return kRefused;
  std::vector<std::string> output;
  {
    DiagnosisBusy busy("Please wait...");
    for (const std::string& line : m_input) output.push_back(ReadAddress(line));
  }
  if (m_input.empty()) return kDone;
  m_path = Utf8(getOutputFilePath("txt file (*.txt)|*.txt"));
  if (m_path.empty()) return kCancelled;
  if (cannotCreateOutputFile(output)) return kRefused;
  return kDone;
}
