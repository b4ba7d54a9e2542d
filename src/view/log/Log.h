// Log: the "Event Viewer" frame, a three-column grid (date, time, event) over the event log. One
// viewer exists at a time; the main frame creates it hidden, shows and hides it, and destroys it.
// Escape and the close box hide it as well.
// Engine threads never touch it: they ask for new rows with NotifyNewEvents, which hands over to the
// GUI thread and is dropped there when the viewer has gone or is hidden.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <wx/frame.h>
#include <wx/string.h>

#include "Logger.h"

class wxGrid;
class wxPanel;

class Log : public wxFrame {
 public:
  static const long ID_PANEL1;
  static const long ID_GRID1;

  // Builds the viewer (hidden) and makes it the instance.
  static Log* CreateInstance(wxWindow* parent);
  // The instance or null. GUI thread only.
  static Log* GetInstance();
  // Destroys the window at once and clears the pointer.
  static void DestroyInstance();

  // Any thread: the event log has grown; a shown viewer adds the rows it does not show yet, in log
  // order, on the GUI thread.
  static void NotifyNewEvents();

  // Showing first refreshes the grid (only the missing rows when it is already shown, otherwise the
  // whole log), then shows or hides the frame.
  bool Show(bool show = true) override;

  // newestOnly: add the events logged since the last row (the newest one when a single event came
  // in); otherwise rebuild the grid from the whole log.
  void UpdateGridContent(bool newestOnly);
  // Appends one read-only, centred row.
  void AddEvent(const Logger::tS_Event& event);

  // Adds the grid's rows under an "Events" title to the text file at the path (created when missing).
  // The file is written beside the target and renamed over it once whole: on failure it keeps what it
  // held, no temporary file stays, and the reason goes to `error` and the error log; never fatal. The
  // busy window shows meanwhile.
  bool SaveToFile(wxString path, wxString* error = nullptr);
  // An existing file larger than this is not taken up (it is no event-viewer save).
  static constexpr uint64_t kMaxSaveFileSize = 64u << 20;

  wxGrid* GetGrid() const { return m_grid; }

  // Called when the viewer hid itself (Escape, the close box): whoever shows it keeps its own state
  // (the main frame's check item) in step.
  void SetOnHidden(std::function<void()> onHidden) { m_onHidden = std::move(onHidden); }

 private:
  Log(wxWindow* parent, wxWindowID id);
  ~Log() override;
  // A close request that may be refused (the close box) hides the viewer; one that may not (the
  // program ends) lets it go.
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);

  wxPanel* m_panel = nullptr;
  wxGrid* m_grid = nullptr;
  size_t m_shown = 0;  // events of the log that have a row
  std::function<void()> m_onHidden;

  static Log* s_instance;
};
