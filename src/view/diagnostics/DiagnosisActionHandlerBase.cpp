// The diagnosis actions: read core, logs and memory of the authenticated adapter into files.
#include "DiagnosisActionHandlerBase.h"

#include <sys/stat.h>

#include <chrono>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "BoxParent.h"
#include "BusyWait.h"
#include "DiagnosisFormats.h"
#include "EngineQuiet.h"
#include "IEngineWrapper.h"
#include "ParamFlash.h"
#include "TreeItem.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"

namespace formats = diagnosis_formats;

namespace {

constexpr int kDone = 1, kCancelled = 0, kNotSupported = -1, kRefused = -2;

std::string Utf8(const wxString& text) { return text.ToStdString(wxConvUTF8); }

// The path the user chose. GTK's dialog answers from its native chooser, which a dialog answered
// without being shown (an answer given by a dialog hook) never filled: then the path it was given.
wxString ChosenPath(const wxFileDialog& dialog) {
  wxString path = dialog.GetPath();
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
  return path;
}

// A count with thousands separated by commas, as the messages give sizes.
std::string Grouped(uint64_t n) {
  std::string digits = std::to_string(n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
  return digits;
}

// Whether the name holds a file of its own (followed through its links): a pipe or a device, or no file
// at all, is no former file that could have been kept.
bool FileAt(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What a failed write to `path` left, as the end of the message that tells it.
std::string Left(const std::string& path, tE_SaveLeft left) {
  switch (left) {
    case SAVE_LEFT_FORMER: return FileAt(path) ? " A former file of that name is kept as it was." : "";
    case SAVE_LEFT_DAMAGED: return " Its former contents could not all be put back: that file is damaged.";
    case SAVE_LEFT_NOT_A_FILE: break;  // a pipe or a device: no former file
  }
  return "";
}

std::string NotWritten(const std::string& path, const std::string& why, tE_SaveLeft left) {
  return "Cannot write " + path + " (" + DiagnosisActionHandlerBase::WriteReason(why) + ")." + Left(path, left);
}

// A save that cannot begin, told before anything is read: a link on the way that is not followed, or a
// folder that takes no new file.
std::string NoNewFile(const std::string& path, const std::string& why) {
  return "Cannot write " + path + ": " + (why.empty() ? "its folder does not take new files" : why) +
         ". Nothing was read from the Adaptor.";
}

// Counts for the busy window: the progress of Read Memory moves at most this often (a file of
// millions of lines that read nothing would otherwise spend its time redrawing the count).
constexpr auto kCountEvery = std::chrono::milliseconds(10);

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

std::string DiagnosisActionHandlerBase::WhyReadFailed() {
  return TargetStillAuthenticated() ? "the Adaptor gave no full answer" : "another Adaptor was logged in";
}

std::string DiagnosisActionHandlerBase::WriteReason(const std::string& why) {
  const size_t colon = why.rfind(": ");
  return colon == std::string::npos ? why : why.substr(colon + 2);
}

int DiagnosisActionHandlerBase::Failed(const std::string& text) {
  m_failure = text;
  return kRefused;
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
  wxFileDialog dialog(box_parent::For(), wxEmptyString, wxEmptyString, wxEmptyString, wildcard,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  dialog.SetDirectory(wxGetHomeDir());
  dialog.Centre(wxBOTH);
  return dialog.ShowModal() == wxID_OK ? ChosenPath(dialog) : wxString();
}

wxString DiagnosisActionHandlerBase::getInputFilePath(const wxString& message, const wxString& wildcard) {
  wxFileDialog dialog(box_parent::For(), message, wxEmptyString, wxEmptyString, wildcard,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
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

bool ReadCoreActionHandler::cannotOpenCoreDumpFile(std::string* why) { return !ParamFlashCanSave(m_path, why); }

uint32_t ReadCoreActionHandler::readMemory() {
  std::vector<unsigned char> block(formats::kDumpBlockBytes);
  const unsigned total = formats::kDumpBlocks + static_cast<unsigned>(formats::RegisterAddresses().size());
  uint32_t k = 0;
  for (; k < formats::kDumpBlocks; ++k) {
    if (!read_size(k * formats::kDumpBlockBytes, formats::kDumpBlockBytes, block.data())) break;
    // The adapter sends each word least significant byte first; the dump holds it the other way round.
    for (size_t w = 0; w < formats::kDumpBlockWords; ++w)
      for (int b = 3; b >= 0; --b) m_dump.push_back(block[4 * w + static_cast<size_t>(b)]);
    if (m_busy) m_busy->SetProgress(k + 1, total);
  }
  return k;
}

bool ReadCoreActionHandler::cannotOpenRegsFile(std::string* why) {
  return !ParamFlashCanSave(formats::RegisterPath(m_path), why);
}

size_t ReadCoreActionHandler::readRegs() {
  const std::vector<uint32_t> addresses = formats::RegisterAddresses();
  const unsigned total = formats::kDumpBlocks + static_cast<unsigned>(addresses.size());
  unsigned char word[4];
  size_t n = 0;
  for (; n < addresses.size(); ++n) {
    if (!read_size(addresses[n], 4, word)) break;
    const uint32_t value = static_cast<uint32_t>(word[0]) | (static_cast<uint32_t>(word[1]) << 8) |
                           (static_cast<uint32_t>(word[2]) << 16) | (static_cast<uint32_t>(word[3]) << 24);
    m_regs += formats::RegisterLine(addresses[n], value);
    if (m_busy) m_busy->SetProgress(formats::kDumpBlocks + static_cast<unsigned>(n) + 1, total);
  }
  return n;
}

int ReadCoreActionHandler::execPensa() {
  m_path = Utf8(getOutputFilePath("core dump (*.out)|*.out"));
  if (m_path.empty()) return kCancelled;
  const std::string regsPath = formats::RegisterPath(m_path);
  // Told before the long read, not after it.
  std::string refusal;
  if (cannotOpenCoreDumpFile(&refusal)) return Failed(NoNewFile(m_path, refusal));
  const size_t registers = formats::RegisterAddresses().size();
  m_dump.clear();
  m_dump.reserve(formats::kDumpBlocks * formats::kDumpBlockBytes);
  m_regs.clear();
  std::string failure;
  {
    EngineQuiet quiet;
    BusyWait busy("Please wait...", formats::kDumpBlocks + static_cast<unsigned>(registers));
    m_busy = &busy;
    const uint32_t blocks = readMemory();
    // The files are written on a worker thread while the busy window repaints (BusyWait): flushing a
    // megabyte to a slow disk, or into a pipe whose reader is slow, takes longer than a repaint may wait.
    std::string why;
    tE_SaveLeft left = SAVE_LEFT_FORMER;
    if (blocks < formats::kDumpBlocks) {
      // Part of a dump is no dump: the user's file keeps what it held.
      failure = "Cannot generate core dump: " + Grouped(blocks) + " of the " + Grouped(formats::kDumpBlocks) +
                " memory blocks (" + Grouped(m_dump.size()) + " of " +
                Grouped(uint64_t(formats::kDumpBlocks) * formats::kDumpBlockBytes) + " bytes) were read, then " +
                WhyReadFailed() + ". Nothing was written to " + m_path + ".";
    } else if (!ParamFlashWriteFile(m_path, m_dump, &why, &left)) {
      failure = NotWritten(m_path, why, left);
    } else if (cannotOpenRegsFile(&refusal)) {
      const std::string cause = refusal.empty() ? "its folder no longer takes new files"
                                                : regsPath + " cannot be written (" + refusal + ")";
      failure = "The memory dump " + m_path + " was written, but " + cause +
                ": the registers were not read and nothing was written to " + regsPath + ".";
    } else {
      const size_t read = readRegs();
      if (read < registers)
        failure = "The memory dump " + m_path + " was written, but only " + Grouped(read) + " of the " +
                  Grouped(registers) + " registers were read, then " + WhyReadFailed() + ". Nothing was written to " +
                  regsPath + ".";
      else if (!ParamFlashWriteFile(regsPath, std::vector<uint8_t>(m_regs.begin(), m_regs.end()), &why, &left))
        failure = "The memory dump " + m_path + " was written, but " + regsPath + " could not be (" +
                  WriteReason(why) + ")." + Left(regsPath, left);
    }
    m_busy = nullptr;
  }
  return failure.empty() ? kDone : Failed(failure);
}

int ReadCoreActionHandler::execVyra(bool waitAfterActivation, unsigned char (&hostMac)[6]) {
  bool extmem = false;
  if (!m_engineWrapper->Is_EXTMEM_ME(extmem)) return kRefused;
  if (!extmem) {
    m_path = Utf8(getOutputFilePath("core dump (*.bin)|*.bin"));
    if (m_path.empty()) return kCancelled;
    // Told before the adapter dumps and restarts, not after the capture.
    std::string refusal;
    if (cannotOpenCoreDumpFile(&refusal)) return Failed(NoNewFile(m_path, refusal));
  }
  engine_app::Engine* engine = engine_app::Engine::Current();
  // The dialog may have let the user log in to another adapter meanwhile.
  if (!engine || !TargetStillAuthenticated()) return kRefused;
  // The engine's pause after the request repaints this window as it goes.
  BusyWait busy("Please wait...");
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

bool ReadLogsActionHandler::readLogs(std::vector<unsigned int>& words) {
  std::vector<uint32_t> read;
  if (!TargetStillAuthenticated() || m_staActions->ReadLogs(read) != 1) return false;
  words.assign(read.begin(), read.end());
  return true;
}

bool ReadLogsActionHandler::writeLogFile(const std::string& path, const std::vector<unsigned int>& words,
                                         std::string* why, tE_SaveLeft* left) {
  const std::string text = formats::LogText(std::vector<uint32_t>(words.begin(), words.end()));
  return ParamFlashWriteFile(path, std::vector<uint8_t>(text.begin(), text.end()), why, left);
}

int ReadLogsActionHandler::execPensa() {
  m_path = Utf8(getOutputFilePath("debug log (*.log)|*.log"));
  if (m_path.empty()) return kCancelled;
  std::string refusal;
  if (!ParamFlashCanSave(m_path, &refusal)) return Failed(NoNewFile(m_path, refusal));
  std::vector<unsigned int> words;
  std::string why;
  tE_SaveLeft left = SAVE_LEFT_FORMER;
  bool read = false, written = false;
  {
    BusyWait busy("Please wait...", 1);
    read = readLogs(words);
    busy.SetProgress(1, 1);
    written = read && !words.empty() && writeLogFile(m_path, words, &why, &left);
  }
  if (!read) return Failed("Cannot read the log: " + WhyReadFailed() + ". Nothing was written to " + m_path + ".");
  if (words.empty()) {
    wxMessageBox("There isn't log information", "Information", wxOK, box_parent::For());
    return kDone;
  }
  if (!written) return Failed(NotWritten(m_path, why, left));
  wxMessageBox("Log file created", "Information", wxOK, box_parent::For());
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

bool ReadMemActionHandler::cannotCreateOutputFile(const std::vector<std::string>& lines, std::string* why,
                                                  tE_SaveLeft* left) {
  // The former contents are replaced only once every line is written.
  BusyWait busy("Please wait...");
  return !ParamFlashWriteFile(m_path, formats::ReadMemOutputBytes(lines), why, left);
}

int ReadMemActionHandler::exec(TreeItem* item) {
  if (isNotPossibleToExecuteTheAction(item)) return kRefused;
  m_path = Utf8(getInputFilePath("Choose a text input file", "txt file (*.txt)|*.txt"));
  if (m_path.empty()) return kCancelled;
  if (cannotOpenInputFile()) return kRefused;
  if (m_input.empty()) return kDone;
  const size_t total = m_input.size();
  std::vector<std::string> output;
  output.reserve(total);
  {
    // One adapter read per line, hours for a long file: the count moves and "Stop" ends the reads.
    EngineQuiet quiet;
    BusyWait busy("Please wait...", static_cast<unsigned>(total), true);
    auto counted = std::chrono::steady_clock::now();
    while (output.size() < total && !BusyWait::StopRequested()) {
      output.push_back(ReadAddress(m_input[output.size()]));
      const auto now = std::chrono::steady_clock::now();
      if (now - counted >= kCountEvery || output.size() == total) {
        busy.SetProgress(static_cast<unsigned>(output.size()), static_cast<unsigned>(total));
        counted = now;
      } else {
        BusyWait::Pump();
      }
    }
  }
  const size_t read = output.size();
  if (read == 0) {
    wxMessageBox("Read Memory was stopped before any line was read. Nothing was saved.", "Read Memory", wxOK,
                 box_parent::For());
    return kDone;
  }
  m_path = Utf8(getOutputFilePath("txt file (*.txt)|*.txt"));
  if (m_path.empty()) return kCancelled;
  if (read < total) output.push_back(formats::ReadMemStoppedLine(read, total));
  std::string why;
  tE_SaveLeft left = SAVE_LEFT_FORMER;
  if (cannotCreateOutputFile(output, &why, &left)) return Failed(NotWritten(m_path, why, left));
  if (read < total)
    wxMessageBox("Read Memory was stopped after " + Grouped(read) + " of " + Grouped(total) + " lines. " + m_path +
                     " holds the lines read and ends with a line that marks it incomplete.",
                 "Read Memory", wxOK, box_parent::For());
  return kDone;
}
