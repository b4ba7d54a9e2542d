// The handlers of the main frame whose commands and windows are not built yet: each does nothing.
// Each moves to its own source file (commands, customisation, launchers) when it is built.
#include "viewFrame.h"

// About box and temperature view.
void viewFrame::OnAbout(wxCommandEvent&) {}
void viewFrame::OnMenuItemViewTempSelected1(wxCommandEvent&) {}

// Window launchers.
void viewFrame::OnMenuItemReadMemSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemReadCoreSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemReadLogsSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemReadMemBlocksSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemTestHWSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemBridgeTableSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemTrafficGenerator(wxCommandEvent&) {}
void viewFrame::OnMenuItemViewMeasSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemSnifferEnable(wxCommandEvent&) {}
void viewFrame::OnMenuItemSnifferDisable(wxCommandEvent&) {}
void viewFrame::OnMenuItemToolsDSLInterference(wxCommandEvent&) {}
void viewFrame::OnMenuItemAMAPK3Selected(wxCommandEvent&) {}
void viewFrame::OnMenuItemAMAPK7Selected(wxCommandEvent&) {}
void viewFrame::OnMenuItemDynamicNotchesSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemIDLEMode(wxCommandEvent&) {}
void viewFrame::OnMenuItemHardwareSettings(wxCommandEvent&) {}
void viewFrame::OnMenuItemFlowCtrlSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemLEDPhyExt(wxCommandEvent&) {}
void viewFrame::OnMenuItemCapsModes(wxCommandEvent&) {}
void viewFrame::OnMenuItemIGMP(wxCommandEvent&) {}
void viewFrame::OnMenuItemNNMv2(wxCommandEvent&) {}
void viewFrame::OnMenuItemWeakSister(wxCommandEvent&) {}
void viewFrame::OnMenuItemUserManufacIDSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemUserSettingsSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemTR69Master(wxCommandEvent&) {}
void viewFrame::OnMenuItemAuthenticationModeSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemTR69(wxCommandEvent&) {}
