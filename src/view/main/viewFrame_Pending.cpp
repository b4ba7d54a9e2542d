// The handlers of the main frame whose commands and windows are not built yet: each does nothing.
// Each moves to its own source file (commands, customisation, launchers) when it is built.
#include "viewFrame.h"

// Device commands, help and pop-up menu.
void viewFrame::OnAbout(wxCommandEvent&) {}
void viewFrame::OnHelpContents(wxCommandEvent&) {}
void viewFrame::OnMenuItemUpgradeSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemRestart(wxCommandEvent&) {}
void viewFrame::OnMenuItemFactoryReset(wxCommandEvent&) {}
void viewFrame::OnMenuItemChangeHfidSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemChangeNetworkSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemChangeMACSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemSlaveChangeMACSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemSetIPAddressSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemK4GenDownloableFwImg(wxCommandEvent&) {}
void viewFrame::OnMenuItemViewTempSelected1(wxCommandEvent&) {}
void viewFrame::OnMenuItemMuteCorvantaSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemLogger(wxCommandEvent&) {}
void viewFrame::OnMenuItemRegisterMeasSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemUnregisterMeasSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemRecordSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemToolsAuthorize(wxCommandEvent&) {}
void viewFrame::OnMenuItemToolsUkeStart(wxCommandEvent&) {}
void viewFrame::OnMenuItemToolsUkeRandomize(wxCommandEvent&) {}
void viewFrame::OnMenuItemToolsPatchK7CBtn(wxCommandEvent&) {}
void viewFrame::OnMenuPopUpChangeNick(wxCommandEvent&) {}
void viewFrame::OnPopUpMenuItemChangeNetSelected(wxCommandEvent&) {}
void viewFrame::OnMenuPopUpUpgradeFW(wxCommandEvent&) {}
void viewFrame::OnMenuPopUpRestart(wxCommandEvent&) {}
void viewFrame::OnMenuPopUpFactoryReset(wxCommandEvent&) {}
void viewFrame::OnMenuPopUpChangeDPW(wxCommandEvent&) {}
void viewFrame::OnMenuPopUpViewDPW(wxCommandEvent&) {}
void viewFrame::OnMenuPopUpMutePLC(wxCommandEvent&) {}

// Customisation load and save.
void viewFrame::OnMenuItemLoadfromAdaptor(wxCommandEvent&) {}
void viewFrame::OnMenuItemLoadfromTVK(wxCommandEvent&) {}
void viewFrame::OnMenuItemLoadfromParamconfig(wxCommandEvent&) {}
void viewFrame::OnMenuItemLoadfromCastelor(wxCommandEvent&) {}
void viewFrame::OnMenuItemLoadfromScript(wxCommandEvent&) {}
void viewFrame::OnMenuItemSavetoAdaptor(wxCommandEvent&) {}
void viewFrame::OnMenuItemSavetoTVK(wxCommandEvent&) {}
void viewFrame::OnMenuItemSavetoParamconfig(wxCommandEvent&) {}
void viewFrame::OnMenuItemSavetoCastelor(wxCommandEvent&) {}
void viewFrame::OnMenuItemSavetoScript(wxCommandEvent&) {}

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
void viewFrame::OnMenuItemLEDBtns(wxCommandEvent&) {}
void viewFrame::OnMenuItemLEDPhyExt(wxCommandEvent&) {}
void viewFrame::OnMenuItemCapsModes(wxCommandEvent&) {}
void viewFrame::OnMenuItemQoSCustom(wxCommandEvent&) {}
void viewFrame::OnMenuItemIGMP(wxCommandEvent&) {}
void viewFrame::OnMenuItemNNMv2(wxCommandEvent&) {}
void viewFrame::OnMenuItemWeakSister(wxCommandEvent&) {}
void viewFrame::OnMenuItemUserManufacIDSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemUserSettingsSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemTR69Master(wxCommandEvent&) {}
void viewFrame::OnMenuItemNetworkInterfacesSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemAuthenticationModeSelected(wxCommandEvent&) {}
void viewFrame::OnMenuItemTR69(wxCommandEvent&) {}
void viewFrame::OnMenuItemK4SSLCert(wxCommandEvent&) {}
