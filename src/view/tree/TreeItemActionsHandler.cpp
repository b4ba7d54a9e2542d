/*
 * Carries out the tree's adapter actions on the authenticated adapter: login, authorization, UKE,
 * parameter and MAC writes, network password, name, restart, factory reset and upgrade. Most
 * actions pin their adapter with a Target guard, which takes the authenticated MAC at the start
 * and clears it on every return. Right before each engine command they check again with OnTarget,
 * so a dialog during which another adapter became authenticated leads to failure, not to a command
 * sent elsewhere. Engine work runs under BusyDisplay, and restarts go through RestartHelper with
 * the pinned MAC. Results are EXIT_CODE values for done, cancelled, failed or not supported.
 */
#include "BusyWait.h"
#include "TreeItemActionsHandler.h"

#include <cstring>
#include <map>
#include <memory>

#include <wx/busyinfo.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "AuthHelper.h"
#include "BoxParent.h"
#include "ChangeNPW.h"
#include "IEngineWrapper.h"
#include "MacText.h"
#include "MeasHandlerVyra.h"
#include "PersistenceHelper.h"
#include "RestartHelper.h"
#include "TreeItem.h"
#include "TreeServices.h"
#include "UpgradeManager.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"
#include "utils/utils.h"
#include "viewMeasuresManager.h"

namespace {

constexpr int kLoginDone = 1;
constexpr int kEngineDone = 1;

// All windows disabled, the busy cursor, the frame's timer stopped and a painted window naming the
// operation (it repaints through the helpers' waits). The cursor ends with EndCursor (right after the
// engine call), the rest when the object goes.
class BusyDisplay {
 public:
  // The cursor is turned on here and off once, by EndCursor or the destructor.
  explicit BusyDisplay(const wxString& text) : m_wait(new BusyWait(text)) { TreeWaits()->BusyCursor(true); }
  ~BusyDisplay() { EndCursor(); }
  // The flag makes a second call a no-op, so the destructor after an explicit EndCursor does not
  // switch the cursor off twice.
  void EndCursor() {
    if (m_cursor) TreeWaits()->BusyCursor(false);
    m_cursor = false;
  }

 private:
  std::unique_ptr<BusyWait> m_wait;
  bool m_cursor = true;
};

std::string MacText(const unsigned char (&mac)[6]) {
  std::string text;
  utils::ConvertMACAddress(mac, text);
  return text;
}

const t_param kParamProdTest = static_cast<t_param>(64);
const t_param kParamUserHfid = static_cast<t_param>(68);
const t_param kParamButtonControl = static_cast<t_param>(121);
const t_param kParamButtonOptions = static_cast<t_param>(122);
const t_param kParamButtonInputSel = static_cast<t_param>(123);
const t_param kParamButtonGpioMap = static_cast<t_param>(251);

}  // namespace

TreeItemActionsHandler::TreeItemActionsHandler(engine_app::Engine& engine)
    : m_sta(engine.GetAuthStationHandler()) {}

// With no authenticated adapter the target stays empty.
TreeItemActionsHandler::Target::Target(TreeItemActionsHandler& handler) : m_handler(handler) {
  if (!AuthenticatedAdapterMac(m_handler.m_target)) m_handler.m_target.clear();
}

// Runs on every early return too, so a later action never inherits a stale target.
TreeItemActionsHandler::Target::~Target() { m_handler.m_target.clear(); }

bool TreeItemActionsHandler::OnTarget() const { return IsAuthenticatedAdapter(m_target); }

bool TreeItemActionsHandler::RestartTarget() { return OnTarget() && RestartHelper::GetInstance()->Restart(m_target); }

bool TreeItemActionsHandler::FactoryResetTarget() {
  return OnTarget() && RestartHelper::GetInstance()->FactoryReset(m_target);
}

bool TreeItemActionsHandler::IsAuthenticated(TreeItem* item) {
  TreeEnvScope env;
  std::string mac;
  return env.Wrapper()->IsAuthenticated() && item && env.Wrapper()->GetAuthDevice(mac) && mac == item->GetMACAddr();
}

int TreeItemActionsHandler::ConnectToDevice(TreeItem* item) { return ConnectToDevice(item->GetMACAddr()); }

int TreeItemActionsHandler::ConnectToDevice(const std::string& mac) {
  // The measurement managers are reset only after a successful login.
  const int result = AuthHelper::GetInstance()->Authenticate(mac);
  if (result == kLoginDone) {
    viewMeasuresManager::GetInstance()->Reset();
    MeasHandlerVyra::GetInstance()->Reset();
  }
  return result;
}

int TreeItemActionsHandler::AuthorizeRedezoZazizod(engine_app::tE_AUTHORIZE_CNF& cnf) {
  Target target(*this);
  wxString password;
  // The prompt comes before BusyDisplay, whose disabled windows would block it.
  if (!common_ui::TextEntryDlg("Enter Device Password", "Authorize", "", password)) return EXIT_CODE_CANCELLED;
  BusyDisplay busy("Please Wait...");
  // Checked after the prompt, because the authenticated adapter may have changed while it was
  // open.
  if (!OnTarget()) return EXIT_CODE_FAILED;
  // Done means the command was sent; whether it was accepted is in cnf for the caller.
  cnf = m_sta->Authorize(utils::tostdString(password), static_cast<engine_app::SecurityLevel>(0));
  return EXIT_CODE_DONE;
}

int TreeItemActionsHandler::UKEStart(engine_app::tE_uke_cmd_status& status) {
  Target target(*this);
  BusyDisplay busy("Please Wait...");
  if (!OnTarget()) return EXIT_CODE_FAILED;
  return m_sta->UKEStart(status) == kEngineDone ? EXIT_CODE_DONE : EXIT_CODE_FAILED;
}

int TreeItemActionsHandler::UKERandomize(engine_app::tE_uke_cmd_status& status) {
  Target target(*this);
  BusyDisplay busy("Please Wait...");
  if (!OnTarget()) return EXIT_CODE_FAILED;
  return m_sta->UKERandomizeKey(status) == kEngineDone ? EXIT_CODE_DONE : EXIT_CODE_FAILED;
}

bool TreeItemActionsHandler::IsK7C(bool& k7c) {
  TreeEnvScope env;
  engine_app::tS_ChipInfo chip;
  if (!env.Wrapper()->GetChipType(chip)) return false;
  // k7c is written only when the chip could be read; otherwise false is returned and k7c keeps its
  // value.
  k7c = chip.chip_line == engine_app::CHIP_LINE_K7 && chip.chip_type == 10;
  return true;
}

int TreeItemActionsHandler::PatchK7CBtn() {
  Target target(*this);
  bool k7c = false;
  if (!IsK7C(k7c)) return EXIT_CODE_FAILED;
  if (!k7c) return EXIT_CODE_NOT_SUPPORTED;
  BusyDisplay busy("Please Wait...");
  TreeEnvScope env;
  IEngineWrapper* engine = env.Wrapper();
  // The four writes go in this order, each after its own target check; a failure midway leaves the
  // earlier ones written.
  if (!OnTarget() || !engine->SetParam(kParamButtonControl, static_cast<uint16_t>(15))) return EXIT_CODE_FAILED;
  if (!OnTarget() || !engine->SetParam(kParamButtonOptions, static_cast<uint16_t>(8))) return EXIT_CODE_FAILED;
  if (!OnTarget() || !engine->SetParam(kParamButtonInputSel, static_cast<uint16_t>(546))) return EXIT_CODE_FAILED;
  if (!OnTarget() || !engine->SetParam(kParamButtonGpioMap, static_cast<uint32_t>(224))) return EXIT_CODE_FAILED;
  return EXIT_CODE_DONE;
}

int TreeItemActionsHandler::SetIPAddress() {
  Target target(*this);
  bool extmem = false;
  {
    TreeEnvScope env;
    // The inner scope releases the environment before the dialog opens.
    if (!env.Wrapper()->Is_EXTMEM_ME(extmem)) return EXIT_CODE_FAILED;
  }
  if (!extmem) return EXIT_CODE_NOT_SUPPORTED;
  wxString address;
  if (!common_ui::TextEntryDlg("Please enter the IP Address", "", "192.168.1.1", address)) return EXIT_CODE_CANCELLED;
  BusyDisplay busy("Setting IP Address...");
  if (!OnTarget()) return EXIT_CODE_FAILED;
  return m_sta->SetIPAddress(utils::tostdString(address)) == kEngineDone ? EXIT_CODE_DONE : EXIT_CODE_FAILED;
}

bool TreeItemActionsHandler::SetMACAddr_vyra(const unsigned char (&mac)[6]) {
  // Up to kMaxMacTries attempts with no read-back; each one checks the target first.
  for (int i = 0; i < kMaxMacTries; ++i)
    if (OnTarget() && m_sta->SetMac(mac) == kEngineDone) return true;
  return false;
}

bool TreeItemActionsHandler::SetMACAddr_pensa(const unsigned char (&mac)[6]) {
  for (int i = 0; i < kMaxMacTries; ++i) {
    uint8_t back[6] = {0, 0, 0, 0, 0, 0};
    // Unlike the K7 path, an attempt counts only when the header read back holds the same six
    // bytes.
    if (OnTarget() && m_sta->SetMac(mac) == kEngineDone && m_sta->GetMacFromHeader(back, false) == kEngineDone &&
        std::memcmp(back, mac, 6) == 0)
      return true;
  }
  return false;
}

int TreeItemActionsHandler::SetMACAddr() {
  Target target(*this);
  uint8_t current[6] = {0, 0, 0, 0, 0, 0};
  if (m_sta->GetMacAddress(current) != kEngineDone) return EXIT_CODE_FAILED;
  const std::string currentText = MacText(current);
  wxString typed;
  if (!common_ui::TextEntryDlg("Please enter the MAC Address", "", wxString::FromUTF8(currentText.c_str()), typed))
    return EXIT_CODE_CANCELLED;
  std::string text = utils::tostdString(typed);
  // The comparison happens before lowercasing. For example, if the current text is "00:1a:…" and
  // "00:1A:…" is typed, they differ here, and the same address is parsed and written.
  if (text == currentText) return EXIT_CODE_CANCELLED;
  text = utils::tostdString(wxString::FromUTF8(text.c_str()).Lower());
  unsigned char mac[6];
  // Only a complete MAC text is written: a typo must not end up in the flash header.
  if (text.empty() || !mac_text::Parse(text, mac)) return EXIT_CODE_FAILED;

  bool done = false;
  {
    BusyDisplay busy("Setting MAC Address...");
    engine_app::tE_ChipLine line = engine_app::CHIP_LINE_UNKNOWN;
    {
      TreeEnvScope env;
      if (!env.Wrapper()->GetChipLine(line)) return EXIT_CODE_FAILED;
    }
    // Both K7 chip lines use the write without read-back; every other line verifies.
    done = (line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216) ? SetMACAddr_vyra(mac)
                                                                                          : SetMACAddr_pensa(mac);
  }
  if (!done) return EXIT_CODE_FAILED;
  // Reached only after a confirmed write, with the old and new addresses.
  PersistenceHelper::GetInstance()->ChangeMAC(current, mac);
  // Declining the restart still counts as done; a restart that is asked for and fails is reported
  // as failed.
  if (common_ui::YesNoDlg("Would you like to restart the adapter now?\n\n", "Setting MAC Address... Restart?") &&
      !RestartTarget())
    return EXIT_CODE_FAILED;
  return EXIT_CODE_DONE;
}

int TreeItemActionsHandler::SetSlaveMACAddr() {
  Target target(*this);
  bool tr069 = false;
  {
    TreeEnvScope env;
    if (!env.Wrapper()->IsHVT9K3ATR69_PLC(tr069)) return EXIT_CODE_FAILED;
  }
  if (!tr069) return EXIT_CODE_NOT_SUPPORTED;
  wxString typed;
  if (!common_ui::TextEntryDlg("Please enter the MAC Address", "", "", typed)) return EXIT_CODE_CANCELLED;
  const std::string text = utils::tostdString(typed.Lower());
  unsigned char mac[6];
  // Only a complete MAC text is written.
  if (!mac_text::Parse(text, mac)) return EXIT_CODE_FAILED;
  for (int round = 0; round < kMaxMacTries; ++round) {
    bool confirmed = false;
    {
      // Each round has its own BusyDisplay, which ends before the restart question so that the
      // dialog is usable.
      BusyDisplay busy("Setting MAC Address...");
      if (OnTarget() && m_sta->SetMacSlaveTR069(mac) == kEngineDone) {
        uint8_t back[6] = {0, 0, 0, 0, 0, 0};
        // The read-back's MAC text must equal the typed text after lowercasing.
        confirmed = m_sta->GetMacFromHeader(back, true) == kEngineDone && MacText(back) == text;
      }
    }
    if (confirmed) {
      if (common_ui::YesNoDlg("Would you like to restart the adapter now?\n\n", "Setting MAC Address...") &&
          !RestartTarget())
        return EXIT_CODE_FAILED;
      return EXIT_CODE_DONE;
    }
  }
  return EXIT_CODE_FAILED;
}

int TreeItemActionsHandler::SetProdTestParam(const bool& mute) {
  Target target(*this);
  {
    BusyDisplay busy("Setting parameter, please wait...");
    TreeEnvScope env;
    // mute writes 3 and unmute writes 0; TreeItem shows "MUTE - " for 3.
    if (!OnTarget() || !env.Wrapper()->SetParam(kParamProdTest, static_cast<uint8_t>(mute ? 3 : 0))) return EXIT_CODE_FAILED;
  }
  // The first BusyDisplay has already ended, so only one wait window shows during the restart.
  BusyDisplay busy("Restarting adapter, please wait...");
  if (!RestartTarget()) return EXIT_CODE_FAILED;
  return EXIT_CODE_DONE;
}

int TreeItemActionsHandler::ViewDPW() {
  std::string mac;
  {
    TreeEnvScope env;
    if (!env.Wrapper()->GetAuthDevice(mac)) return EXIT_CODE_FAILED;
  }
  std::map<std::string, std::string> saved;
  PersistenceHelper::GetInstance()->GetDPWs(saved);
  const auto found = saved.find(mac);
  // No saved password, or an empty one, fails without showing a box.
  if (found == saved.end() || found->second.empty()) return EXIT_CODE_FAILED;
  wxMessageDialog box(box_parent::For(), wxString::FromUTF8(found->second.c_str()), "Device Password", wxOK);
  box.ShowModal();
  return EXIT_CODE_DONE;
}

// A refused or failed command is not reported (done either way); an adapter that is no longer the
// authenticated one after the question is: nothing was sent to it.
int TreeItemActionsHandler::FactoryResetTreeItem() {
  Target target(*this);
  if (!common_ui::YesNoDlg("Do you want to reset the adaptor to factory defaults?", "Factory Reset"))
    return EXIT_CODE_DONE;
  if (!OnTarget()) return EXIT_CODE_FAILED;
  FactoryResetTarget();
  return EXIT_CODE_DONE;
}

int TreeItemActionsHandler::RestartTreeItem() {
  Target target(*this);
  if (!common_ui::YesNoDlg("Do you want to restart the adapter?", "Restart")) return EXIT_CODE_DONE;
  if (!OnTarget()) return EXIT_CODE_FAILED;
  RestartTarget();
  return EXIT_CODE_DONE;
}

bool TreeItemActionsHandler::ReleaseCannotUseSetKey(unsigned release) {
  const unsigned major = (release >> 16) & 0xFF, minor = (release >> 8) & 0xFF, patch = release & 0xFF;
  // For example, 0x020109 splits into major 2, minor 1, patch 9 and gives true. 0x020200 has minor
  // 2 and gives false, since it is not one of the two listed values.
  return (major <= 2 && minor <= 1 && patch <= 9) || release == 0x2010A || release == 0x20151;
}

bool TreeItemActionsHandler::CannotChangeNetworkUsingPrimitiveSetKey() {
  TreeEnvScope env;
  engine_app::StaInfo::tS_VersioningInfo info;
  // An unreadable version counts as able to use SetNetwork.
  if (!env.Wrapper()->GetVersioningInfo(info)) return false;
  return ReleaseCannotUseSetKey(info.option_word0);
}

int TreeItemActionsHandler::ChangeNetwork() {
  Target target(*this);
  std::string password;
  engine_app::SecurityLevel level;
  {
    // The window is destroyed when the block ends, before BusyDisplay disables windows.
    ChangeNPW window(nullptr);
    if (window.ShowModal() != wxID_OK) return EXIT_CODE_CANCELLED;
    wxString text;
    window.GetNPW(text);
    password = utils::tostdString(text);
    level = static_cast<engine_app::SecurityLevel>(window.GetSecurityLevel());
  }
  bool restart = false;
  int result = 0;
  {
    BusyDisplay busy("Please wait...");
    if (!OnTarget()) return EXIT_CODE_FAILED;
    // Old releases with no-diag firmware change the password with ChangeCurrentNPW and then need a
    // restart; all others use SetNetwork without one.
    if (CannotChangeNetworkUsingPrimitiveSetKey()) {
      bool noDiag = false;
      {
        TreeEnvScope env;
        if (!env.Wrapper()->HasNoDiagFW(noDiag)) return EXIT_CODE_FAILED;
      }
      if (!OnTarget()) return EXIT_CODE_FAILED;
      if (noDiag) {
        result = m_sta->ChangeCurrentNPW(password, level);
        restart = true;
      } else {
        result = m_sta->SetNetwork(password, level);
      }
    } else {
      result = m_sta->SetNetwork(password, level);
    }
  }
  if (result != kEngineDone) return EXIT_CODE_FAILED;
  if (restart && !RestartTarget()) return EXIT_CODE_FAILED;
  return EXIT_CODE_DONE;
}

int TreeItemActionsHandler::ChangeNick() {
  Target target(*this);
  wxString name;
  if (!common_ui::TextEntryDlg("Please enter the Adapter Name", "Change Adapter Name", "", name))
    return EXIT_CODE_CANCELLED;
  // The length is checked in characters. For example, "Küche" passes with 5 characters, then takes
  // 6 UTF-8 bytes and is padded with zero bytes up to kHfidBytes.
  if (name.empty() || name.length() > kHfidBytes) {
    common_ui::DisplayWindowErrorHFIDLen();
    return EXIT_CODE_CANCELLED;
  }
  const wxScopedCharBuffer utf8 = name.ToUTF8();
  std::string buffer(utf8.data(), utf8.length());
  if (buffer.size() < kHfidBytes) buffer.resize(kHfidBytes, '\0');
  // A name longer than 64 bytes in UTF-8 keeps its length; the engine refuses it.
  if (!OnTarget() || ChangeParamHelper::GetInstance()->U8ParamString(kParamUserHfid, buffer) != kEngineDone)
    return EXIT_CODE_FAILED;
  // The name is written before this BusyDisplay, so the write shows only the helper's own progress
  // dialog.
  BusyDisplay busy("Restarting...");
  if (!RestartTarget()) return EXIT_CODE_FAILED;
  return EXIT_CODE_DONE;
}

int TreeItemActionsHandler::ChangeDPWTreeItem() { return EXIT_CODE_NOT_SUPPORTED; }

int TreeItemActionsHandler::Upgrade(TreeItem* item, wxString&) {
  if (!item) return upgrade_utils::EXIT_DEVICE_NOT_UPGRADABLE;  // no adapter to upgrade
  unsigned char mac[6];
  item->GetMACAddr(mac);
  // The upgrade's adapter is the item's; the restart afterwards goes to it only while it is still the
  // authenticated one.
  m_target = item->GetMACAddr();
  // Clears m_target on every return, as Target does. Target is not used because the upgrade's
  // adapter is the item's, not the authenticated one.
  struct ClearTarget {
    std::string& target;
    ~ClearTarget() { target.clear(); }
  } clear{m_target};
  TUpgradeManager manager;
  const upgrade_utils::tE_ExitCode result = manager.Upgrade(mac);
  switch (static_cast<int>(result)) {
    case 0:
      // A restart asked for and not done is told: the new firmware does not run yet.
      if (common_ui::YesNoDlg("Files downloaded successfully.\nWould you like to restart the adapter?", "Upgrade") &&
          !RestartTarget())
        return upgrade_utils::EXIT_RESTART_FAILED;
      break;
    // These results restart without asking, and a failed restart is not reported.
    case 10:
    case 11:
    case 12:
      RestartTarget();
      break;
    case 15: {
      wxMessageDialog box(box_parent::For(),
                          "Partial Linux image downloaded. Switch off adaptor and continue the upgrade process.",
                          "Upgrade", wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
      box.ShowModal();
      break;
    }
    default:
      break;
  }
  // The manager's result is returned unchanged unless the restart after result 0 failed.
  return result;
}
