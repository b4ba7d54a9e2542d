// MenuBarHandler: decides which device commands of the main frame's menus and of the network tree's
// pop-up menu can be chosen, from the authenticated adapter's state (whether one is authenticated,
// its chip type and family, its board and its management-message version), and removes the items the
// user mode excludes. One per-menu handler per menu of the bar applies the rules of its menu; the
// pop-up rules follow them. The main frame makes it once its menus exist and registers it with the
// application environment.
#pragma once

#include <memory>
#include <vector>

#include "IMenuBarHandler.h"
#include "core/EngineTypes.h"

class AppEnv;
class IDeploymentManager;
class IEngineWrapper;
class wxMenu;
class wxMenuBar;
namespace engine_app {
class StaActions;
}

// The menus with rules of their own, known by their titles ("Adapter", "Configuration", "Tool
// Settings"); the numbers are their positions in the default edition. Any other menu's handler carries
// its position on the bar.
enum tE_MenuId : int { MENU_ID_ADAPTER = 0, MENU_ID_CONFIGURATION = 1, MENU_ID_SETTINGS = 2 };

// Chip type codes of the TR-069 slave chips.
bool IsTR069Slave(const engine_app::tS_ChipInfo& chip);

class MenuHandler {
 public:
  MenuHandler(wxMenu* menu, int id, IEngineWrapper* engine, IDeploymentManager* deployment);
  virtual ~MenuHandler() = default;
  virtual void SetUserMode(tE_UserMode) {}
  virtual void EnableMenuItems(TreeItemType) {}

  // The item of that identifier in this menu or its sub-menus, else wherever on the bar that holds
  // this menu; nothing when there is none.
  void Enable(int id);
  void Disable(int id);

  wxMenu* GetMenu() const { return m_menu; }
  int GetId() const { return m_id; }

 protected:
  // Asks the engine for the chip; the record keeps its previous content when that fails.
  void RefreshChipInfo();
  void SetEnabledOnBar(int id, bool on);

  wxMenu* m_menu;  // the frame's, not owned
  int m_id;
  tE_UserMode m_userMode;
  // No chip known yet: a chip type that is no TR-069 slave.
  engine_app::tS_ChipInfo m_chipInfo;
  engine_app::StaActions* m_sta = nullptr;
  IEngineWrapper* m_engine;
  IDeploymentManager* m_deployment;
};

class AdaptorMenuHandler : public MenuHandler {
 public:
  using MenuHandler::MenuHandler;
  void EnableMenuItems(TreeItemType type) override;
};

class ConfigurationMenuHandler : public MenuHandler {
 public:
  using MenuHandler::MenuHandler;
  void SetUserMode(tE_UserMode mode) override;
  void EnableMenuItems(TreeItemType type) override;
};

class SettingsMenuHandler : public MenuHandler {
 public:
  using MenuHandler::MenuHandler;
  void SetUserMode(tE_UserMode mode) override;
};

class MenuBarHandler : public IMenuBarHandler {
 public:
  // Builds a new handler over the engine bridge given (null: the application environment's) and makes
  // it the instance registered with the environment. An earlier instance is not deleted.
  static void CreateInstance(wxMenuBar* menuBar, wxMenu* popup, IEngineWrapper* engine = nullptr);
  static MenuBarHandler* GetInstance();
  // Deletes the instance, withdraws it from the environment and clears the pointer.
  static void DestroyInstance();

  MenuBarHandler(wxMenuBar* menuBar, wxMenu* popup, IEngineWrapper* engine);
  ~MenuBarHandler() override;

  void SetUserMode(tE_UserMode mode) override;
  void EnableMenuItems(TreeItemType type) override;
  wxMenuItem* GetMenuItem(t_menu_item item) override;

  // The item of that identifier in the pop-up menu; nothing when it is not there.
  void Enable(int id);
  void Disable(int id);
  // The authenticated station's management-message version; false when it cannot be read.
  bool GetL2ProtocolVersion(engine_app::tE_L2ConfigProtocolVersion& version);
  void SetMutePLCMenuItem();
  void SetViewDPWMenuItem(const engine_app::tS_ChipInfo& chip);
  // Nothing.
  void setUserModePopUpMenu() {}

  const std::vector<std::unique_ptr<MenuHandler>>& Handlers() const { return m_handlers; }

 private:
  AppEnv* m_env;  // one use of the environment for the handler's life
  engine_app::StaActions* m_sta = nullptr;
  wxMenuBar* m_menuBar;  // the frame's, not owned
  wxMenu* m_popup;       // the frame's, not owned
  std::vector<std::unique_ptr<MenuHandler>> m_handlers;
  tE_UserMode m_userMode = USER_MODE_DEFAULT;
  IEngineWrapper* m_engine;
  // The pop-up rules' own chip record (asked for like the per-menu ones, kept when the question
  // fails) and the chip family of the mute rule; before a first answer, a chip type that is no TR-069
  // slave and a family outside the K7 family.
  engine_app::tS_ChipInfo m_chipInfo;
  engine_app::tE_ChipLine m_chipLine = engine_app::CHIP_LINE_UNKNOWN;

  static MenuBarHandler* s_instance;
};
