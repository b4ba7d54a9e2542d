// The main frame's record menu item: starts or stops appending every accepted Vyra record to a
// sequence file. Recording is on while the registration manager holds a file, so a file the manager
// closed itself (its first reset) is never closed twice.
#pragma once

#include <wx/string.h>

class MeasHandlerVyra;
class wxWindow;

// What the toggle asks of the user and shows.
class IMeasRecordUi {
 public:
  virtual ~IMeasRecordUi() = default;
  // The file to record into; false when the user cancelled.
  virtual bool AskRecordPath(wxString& path) = 0;
  virtual void ShowStatus(const wxString& text) = 0;
  // Why recording did not start, in a box that stays until the user closes it: the status text alone
  // is rewritten by the tree's next tick.
  virtual void ShowRefusal(const wxString& text) = 0;
};

// Stops recording (closes the file, "Recording Stopped") or asks for a file and starts ("Recording all
// APCHANNEL_MONITOR.IND packets..."). A file that cannot be opened leaves recording off and says why,
// on the status bar and in one box. True when recording is on afterwards.
bool ToggleMeasRecording(MeasHandlerVyra& manager, IMeasRecordUi& ui);

// The same with the save dialog ("Save all incoming APCHANNEL_MONITOR indications to...", seq files,
// starting in the home folder) over `parent`, the main frame's status bar, and a refusal's box over `parent`.
bool ToggleMeasRecording(wxWindow* parent);
