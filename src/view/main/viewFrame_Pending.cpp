// The handlers of the main frame whose commands and windows are not built yet: each does nothing.
// Each moves to its own source file (commands, customisation, launchers) when it is built.
#include "viewFrame.h"

// About box and temperature view.
void viewFrame::OnAbout(wxCommandEvent&) {}
void viewFrame::OnMenuItemViewTempSelected1(wxCommandEvent&) {}

// Window launchers of the diagnostics and tools menus, and the TR-069 remote management window.
void viewFrame::OnMenuItemReadMemSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemReadCoreSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemReadLogsSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemReadMemBlocksSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemTestHWSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemTrafficGenerator(wxCommandEvent&) {}
void viewFrame::OnMenuItemSnifferEnable(wxCommandEvent&) {}
void viewFrame::OnMenuItemSnifferDisable(wxCommandEvent&) {}
void viewFrame::OnMenuItemToolsDSLInterference(wxCommandEvent&) {}
void viewFrame::OnMenuItemTR69(wxCommandEvent&) {}
