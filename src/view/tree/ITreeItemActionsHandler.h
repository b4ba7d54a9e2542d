// ITreeItemActionsHandler: every operation the user runs on an adapter of the network tree (login,
// restart, factory reset, renaming, network password, MAC and IP addresses, pairing, muting, K7C button
// patch, saved password, firmware upgrade), and the result codes of those actions.
#pragma once

#include <string>

#include <wx/string.h>

#include "interface/StaActionsTypes.h"

class TreeItem;

class ITreeItemActionsHandler {
 public:
  virtual ~ITreeItemActionsHandler() = default;

  enum ExitCode : int {
    EXIT_CODE_DONE = 0,
    EXIT_CODE_FAILED = 1,
    EXIT_CODE_CANCELLED = 2,      // by the user
    EXIT_CODE_NOT_SUPPORTED = 3,  // by this device type
  };

  // Login to the adapter of the item, or of the MAC text; the result is the device-login code.
  virtual int ConnectToDevice(TreeItem* item) = 0;
  virtual int ConnectToDevice(const std::string& mac) = 0;
  // 2 when the user cancelled, else 0 with the authorization status in `cnf`.
  virtual int AuthorizeRedezoZazizod(engine_app::tE_AUTHORIZE_CNF& cnf) = 0;
  virtual int PatchK7CBtn() = 0;
  // 0 when the engine did it, else 1; the engine's status byte in `status`.
  virtual int UKEStart(engine_app::tE_uke_cmd_status& status) = 0;
  virtual int UKERandomize(engine_app::tE_uke_cmd_status& status) = 0;
  virtual int SetIPAddress() = 0;
  virtual int SetMACAddr() = 0;
  virtual int SetSlaveMACAddr() = 0;
  virtual int SetProdTestParam(const bool& mute) = 0;
  virtual int ViewDPW() = 0;
  virtual int FactoryResetTreeItem() = 0;
  virtual int RestartTreeItem() = 0;
  virtual int ChangeNetwork() = 0;
  virtual int ChangeNick() = 0;
  virtual int ChangeDPWTreeItem() = 0;
  // The firmware upgrade's result code; the text is not used.
  virtual int Upgrade(TreeItem* item, wxString& text) = 0;
};
