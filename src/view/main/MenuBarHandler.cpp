// MenuBarHandler and its per-menu handlers: the enabling rules of the device commands and the
// user-mode rules.
#include "MenuBarHandler.h"

#include <wx/menu.h>

#include "AppEnv.h"
#include "DeploymentManager.h"
#include "IEngineWrapper.h"
#include "interface/Engine.h"
#include "interface/StaInfo.h"
#include "viewFrame.h"

// There is one registered instance at a time: CreateInstance sets it and DestroyInstance clears
// it.
MenuBarHandler* MenuBarHandler::s_instance = nullptr;

// Type codes 6 and 7 count as slaves; every other code does not.
bool IsTR069Slave(const engine_app::tS_ChipInfo& chip) { return chip.chip_type == 6 || chip.chip_type == 7; }

namespace {
// The engine's handler of the authenticated station, when an engine runs.
engine_app::StaActions* CurrentStaActions() {
  // This is null when no engine runs, and each handler then keeps a null m_sta.
  engine_app::Engine* engine = engine_app::Engine::Current();
  return engine ? engine->GetAuthStationHandler() : nullptr;
}

// The menu's rules by its title; -1 (a plain handler) for a menu without rules of its own.
int MenuIdOf(const wxString& title) {
  // Titles must match exactly. A menu with a changed title falls through to a plain handler and
  // loses its rules.
  if (title == "Adapter") return MENU_ID_ADAPTER;
  if (title == "Configuration") return MENU_ID_CONFIGURATION;
  if (title == "Tool Settings") return MENU_ID_SETTINGS;
  return -1;
}

// A null menu or an absent identifier does nothing, so the rules can name items that an edition
// leaves out.
void SetEnabled(wxMenu* menu, int id, bool on) {
  if (!menu) return;
  if (wxMenuItem* item = menu->FindItem(id)) item->Enable(on);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// MenuHandler

MenuHandler::MenuHandler(wxMenu* menu, int id, IEngineWrapper* engine, IDeploymentManager* deployment)
    : m_menu(menu),
      m_id(id),
      m_userMode(deployment ? deployment->GetUserMode() : USER_MODE_DEFAULT),
      m_sta(CurrentStaActions()),
      m_engine(engine),
      m_deployment(deployment) {}

void MenuHandler::Enable(int id) { SetEnabledOnBar(id, true); }
void MenuHandler::Disable(int id) { SetEnabledOnBar(id, false); }

// FindItem also searches sub-menus, so the bar-wide search is reached only for items outside this
// menu's whole tree.
void MenuHandler::SetEnabledOnBar(int id, bool on) {
  if (!m_menu) return;
  if (m_menu->FindItem(id)) {
    SetEnabled(m_menu, id, on);
    return;
  }
  // An edition may put the item in another menu ("Remote Management..." sits in "Tools" in the
  // full edition): the rule follows the item wherever the bar holds it.
  wxMenuBar* bar = m_menu->GetMenuBar();
  // A menu not yet attached has no bar, and the call then changes nothing.
  if (wxMenuItem* item = bar ? bar->FindItem(id) : nullptr) item->Enable(on);
}

void MenuHandler::RefreshChipInfo() {
  engine_app::tS_ChipInfo chip;
  if (m_engine && m_engine->GetChipType(chip)) m_chipInfo = chip;
}

// The three adapter commands switch together: they are enabled only for an authenticated item
// whose chip is not a TR-069 slave.
void AdaptorMenuHandler::EnableMenuItems(TreeItemType type) {
  RefreshChipInfo();
  const int ids[] = {static_cast<int>(viewFrame::ID_MENUITEM_UPG), static_cast<int>(viewFrame::ID_MENUITEM_RESTART),
                     static_cast<int>(viewFrame::ID_MENUITEM_FACTORYRESET)};
  const bool on = type == TREE_ITEM_AUTHENTICATED && !IsTR069Slave(m_chipInfo);
  for (int id : ids) on ? Enable(id) : Disable(id);
}

// Only the default mode changes the menu: it destroys the first separator found. The return right
// after Destroy stops the loop from walking a list that has just changed.
void ConfigurationMenuHandler::SetUserMode(tE_UserMode mode) {
  m_userMode = mode;
  if (mode != USER_MODE_DEFAULT || !m_menu) return;
  for (wxMenuItem* item : m_menu->GetMenuItems()) {
    if (item->IsSeparator()) {
      m_menu->Destroy(item);
      return;
    }
  }
}

// For anything other than an authenticated non-slave, the six device edits are disabled and only
// the remote-management item stays enabled. Otherwise that item is disabled, and the name, MAC and
// password edits are enabled.
void ConfigurationMenuHandler::EnableMenuItems(TreeItemType type) {
  RefreshChipInfo();
  if (type != TREE_ITEM_AUTHENTICATED || IsTR069Slave(m_chipInfo)) {
    for (long id : {viewFrame::ID_MENUITEM_CHANGEHFID, viewFrame::ID_MENUITEM_CHNET, viewFrame::ID_MENUITEM_CHANGE_MAC,
                    viewFrame::ID_MENUITEM_CHANGE_SLAVE_MAC, viewFrame::ID_MENUITEM_SET_IP,
                    viewFrame::ID_MENUITEM_K4_SSL_CERT})
      Disable(static_cast<int>(id));
    Enable(static_cast<int>(viewFrame::ID_MENUITEM_TR69));
    return;
  }
  Enable(static_cast<int>(viewFrame::ID_MENUITEM_CHANGEHFID));
  Enable(static_cast<int>(viewFrame::ID_MENUITEM_CHANGE_MAC));
  Enable(static_cast<int>(viewFrame::ID_MENUITEM_CHNET));
  Disable(static_cast<int>(viewFrame::ID_MENUITEM_TR69));
  bool tr069Plc = false;
  // Both the engine's answer and the flag must be true; a failed question disables the slave-MAC
  // and certificate items.
  const bool plc = m_engine && m_engine->IsHVT9K3ATR69_PLC(tr069Plc) && tr069Plc;
  for (long id : {viewFrame::ID_MENUITEM_CHANGE_SLAVE_MAC, viewFrame::ID_MENUITEM_K4_SSL_CERT})
    plc ? Enable(static_cast<int>(id)) : Disable(static_cast<int>(id));
  bool extmem = false;
  // The set-IP item follows the same rule, with a failed question counting as no.
  const bool ext = m_engine && m_engine->Is_EXTMEM_ME(extmem) && extmem;
  ext ? Enable(static_cast<int>(viewFrame::ID_MENUITEM_SET_IP)) : Disable(static_cast<int>(viewFrame::ID_MENUITEM_SET_IP));
}

// Unlike the configuration rule, the item is destroyed whatever the mode. A second call finds
// nothing and changes nothing.
void SettingsMenuHandler::SetUserMode(tE_UserMode mode) {
  m_userMode = mode;
  if (!m_menu) return;
  if (wxMenuItem* item = m_menu->FindChildItem(static_cast<int>(viewFrame::ID_MENUITEM_AUTHMODE))) m_menu->Destroy(item);
}

// ---------------------------------------------------------------------------------------------------
// MenuBarHandler

void MenuBarHandler::CreateInstance(wxMenuBar* menuBar, wxMenu* popup, IEngineWrapper* engine) {
  // GetInstance counts one use of the environment; the ReleaseInstance that follows ends that use
  // once the handler is registered.
  s_instance = new MenuBarHandler(menuBar, popup, engine);
  AppEnv::GetInstance()->SetMenuBarHandler(s_instance);
  AppEnv::ReleaseInstance();
}

MenuBarHandler* MenuBarHandler::GetInstance() { return s_instance; }

void MenuBarHandler::DestroyInstance() {
  // The pointer is cleared first, so GetInstance returns null while the handler is being deleted.
  MenuBarHandler* gone = s_instance;
  s_instance = nullptr;
  if (!gone) return;
  AppEnv* env = AppEnv::GetInstance();
  // The environment is cleared only if it still holds this handler, so a newer registration stays
  // in place.
  if (env->GetMenuBarHandler() == gone) env->SetMenuBarHandler(nullptr);
  AppEnv::ReleaseInstance();
  delete gone;
}

// m_env is declared before m_engine, so it is already set when the fallback to the environment's
// wrapper reads it. It holds one use of the environment, which the destructor releases.
MenuBarHandler::MenuBarHandler(wxMenuBar* menuBar, wxMenu* popup, IEngineWrapper* engine)
    : m_env(AppEnv::GetInstance()),
      m_sta(CurrentStaActions()),
      m_menuBar(menuBar),
      m_popup(popup),
      m_engine(engine ? engine : m_env->GetEngineWrapper()) {
  // Without a bar there are no handlers, and EnableMenuItems then changes only the pop-up.
  if (!m_menuBar) return;
  IDeploymentManager* deployment = m_env->GetDeploymentManager();
  // Each menu gets its rules by its title: the full edition puts three more menus between
  // "Configuration" and "Tool Settings", which keep their rules all the same.
  for (size_t pos = 0; pos < m_menuBar->GetMenuCount(); ++pos) {
    wxMenu* menu = m_menuBar->GetMenu(pos);
    // Example for the full edition: "Diagnostics" sits at position 2 and gets a plain handler with
    // id 2, the same value as MENU_ID_SETTINGS, which the "Tool Settings" handler at position 5
    // also carries. An id therefore does not identify a menu's rules.
    switch (MenuIdOf(m_menuBar->GetMenuLabelText(pos))) {
      case MENU_ID_ADAPTER:
        m_handlers.emplace_back(new AdaptorMenuHandler(menu, MENU_ID_ADAPTER, m_engine, deployment));
        break;
      case MENU_ID_CONFIGURATION:
        m_handlers.emplace_back(new ConfigurationMenuHandler(menu, MENU_ID_CONFIGURATION, m_engine, deployment));
        break;
      case MENU_ID_SETTINGS:
        m_handlers.emplace_back(new SettingsMenuHandler(menu, MENU_ID_SETTINGS, m_engine, deployment));
        break;
      default:
        m_handlers.emplace_back(new MenuHandler(menu, static_cast<int>(pos), m_engine, deployment));
        break;
    }
  }
}

MenuBarHandler::~MenuBarHandler() {
  // The handlers are gone before the environment use is released.
  m_handlers.clear();
  AppEnv::ReleaseInstance();  // the use taken at construction
}

void MenuBarHandler::SetUserMode(tE_UserMode mode) {
  m_userMode = mode;
  for (auto& handler : m_handlers) handler->SetUserMode(mode);
}

void MenuBarHandler::Enable(int id) { SetEnabled(m_popup, id, true); }
void MenuBarHandler::Disable(int id) { SetEnabled(m_popup, id, false); }

void MenuBarHandler::EnableMenuItems(TreeItemType type) {
  // The menu rules run first, then the pop-up rules.
  for (auto& handler : m_handlers) handler->EnableMenuItems(type);

  // For anything other than an authenticated item, all seven pop-up device items are disabled,
  // including the mute and view-password items.
  if (type != TREE_ITEM_AUTHENTICATED) {
    for (long id : {viewFrame::ID_POPMENUITEM_MUTE_PLC, viewFrame::ID_POPMENUITEM_VIEWDPW,
                    viewFrame::ID_POPMENUITEM_CHANGENICK, viewFrame::ID_POPMENUITEM_CHANGENET,
                    viewFrame::ID_POPMENUITEM_UPGRADE, viewFrame::ID_POPMENUITEM_RESTART,
                    viewFrame::ID_POPMENUITEM_FACTORYRESET})
      Disable(static_cast<int>(id));
    return;
  }
  engine_app::tS_ChipInfo chip;
  // This is the pop-up's own chip record, separate from those of the per-menu handlers; a failed
  // question keeps its earlier content.
  if (m_engine && m_engine->GetChipType(chip)) m_chipInfo = chip;
  const bool slave = IsTR069Slave(m_chipInfo);
  for (long id : {viewFrame::ID_POPMENUITEM_CHANGENICK, viewFrame::ID_POPMENUITEM_CHANGENET,
                  viewFrame::ID_POPMENUITEM_UPGRADE, viewFrame::ID_POPMENUITEM_RESTART,
                  viewFrame::ID_POPMENUITEM_FACTORYRESET})
    slave ? Disable(static_cast<int>(id)) : Enable(static_cast<int>(id));
  // The mute item depends on the chip family, and the view-password item on the chip and the
  // station's message version.
  SetMutePLCMenuItem();
  SetViewDPWMenuItem(m_chipInfo);
}

void MenuBarHandler::SetMutePLCMenuItem() {
  engine_app::tE_ChipLine line = engine_app::CHIP_LINE_UNKNOWN;
  if (m_engine && m_engine->GetChipLine(line)) m_chipLine = line;
  // An unknown family, which is what remains when the engine never answered, leaves the mute item
  // disabled.
  const bool k7 = m_chipLine == engine_app::CHIP_LINE_K7 || m_chipLine == engine_app::CHIP_LINE_K7_1216;
  k7 ? Enable(static_cast<int>(viewFrame::ID_POPMENUITEM_MUTE_PLC))
     : Disable(static_cast<int>(viewFrame::ID_POPMENUITEM_MUTE_PLC));
}

void MenuBarHandler::SetViewDPWMenuItem(const engine_app::tS_ChipInfo& chip) {
  engine_app::tE_L2ConfigProtocolVersion version = engine_app::L2_CONFIG_PROTOCOL_V2;
  // The item is enabled only when the version can be read and equals V1; the V2 starting value
  // never passes the test.
  const bool on = !IsTR069Slave(chip) && GetL2ProtocolVersion(version) && version == engine_app::L2_CONFIG_PROTOCOL_V1;
  on ? Enable(static_cast<int>(viewFrame::ID_POPMENUITEM_VIEWDPW))
     : Disable(static_cast<int>(viewFrame::ID_POPMENUITEM_VIEWDPW));
}

bool MenuBarHandler::GetL2ProtocolVersion(engine_app::tE_L2ConfigProtocolVersion& version) {
  if (!m_engine) return false;
  engine_app::StaInfo info;
  if (!m_engine->GetStationInfo(info)) return false;
  // Once station info has been read, the result is true; the version comes from that info.
  info.GetL2ConfigProtocolVersion(version);
  return true;
}

wxMenuItem* MenuBarHandler::GetMenuItem(t_menu_item item) {
  if (!m_menuBar) return nullptr;
  // Only the temperature item maps to an identifier. The bar's FindItem searches every menu on the
  // bar, including sub-menus.
  const int id = item == MENU_ITEM_VIEW_TEMPERATURE ? static_cast<int>(viewFrame::ID_MENUITEM_VIEWTEMP) : 0;
  return m_menuBar->FindItem(id);
}
