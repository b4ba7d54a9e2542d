/*
 * Runs the Read Memory Blocks dialog and its file work. On Start the window targets the
 * authenticated adapter and picks the word layout from the chip line. It then calls prepareFiles,
 * which reads the input into lines, creates the output beside its path, writes the header part and
 * builds the Sampler. Next comes start once per iteration, each followed by a pause of Period
 * seconds, then end, which patches the entry count and puts the file in place, and finally
 * closeFiles. The handler keeps the first failure text in m_failure, and every device read goes
 * through read_size with pending events pumped first.
 */
#include "ReadMemBlocksWnd.h"

#include <unistd.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "BusyWait.h"
#include "IEngineWrapper.h"
#include "ParamFlash.h"
#include "StatusBarHelper.h"
#include "common_ui.h"

namespace sampling = mem_block_sampling;

namespace {
constexpr int kDone = 1, kCancelled = 0, kFailed = -2;
// Scales Period seconds to milliseconds; tests shorten it through SetSecondMsForTesting.
std::atomic<int> g_secondMs{1000};

// The box for a file that could not be used, with the reason when the output file was the one.
wxString FilesError(const std::string& why) {
  return why.empty() ? wxString("Files error") : "Files error:\n" + wxString::FromUTF8(why.c_str());
}
}  // namespace

// --- the file work ------------------------------------------------------------------------------------

ReadMemBlocksActionHandler::ReadMemBlocksActionHandler() = default;

ReadMemBlocksActionHandler::~ReadMemBlocksActionHandler() { closeFiles(); }

bool ReadMemBlocksActionHandler::TargetTheAuthenticatedAdapter() {
  std::string authenticated;
  // The engine wrapper, the station actions, an authenticated session and a non-empty device name
  // are all required; otherwise m_target is left as it was.
  if (!m_staActions || !m_engineWrapper || !m_engineWrapper->IsAuthenticated() ||
      !m_engineWrapper->GetAuthDevice(authenticated) || authenticated.empty())
    return false;
  m_target = authenticated;
  return true;
}

bool ReadMemBlocksActionHandler::cannotOpenInputFile() {
  std::vector<uint8_t> bytes;
  // The whole input, at most kMaxInputBytes, is read at once and split; every pass reuses these
  // lines.
  if (!ParamFlashReadFile(m_path, sampling::kMaxInputBytes, bytes, nullptr)) return true;
  m_lines = sampling::SplitLines(std::string(bytes.begin(), bytes.end()));
  return false;
}

bool ReadMemBlocksActionHandler::cannotCreateOutputFile() {
  const int fd = ParamFlashCreateBeside(m_path, m_temp, &m_failure);
  if (fd < 0) return true;
  m_output = ::fdopen(fd, "wb");
  if (!m_output) {
    // fdopen failed while the descriptor is still open, so it is closed and the empty temporary
    // file is removed.
    m_failure = WriteFailure();
    ::close(fd);
    std::remove(m_temp.c_str());
    m_temp.clear();
    return true;
  }
  return false;
}

bool ReadMemBlocksActionHandler::cannotReadHeaderFromInputFile() {
  // An empty input, or a first line of a single character (its line end only), yields no header.
  return m_lines.empty() || !sampling::HeaderOf(m_lines[0], m_header);
}

std::string ReadMemBlocksActionHandler::WriteFailure() const {
  const int error = errno != 0 ? errno : EIO;  // taken before the text is made, which may set it
  return "cannot write " + m_path + ": " + std::strerror(error);
}

void ReadMemBlocksActionHandler::Wrote(const std::string& bytes) {
  errno = 0;
  // errno is cleared first, so WriteFailure names this fwrite's error, or EIO if fwrite set none;
  // only the first failure is kept, and later writes still run.
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_output) == bytes.size() || !m_failure.empty()) return;
  m_failure = WriteFailure();
}

void ReadMemBlocksActionHandler::writeHeaderForOutputFile() {
  const std::string part = sampling::HeaderPart(m_header);
  // Kept so that end() can seek back and overwrite the zero count once all passes are done.
  m_countPosition = static_cast<long>(sampling::CountOffset(m_header));
  Wrote(part);
  // The Sampler gets every line after the header, and its read callback pumps pending events
  // before each group read.
  m_sampler = std::make_unique<sampling::Sampler>(std::vector<std::string>(m_lines.begin() + 1, m_lines.end()),
                                                  [this](uint32_t base, uint32_t size, uint8_t* out) {
                                                    BusyWait::Pump();
                                                    return read_size(base, size, out);
                                                  });
}

int ReadMemBlocksActionHandler::prepareFiles() {
  const wxString input = getInputFilePath("Choose an input file", "bin file (*.*)|*.*");
  if (input.empty()) return kCancelled;
  // m_path holds the input path until the output is chosen and then the output path, which
  // WriteFailure names.
  m_path = input.ToStdString(wxConvUTF8);
  if (cannotOpenInputFile()) return kFailed;
  const wxString output = getOutputFilePath("output file (*.*)|*.*");
  if (output.empty()) return kCancelled;
  m_path = output.ToStdString(wxConvUTF8);
  if (cannotCreateOutputFile()) return kFailed;
  // The header is checked only after the output exists, so a missing header must close the output
  // and remove the temporary file.
  if (cannotReadHeaderFromInputFile()) {
    closeFiles();
    return kFailed;
  }
  writeHeaderForOutputFile();
  return kDone;
}

void ReadMemBlocksActionHandler::parseInputFile() {
  // Does nothing before prepareFiles has succeeded or after the output has been closed.
  if (!m_sampler || !m_output) return;
  m_sampler->Pass(m_noSwap != 0, [this](const std::string& bytes) { Wrote(bytes); });
}

void ReadMemBlocksActionHandler::start(unsigned char noSwap) {
  m_noSwap = noSwap;
  parseInputFile();
}

bool ReadMemBlocksActionHandler::end() {
  if (!m_output) return false;
  // The first failure is the one told.
  const auto step = [this](bool done) {
    if (!done && m_failure.empty()) m_failure = WriteFailure();
    return done;
  };
  // The count is patched only if no write has failed; each failing step records its errno text
  // only when none was kept before.
  if (m_failure.empty() && step(std::fseek(m_output, m_countPosition, SEEK_SET) == 0))
    Wrote(sampling::CountBytes(EntryCount()));
  step(std::fflush(m_output) == 0);
  // fsync comes before fclose so the data reaches the disk before ParamFlashFinishBeside puts the
  // file in place.
  step(::fsync(::fileno(m_output)) == 0);
  step(std::fclose(m_output) == 0);
  m_output = nullptr;
  bool ok = m_failure.empty();
  // Put in place as every save is: renamed over a file, written into a pipe or a file with other names.
  if (ok) ok = ParamFlashFinishBeside(m_temp, m_path, &m_failure);
  // On any failure the temporary file is removed, leaving an older output untouched.
  if (!ok) std::remove(m_temp.c_str());
  m_temp.clear();
  return ok;
}

void ReadMemBlocksActionHandler::closeFiles() {
  // An output not completed by end() never replaces the file it was meant for.
  if (m_output) {
    std::fclose(m_output);
    m_output = nullptr;
    std::remove(m_temp.c_str());
    m_temp.clear();
  }
  m_lines.clear();
}

// --- the window ---------------------------------------------------------------------------------------

const long ReadMemBlocksWnd::ID_STATICTEXT1 = wxNewId();
const long ReadMemBlocksWnd::ID_TEXTCTRL_PERIOD = wxNewId();
const long ReadMemBlocksWnd::ID_STATICTEXT2 = wxNewId();
const long ReadMemBlocksWnd::ID_STATICTEXT3 = wxNewId();
const long ReadMemBlocksWnd::ID_TEXTCTRL_ITER = wxNewId();
const long ReadMemBlocksWnd::ID_BUTTON_START = wxNewId();
const long ReadMemBlocksWnd::ID_BUTTON_STOP = wxNewId();
const long ReadMemBlocksWnd::ID_PANEL1 = wxNewId();

ReadMemBlocksWnd::ReadMemBlocksWnd(TreeItem*, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxModalWindow(parent, id, "Read Memory Blocks", pos, size) {
  auto* panel = new wxPanel(this, static_cast<int>(ID_PANEL1));
  auto* rows = new wxBoxSizer(wxVERTICAL);
  auto* periodRow = new wxBoxSizer(wxHORIZONTAL);
  periodRow->Add(new wxStaticText(panel, static_cast<int>(ID_STATICTEXT1), "Period"), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_period = new wxTextCtrl(panel, static_cast<int>(ID_TEXTCTRL_PERIOD), "1");
  periodRow->Add(m_period, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  periodRow->Add(new wxStaticText(panel, static_cast<int>(ID_STATICTEXT2), "secs"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
                 5);
  rows->Add(periodRow, 0, wxEXPAND);
  auto* iterRow = new wxBoxSizer(wxHORIZONTAL);
  iterRow->Add(new wxStaticText(panel, static_cast<int>(ID_STATICTEXT3), "Iterations"), 0,
               wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_iterations = new wxTextCtrl(panel, static_cast<int>(ID_TEXTCTRL_ITER), "1");
  iterRow->Add(m_iterations, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  rows->Add(iterRow, 0, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_start = new wxButton(panel, static_cast<int>(ID_BUTTON_START), "Start");
  m_stop = new wxButton(panel, static_cast<int>(ID_BUTTON_STOP), "Stop");
  buttons->Add(m_start, 0, wxALL, 5);
  buttons->Add(m_stop, 0, wxALL, 5);
  rows->Add(buttons, 0, wxALIGN_CENTER);
  panel->SetSizer(rows);
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(panel, 1, wxEXPAND);
  SetSizerAndFit(frameSizer);
  Centre(wxBOTH);
  common_ui::SetWindowIcon(this);
  initTextLabels();

  Bind(wxEVT_BUTTON, &ReadMemBlocksWnd::OnButtonOKClick, this, static_cast<int>(ID_BUTTON_START));
  Bind(wxEVT_BUTTON, &ReadMemBlocksWnd::OnButtonCancelClick, this, static_cast<int>(ID_BUTTON_STOP));
  Bind(wxEVT_CLOSE_WINDOW, &ReadMemBlocksWnd::OnClose, this);
}

ReadMemBlocksWnd::~ReadMemBlocksWnd() = default;

// A negative value restores the 1,000 ms default; 0 makes every pause last 0 ms.
void ReadMemBlocksWnd::SetSecondMsForTesting(int ms) { g_secondMs = ms < 0 ? 1000 : ms; }

void ReadMemBlocksWnd::initTextLabels() {
  m_period->SetValue("1");
  m_iterations->SetValue("1");
}

int ReadMemBlocksWnd::getPeriod() const { return wxAtoi(m_period->GetValue()); }
int ReadMemBlocksWnd::getIterations() const { return wxAtoi(m_iterations->GetValue()); }

void ReadMemBlocksWnd::OnButtonOKClick(wxCommandEvent&) {
  ReadMemBlocksActionHandler handler;
  // The reads go to the adapter authenticated now, and stop reading (entries marked failed) if another
  // one is logged in meanwhile. Without one no file is asked for, and the user is told why.
  if (!handler.TargetTheAuthenticatedAdapter()) {
    StatusBar_MsgBoxFailed("Cannot connect to the Adaptor");
    EndModal(wxID_CANCEL);
    return;
  }
  engine_app::tE_ChipLine line = engine_app::CHIP_LINE_UNKNOWN;
  // A failed chip-line query counts as unknown, which gets the K3 byte swap like every line other
  // than the two K7 ones.
  if (m_engineWrapper && !m_engineWrapper->GetChipLine(line)) line = engine_app::CHIP_LINE_UNKNOWN;
  const unsigned char noSwap = (line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216) ? 1 : 0;

  const int prepared = handler.prepareFiles();
  // A cancelled dialog closes the window without a message; only -2 shows a box.
  if (prepared == kFailed) StatusBar_MsgBoxFailed(FilesError(handler.FailureText()));
  if (prepared != kDone) {
    EndModal(wxID_CANCEL);
    return;
  }
  const int iterations = getIterations();
  const int period = getPeriod();
  bool written;
  {
    BusyWait busy("Please Wait...");
    // wxAtoi gives 0 for non-numeric text; zero or negative Iterations makes no pass, but end()
    // still writes a file with only the header and a count of 0.
    for (int i = 0; i < iterations; ++i) {
      handler.start(noSwap);
      // The pause also follows the last pass; Period 3 at 1,000 ms a second waits 3,000 ms, and
      // the product is capped at 0x7FFFFFFF ms.
      if (period > 0) BusyWait::SleepMs(static_cast<int>(std::min<long long>(0x7FFFFFFF, 1LL * period * g_secondMs)));
    }
    // end() runs inside the BusyWait scope, so the wait covers the count write and the final
    // placing of the file.
    written = handler.end();
  }
  // end() has already closed the output, so this call only clears the lines.
  handler.closeFiles();
  if (!written) StatusBar_MsgBoxFailed(FilesError(handler.FailureText()));
  // The window ends with OK even when writing failed, after the user has been told.
  EndModal(wxID_OK);
}

void ReadMemBlocksWnd::OnButtonCancelClick(wxCommandEvent&) {}

void ReadMemBlocksWnd::OnClose(wxCloseEvent&) { EndModal(GetReturnCode()); }
