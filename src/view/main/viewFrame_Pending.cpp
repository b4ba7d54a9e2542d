// The handlers of the main frame whose commands and windows are not built yet: each does nothing.
// Each moves to its own source file (commands, customisation, launchers) when it is built.
#include "viewFrame.h"

// About box and temperature view.
void viewFrame::OnAbout(wxCommandEvent&) {}
void viewFrame::OnMenuItemViewTempSelected1(wxCommandEvent&) {}

// Read Memory, Read Core and Read Logs.
void viewFrame::OnMenuItemReadMemSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemReadCoreSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemReadLogsSelected(wxCommandEvent&) {}
