// Test doubles of the tree's neighbours: a status bar that records its texts, a menu-bar handler that
// records what it enabled, and an actions handler whose login answers a scripted result.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "IMenuBarHandler.h"
#include "ITreeItemActionsHandler.h"
#include "StatusBarHelper.h"
#include "TreeItem.h"

class RecordingStatusBar : public IStatusBarHelper {
 public:
  std::vector<std::string> texts;
  void SetStatusText(const wxString& text) override { texts.push_back(text.ToStdString()); }
  void SetCustomStatusText(const wxString&) override {}
  void ConnectToDevice(TreeItem* item) override { ConnectToDevice(item->GetMACAddr()); }
  void ConnectToDevice(const std::string& mac) override { texts.push_back("Adapter " + mac + " authenticated"); }
  void DiscoveredDevice(const std::string& mac) override { texts.push_back("Adapter " + mac + " connected"); }
  void MsgBoxFailed(const wxString&) override {}
};

class RecordingMenuBar : public IMenuBarHandler {
 public:
  std::vector<TreeItemType> enabled;
  void SetUserMode(tE_UserMode) override {}
  void EnableMenuItems(TreeItemType type) override { enabled.push_back(type); }
  wxMenuItem* GetMenuItem(t_menu_item) override { return nullptr; }
};

class ScriptedLogin : public ITreeItemActionsHandler {
 public:
  std::vector<std::string> logins;
  // Answers each login; may change the fake engine's state as a real login would.
  std::function<int(const std::string&)> onLogin = [](const std::string&) { return 3; };

  int ConnectToDevice(TreeItem* item) override { return ConnectToDevice(item->GetMACAddr()); }
  int ConnectToDevice(const std::string& mac) override {
    logins.push_back(mac);
    return onLogin(mac);
  }
  int AuthorizeRedezoZazizod(engine_app::tE_AUTHORIZE_CNF&) override { return 0; }
  int PatchK7CBtn() override { return 3; }
  int UKEStart(engine_app::tE_uke_cmd_status&) override { return 1; }
  int UKERandomize(engine_app::tE_uke_cmd_status&) override { return 1; }
  int SetIPAddress() override { return 3; }
  int SetMACAddr() override { return 3; }
  int SetSlaveMACAddr() override { return 3; }
  int SetProdTestParam(const bool&) override { return 3; }
  int ViewDPW() override { return 3; }
  int FactoryResetTreeItem() override { return 3; }
  int RestartTreeItem() override { return 3; }
  int ChangeNetwork() override { return 3; }
  int ChangeNick() override { return 3; }
  int ChangeDPWTreeItem() override { return 3; }
  int Upgrade(TreeItem*, wxString&) override { return 0; }
};
