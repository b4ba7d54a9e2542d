// RestartHelper and ChangeParamHelper: restart with reconnection, and the threaded parameter write.
#include "RestartHelper.h"

#include <memory>

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "AuthHelper.h"
#include "BoxParent.h"
#include "BusyWait.h"
#include "DeviceEngine.h"
#include "IEngineWrapper.h"
#include "MacText.h"
#include "TreeServices.h"

namespace {
RestartHelper* g_restart = nullptr;
ChangeParamHelper* g_changeParam = nullptr;
}  // namespace

RestartHelper* RestartHelper::GetInstance() {
  if (!g_restart) g_restart = new RestartHelper();
  return g_restart;
}

void RestartHelper::Destroy() {
  delete g_restart;
  g_restart = nullptr;
}

namespace {
std::string CurrentAdapter() {
  std::string mac;
  return AuthenticatedAdapterMac(mac) ? mac : std::string();
}
}  // namespace

bool RestartHelper::Restart() { return RunWithBusyDisplay(OPERATION_RESTART, CurrentAdapter()); }
bool RestartHelper::FactoryReset() { return RunWithBusyDisplay(OPERATION_FACTORY_RESET, CurrentAdapter()); }
bool RestartHelper::Restart(const std::string& mac) { return RunWithBusyDisplay(OPERATION_RESTART, mac); }
bool RestartHelper::FactoryReset(const std::string& mac) { return RunWithBusyDisplay(OPERATION_FACTORY_RESET, mac); }

bool RestartHelper::RunWithBusyDisplay(Operation op, const std::string& mac) {
  // The display exists only with a running toolkit; the helper also runs without one. It stays painted
  // through the pause after the restart and the logins that follow.
  std::unique_ptr<BusyWait> busy;
  if (wxTheApp) busy.reset(new BusyWait("Restarting adapter, please wait..."));
  ITreeWaits* waits = TreeWaits();
  waits->BusyCursor(true);
  const bool result = execOperation(op, mac);
  waits->BusyCursor(false);
  return result;
}

bool RestartHelper::execOperation(Operation op) { return execOperation(op, CurrentAdapter()); }

bool RestartHelper::execOperation(Operation op, const std::string& mac) {
  if (!IsAuthenticatedAdapter(mac)) return false;
  {
    TreeEnvScope env;
    bool extmem = false;
    if (!env.Wrapper()->Is_EXTMEM_ME(extmem)) return false;
    m_extmem = extmem;
  }
  m_op = op;
  // The command goes to whichever adapter is authenticated: checked again right before it.
  if (!IsAuthenticatedAdapter(mac)) return false;
  const int accepted = op == OPERATION_FACTORY_RESET ? DeviceEngine()->FactoryReset() : DeviceEngine()->Restart();
  TreeWaits()->SleepMs(2000);  // the adapter goes down; no events meanwhile
  if (accepted != 1) return false;
  connectToRestartedAdaptorAgain(mac);  // the caller only needs the restart itself
  return true;
}

bool RestartHelper::connectToRestartedAdaptorAgain(const std::string& mac) {
  ITreeWaits* waits = TreeWaits();
  const long long window = m_extmem ? MAX_SLEEP_TIME_VYRA_LINUX : MAX_SLEEP_TIME;
  const long long start = waits->NowSeconds();
  long long elapsed = 0;
  do {
    if (staIsAuthenticatedAfterRestart(mac)) return true;
    elapsed = waits->NowSeconds() - start;
    waits->SafeYield();
  } while (window > elapsed);
  return false;
}

bool RestartHelper::staIsAuthenticatedAfterRestart(const std::string& mac) {
  // After a restart the adapter takes the password that opened its session before: the engine logs
  // in with it, so that a secured adapter is not asked for again (not even while it is still listed
  // but silent). Without one, or after a factory reset (which may have reset the password), the
  // usual login. Either costs a one-second pause while the adapter is not seen alive: the engine's
  // own login would fail at once, and the tries would keep the processor busy until it is back.
  unsigned char bytes[6];
  int again = 0;
  if (m_op == OPERATION_RESTART && mac_text::Parse(mac, bytes)) {
    if (!AuthHelper::GetInstance()->WaitRemoteToBeConnected(bytes)) return false;
    TreeWaits()->RunRepainting([&] { again = DeviceEngine()->ReauthenticateStation(bytes); });
  }
  if (again == 0) {
    if (AuthHelper::GetInstance()->Authenticate(mac) != 1) return false;
  } else if (again != 1) {
    return false;
  }
  TreeEnvScope env;
  std::string authenticated;
  return env.Wrapper()->GetAuthDevice(authenticated) && authenticated == mac;
}

ChangeParamHelper* ChangeParamHelper::GetInstance() {
  if (!g_changeParam) g_changeParam = new ChangeParamHelper();
  return g_changeParam;
}

void ChangeParamHelper::Destroy() {
  delete g_changeParam;  // the worker's thread is joined with it
  g_changeParam = nullptr;
}

int ChangeParamHelper::U8ParamString(t_param param, const std::string& value) {
  if (!m_worker.Start(param, value)) return 2;
  ITreeWaits* waits = TreeWaits();
  waits->BusyCursor(true);
  {
    std::unique_ptr<wxProgressDialog> progress;
    if (wxTheApp) {
      progress.reset(new wxProgressDialog("Changing parameter", wxEmptyString, 100, box_parent::For(),
                                          wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH));
      progress->SetSize(200, 150);
      progress->Centre();
    }
    while (!m_worker.Done()) {
      if (progress) progress->Pulse(wxEmptyString);
      waits->SleepMs(500);
    }
  }
  waits->BusyCursor(false);
  m_worker.Join();
  return m_worker.Result();
}
