// The registration windows' services over the program's engine, login helper, message boxes and
// registration manager.
#include "MeasVyraManagerServices.h"

#include <cstdio>

#include <wx/msgdlg.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "BoxParent.h"
#include "IEngineWrapper.h"
#include "MeasHandlerVyra.h"
#include "VyraStaActions.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"
#include "interface/StaInfo.h"

namespace {

// Each call takes the environment with GetInstance, reads its engine wrapper and hands the
// instance back with ReleaseInstance before returning. The pointer it returns may be null, and
// both callers test it before use.
IEngineWrapper* Bridge() {
  // The main frame holds the environment for the program's life; this only borrows its bridge.
  AppEnv* env = AppEnv::GetInstance();
  IEngineWrapper* bridge = env->GetEngineWrapper();
  AppEnv::ReleaseInstance();
  return bridge;
}

// Copies a registration field by field, turning the UTF-8 MAC texts into wxString. Register uses
// it to build the entry it adds, and UnRegister uses it to build the key it removes by.
MeasHandlerVyra::tS_MeasVyraRegistered ToManager(const meas_vyra::VyraRegistration& r) {
  MeasHandlerVyra::tS_MeasVyraRegistered m;
  m.type = r.type;
  m.remoteMac = wxString::FromUTF8(r.remoteMac.c_str());
  m.targetMac = wxString::FromUTF8(r.targetMac.c_str());
  m.intervalMask = r.intervalMask;
  m.reportPeriod = r.reportPeriod;
  m.addPath2 = r.addPath2;
  return m;
}

}  // namespace

MeasVyraManagerServices::MeasVyraManagerServices(MeasHandlerVyra* manager, wxWindow* messageParent)
    : m_manager(manager), m_parent(messageParent) {}

// Passes the arguments straight to the Vyra station operations and returns their code unchanged.
int MeasVyraManagerServices::RegisterChannelMeasureVyra(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code,
                                                 uint8_t intervalMask, uint16_t reportPeriod) {
  return VyraStaActions()->RegisterChannelMeasureVyra(peer, code, intervalMask, reportPeriod);
}

int MeasVyraManagerServices::UnregisterChannelMeasure(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code) {
  // The Vyra path sends band 0 and the firmware request code as the kind.
  return VyraStaActions()->UnregisterChannelMeasure(chmon::HPAV, peer, static_cast<chmon::ChannelMeasureType>(code));
}

int MeasVyraManagerServices::EnableSniffer(const engine_app::tS_SnifferRequest& request) {
  return VyraStaActions()->EnableSniffer(request);
}

int MeasVyraManagerServices::DisableSniffer(const engine_app::tS_SnifferRequest& request) {
  return VyraStaActions()->DisableSniffer(request);
}

// Succeeds only when the station operations return 1. The text is six lowercase two-digit hex
// bytes joined by colons: 17 characters plus the terminator, so it exactly fills the 18-byte
// buffer.
bool MeasVyraManagerServices::GetAuthMacText(std::string& mac) {
  uint8_t bytes[6];
  if (VyraStaActions()->GetMacAddress(bytes) != 1) return false;
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                bytes[5]);
  mac = text;
  return true;
}

// Returns false, leaving `stations` untouched, when there is no current engine, when the
// station-info call does not return 1, or when the info it fills is not valid.
bool MeasVyraManagerServices::GetVisibleStations(std::vector<engine_app::tS_VisibleStation>& stations) {
  engine_app::Engine* engine = engine_app::Engine::Current();
  if (!engine) return false;
  engine_app::StaInfo info;
  if (engine->GetAuthStationHandler()->GetStationInfo(info) != 1 || !info.IsValid()) return false;
  info.GetVisibleStations(stations);
  return true;
}

// With no current engine the list is left as the caller passed it, not cleared.
void MeasVyraManagerServices::GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& adapters) {
  if (engine_app::Engine* engine = engine_app::Engine::Current()) engine->GetNetworkAdapters(adapters);
}

// A null bridge counts as not authenticated.
bool MeasVyraManagerServices::IsAuthenticated() {
  IEngineWrapper* bridge = Bridge();
  return bridge && bridge->IsAuthenticated();
}

// A null bridge gives false and leaves `mac` unchanged.
bool MeasVyraManagerServices::GetAuthDevice(std::string& mac) {
  IEngineWrapper* bridge = Bridge();
  return bridge && bridge->GetAuthDevice(mac);
}

// Authenticate returns the login helper's code unchanged, so a cancelled prompt only reads as the
// interface's cancelled code while the two constants are equal. The build fails if they ever
// differ.
static_assert(meas_vyra::IMeasVyraServices::kLoginCancelled == AuthHelper::kPromptCancelled,
              "the panel tells a cancelled prompt by the login helper's code");

int MeasVyraManagerServices::Authenticate(const std::string& mac) { return AuthHelper::GetInstance()->Authenticate(mac); }

// Shows a modal box with only an OK button and an exclamation icon. box_parent::For decides the
// parent from m_parent, which may be null.
void MeasVyraManagerServices::ShowMessage(const std::string& text, const std::string& caption) {
  wxMessageBox(wxString::FromUTF8(text.c_str()), wxString::FromUTF8(caption.c_str()), wxOK | wxICON_EXCLAMATION,
               box_parent::For(m_parent));
}

// Reads the manager's list into a local first, then clears `registrations` and refills it in the
// manager's order, so whatever the caller passed in is replaced.
void MeasVyraManagerServices::GetRegisteredMeasures(std::vector<meas_vyra::VyraRegistration>& registrations) {
  std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> list;
  m_manager->GetRegisteredMeasures(list);
  registrations.clear();
  for (const auto& m : list) {
    meas_vyra::VyraRegistration r;
    r.type = m.type;
    r.remoteMac = m.remoteMac.utf8_string();
    r.targetMac = m.targetMac.utf8_string();
    r.intervalMask = m.intervalMask;
    r.reportPeriod = m.reportPeriod;
    r.addPath2 = m.addPath2;
    registrations.push_back(r);
  }
}

void MeasVyraManagerServices::Register(const meas_vyra::VyraRegistration& registration) {
  MeasHandlerVyra::tS_MeasVyraRegistered m = ToManager(registration);
  m_manager->Register(m);
}

void MeasVyraManagerServices::UnRegister(const meas_vyra::VyraRegistration& key) { m_manager->UnRegister(ToManager(key)); }

// The third argument is always an empty wxString.
uint8_t MeasVyraManagerServices::BuildAndGetNewReqIntervalMask(chmon::ChannelMeasureType type, const std::string& targetMac) {
  return m_manager->BuildAndGetNewReqIntervalMask(type, wxString::FromUTF8(targetMac.c_str()), wxString());
}

uint8_t MeasVyraManagerServices::GetfwReqIntervalMask(chmon::ChannelMeasureType type) {
  return m_manager->GetfwReqIntervalMask(type);
}

void MeasVyraManagerServices::SetfwReqIntervalMask(chmon::ChannelMeasureType type, uint8_t mask) {
  m_manager->SetfwReqIntervalMask(type, mask);
}
