// TreeItemActionsHandler: the device actions of the network tree and the main frame's menus, run on the
// authenticated adapter under a busy display, with the questions they need asked through the common
// dialogs. Each returns an ITreeItemActionsHandler::ExitCode unless noted in the interface.
#pragma once

#include <string>

#include "ITreeItemActionsHandler.h"

class IEngineWrapper;

namespace engine_app {
class Engine;
class StaActions;
}

class TreeItemActionsHandler : public ITreeItemActionsHandler {
 public:
  // The actions of the running engine (a window never starts one).
  explicit TreeItemActionsHandler(engine_app::Engine& engine);
  ~TreeItemActionsHandler() override = default;

  int ConnectToDevice(TreeItem* item) override;
  int ConnectToDevice(const std::string& mac) override;
  int AuthorizeRedezoZazizod(engine_app::tE_AUTHORIZE_CNF& cnf) override;
  int PatchK7CBtn() override;
  int UKEStart(engine_app::tE_uke_cmd_status& status) override;
  int UKERandomize(engine_app::tE_uke_cmd_status& status) override;
  int SetIPAddress() override;
  int SetMACAddr() override;
  int SetSlaveMACAddr() override;
  int SetProdTestParam(const bool& mute) override;
  int ViewDPW() override;
  int FactoryResetTreeItem() override;
  int RestartTreeItem() override;
  int ChangeNetwork() override;
  int ChangeNick() override;
  int ChangeDPWTreeItem() override;
  int Upgrade(TreeItem* item, wxString& text) override;

  // The item is the authenticated adapter.
  bool IsAuthenticated(TreeItem* item);
  // False when the chip cannot be read; `k7c` true for family 2, chip type 10.
  bool IsK7C(bool& k7c);
  bool SetMACAddr_vyra(const unsigned char (&mac)[6]);
  bool SetMACAddr_pensa(const unsigned char (&mac)[6]);
  // Firmware releases up to 2.1.9 (each part by itself), 2.1.10 and 2.1.81 take the older way.
  bool CannotChangeNetworkUsingPrimitiveSetKey();
  static bool ReleaseCannotUseSetKey(unsigned release);

  static constexpr int kMaxMacTries = 10;
  static constexpr size_t kHfidBytes = 64;

 private:
  // The adapter an action runs on: its MAC text is taken when the action starts (before any question),
  // and is kept until the action returns.
  class Target {
   public:
    explicit Target(TreeItemActionsHandler& handler);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

   private:
    TreeItemActionsHandler& m_handler;
  };
  // True while the action's adapter is still the authenticated one; asked right before every write and
  // every restart, since the tree may log in to another adapter while a question is open.
  bool OnTarget() const;
  bool RestartTarget();
  bool FactoryResetTarget();

  engine_app::StaActions* m_sta;  // the engine's, acting on whichever adapter is authenticated
  std::string m_target;           // the running action's adapter; empty between actions
};
