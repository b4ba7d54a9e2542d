// Log: the event viewer frame and its grid.
#include "Log.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include "BusyWait.h"
#include "ParamFlash.h"
#include "common_ui.h"
#include "wxAppErrorHandler.h"

const long Log::ID_PANEL1 = wxNewId();
const long Log::ID_GRID1 = wxNewId();
Log* Log::s_instance = nullptr;

Log* Log::CreateInstance(wxWindow* parent) {
  if (s_instance) DestroyInstance();
  s_instance = new Log(parent, wxID_ANY);
  return s_instance;
}

Log* Log::GetInstance() { return s_instance; }

void Log::DestroyInstance() {
  if (!s_instance) return;
  Log* viewer = s_instance;
  s_instance = nullptr;
  // At once, not at the next idle time: hand-overs still queued find no viewer and are dropped.
  delete viewer;
}

void Log::NotifyNewEvents() {
  wxAppConsole* app = wxAppConsole::GetInstance();
  if (!app) return;
  // The viewer is looked up on the GUI thread when the call runs, so a closed viewer is never touched.
  app->CallAfter([] {
    Log* viewer = Log::GetInstance();
    if (viewer && viewer->IsShown()) viewer->UpdateGridContent(true);
  });
}

Log::Log(wxWindow* parent, wxWindowID id) {
  Create(parent, id, "Event Viewer", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxSize(160, 328), wxTAB_TRAVERSAL);
  m_grid = new wxGrid(m_panel, ID_GRID1, wxDefaultPosition, wxDefaultSize);
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(m_grid, 1, wxALL | wxEXPAND, 5);
  m_panel->SetSizer(sizer);
  sizer->Fit(m_panel);
  Bind(wxEVT_CLOSE_WINDOW, &Log::OnClose, this);
  Bind(wxEVT_CHAR_HOOK, &Log::OnCharHook, this);

  m_grid->CreateGrid(0, 3, wxGrid::wxGridSelectCells);
  m_grid->SetColLabelValue(0, "Date");
  m_grid->SetColLabelValue(1, "Time");
  m_grid->SetColLabelValue(2, "Event");
  m_grid->AutoSizeColLabelSize(0);
  m_grid->AutoSizeColLabelSize(1);
  m_grid->AutoSizeColLabelSize(2);
  m_grid->EnableGridLines(true);
  m_grid->SetRowLabelSize(0);
  common_ui::SetWindowIcon(this);
}

Log::~Log() {
  if (s_instance == this) s_instance = nullptr;
}

void Log::OnClose(wxCloseEvent& event) {
  if (!event.CanVeto()) {
    event.Skip();  // destroyed: the destructor forgets the instance
    return;
  }
  // Hidden, not destroyed: the main frame shows it again from its "Event Viewer..." item.
  event.Veto();
  if (!IsShown()) return;
  Show(false);
  if (m_onHidden) m_onHidden();
}

void Log::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
    Close(false);
    return;
  }
  event.Skip();
}

bool Log::Show(bool show) {
  if (show) UpdateGridContent(IsShown());
  return wxFrame::Show(show);
}

void Log::UpdateGridContent(bool newestOnly) {
  Logger* log = Logger::GetInstance();
  if (newestOnly) {
    std::vector<Logger::tS_Event> fresh;
    log->GetLoggedEventsFrom(m_shown, fresh);
    for (const Logger::tS_Event& e : fresh) AddEvent(e);
    return;
  }
  std::vector<Logger::tS_Event> all;
  log->GetLoggedEvents(all);
  if (all.empty()) return;
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  m_shown = 0;
  for (const Logger::tS_Event& e : all) AddEvent(e);
  m_grid->Fit();
  m_panel->Layout();
  // Grow the window to show the whole grid where the screen allows; never shrink what the user set.
  const wxSize best = m_panel->GetBestSize();
  const wxSize now = GetClientSize();
  const wxSize screen = wxGetDisplaySize();
  SetClientSize(wxSize(std::min(std::max(now.x, best.x), screen.x * 9 / 10),
                       std::min(std::max(now.y, best.y), screen.y * 9 / 10)));
}

void Log::AddEvent(const Logger::tS_Event& event) {
  const bool appended = m_grid->AppendRows(1);
  wxAppErrorHandler::GetInstance()->assertion(__FILE__, __LINE__, appended);
  if (!appended) return;
  const int row = m_grid->GetNumberRows() - 1;
  const wxString* cells[3] = {&event.date, &event.time, &event.event};
  for (int col = 0; col < 3; ++col) {
    m_grid->SetCellValue(row, col, *cells[col]);
    m_grid->SetReadOnly(row, col, true);
    m_grid->SetCellAlignment(row, col, wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->AutoSizeColumn(col, true);
  }
  ++m_shown;
}

bool Log::SaveToFile(wxString path, wxString* error) {
  const std::string target(path.utf8_str());
  auto fail = [&](const std::string& why) {
    // Never fatal: the viewer and the program go on, the reason goes to the caller and the error log.
    if (error) *error = wxString::FromUTF8(why.c_str());
    wxAppErrorHandler::GetInstance()->message("Event viewer not saved: %s", why.c_str());
    return false;
  };
  // The file is written on a worker while the busy window repaints: a slow disk, or a pipe whose reader
  // is slow, holds no window.
  BusyWait busy("Saving data...");
  // The section goes after what the file holds; the whole file is then written beside the target and
  // renamed over it, so a full disk or a refused folder leaves the old file as it was.
  std::vector<uint8_t> bytes;
  if (wxFileExists(path)) {
    std::string why;
    if (!ParamFlashReadFile(target, kMaxSaveFileSize, bytes, &why)) return fail(why);
    if (!bytes.empty() && bytes.back() != '\n') bytes.push_back('\n');
  }
  const int rows = m_grid->GetNumberRows();
  if (rows > 0) {
    std::string text;
    const std::string stars(80, '*');
    text += "\n\n\n" + stars + "\n\tEvents\n\n" + stars + "\n\n";
    for (int r = 0; r < rows; ++r) {
      const wxString line = "Date: " + m_grid->GetCellValue(r, 0) + "\tTime: " + m_grid->GetCellValue(r, 1) +
                            "\tEvent: " + m_grid->GetCellValue(r, 2);
      text += std::string(line.utf8_str()) + "\n";
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  std::string why;
  if (!ParamFlashWriteFile(target, bytes, &why)) return fail(why);
  return true;
}
