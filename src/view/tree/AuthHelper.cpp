// AuthHelper: which device passwords a login tries, in which order, and which of them are kept.
#include "AuthHelper.h"

#include <vector>

#include "DeviceEngine.h"
#include "IEngineWrapper.h"
#include "PersistenceHelper.h"
#include "TreeServices.h"
#include "utils.h"

namespace {

std::mutex g_instanceLock;
AuthHelper* g_instance = nullptr;

bool SameMac(const uint8_t (&a)[6], const unsigned char (&b)[6]) {
  for (int i = 0; i < 6; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

std::string MacText(const unsigned char (&mac)[6]) {
  std::string text;
  utils::ConvertMACAddress(mac, text);
  return text;
}

// The first discovered station with that MAC, copied; false when there is none.
bool FindStation(const unsigned char (&mac)[6], engine_app::tS_DiscoveredSTA& found) {
  TreeEnvScope env;
  std::vector<engine_app::tS_DiscoveredSTA> stations;
  env.Wrapper()->GetAllDiscoveredDevices(stations);
  for (const engine_app::tS_DiscoveredSTA& s : stations) {
    if (SameMac(s.mac, mac)) {
      found = s;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* const AuthHelper::kFixedDefaultPassword = "Fixed factory login phrase for all HPAV modules!!";

AuthHelper* AuthHelper::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  if (!g_instance) g_instance = new AuthHelper();
  return g_instance;
}

void AuthHelper::Destroy() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  delete g_instance;
  g_instance = nullptr;
}

AuthHelper::AuthHelper() : m_persistence(PersistenceHelper::GetInstance()) {
  pthread_mutex_init(&m_loginMutex, nullptr);
}

AuthHelper::~AuthHelper() { pthread_mutex_destroy(&m_loginMutex); }

void AuthHelper::setPasswordPrompt(PasswordPrompt prompt, void* context) {
  std::lock_guard<std::mutex> lock(m_promptLock);
  m_prompt = prompt;
  m_context = context;
}

bool AuthHelper::HasPasswordPrompt() const {
  std::lock_guard<std::mutex> lock(m_promptLock);
  return m_prompt != nullptr;
}

bool AuthHelper::AskPassword(std::string& password) {
  PasswordPrompt prompt;
  void* context;
  {
    std::lock_guard<std::mutex> lock(m_promptLock);
    prompt = m_prompt;
    context = m_context;
  }
  if (!prompt) return false;
  // The prompt shows a dialog: no lock is held while the user answers.
  std::string entered;
  if (!prompt(context, entered)) return false;
  password = entered;
  return true;
}

int AuthHelper::Authenticate(const std::string& mac) {
  unsigned char bytes[6] = {0, 0, 0, 0, 0, 0};
  utils::ConvertMACAddress(mac, bytes);
  return Authenticate(bytes);
}

int AuthHelper::Authenticate(const unsigned char (&mac)[6]) { return Authenticate(mac, nullptr); }

int AuthHelper::Authenticate(const unsigned char (&mac)[6], const std::function<bool()>& ended) {
  ITreeWaits* waits = TreeWaits();
  waits->BusyCursor(true);
  if (pthread_mutex_trylock(&m_loginMutex) != 0) {
    waits->BusyCursor(false);
    return 0;
  }
  m_ended = ended;
  int result;
  if (IsLocalMACAddress(mac)) {
    result = AuthenticateTVKDefault(mac);
  } else if (!WaitRemoteToBeConnected(mac)) {
    result = 0;
  } else if (IsMMV2(mac)) {
    result = AuthenticateTVKDefault(mac);
  } else {
    // A cancelled prompt is the user's choice, not a refusal: it reaches the caller as such.
    const int tried = AuthenticateMMV1Device(mac);
    result = tried == 1 || tried == kPromptCancelled ? tried : 0;
  }
  m_ended = nullptr;
  pthread_mutex_unlock(&m_loginMutex);
  waits->BusyCursor(false);
  return result;
}

bool AuthHelper::IsLocalMACAddress(const unsigned char (&mac)[6]) {
  TreeEnvScope env;
  std::vector<engine_app::tS_DiscoveredSTA> stations;
  env.Wrapper()->GetAllDiscoveredDevices(stations);
  for (const engine_app::tS_DiscoveredSTA& s : stations) {
    if (SameMac(s.mac, mac) && s.alive && s.mii && s.chip_info.chip_type != 6 && s.chip_info.chip_type != 7)
      return true;
  }
  return false;
}

bool AuthHelper::IsConnected(const unsigned char (&mac)[6]) {
  engine_app::tS_DiscoveredSTA s;
  return FindStation(mac, s) && s.alive;
}

bool AuthHelper::IsMMV2(const unsigned char (&mac)[6]) {
  engine_app::tS_DiscoveredSTA s;
  return FindStation(mac, s) && s.mmv == engine_app::L2_CONFIG_PROTOCOL_V2;
}

bool AuthHelper::WaitRemoteToBeConnected(const unsigned char (&mac)[6]) {
  if (IsConnected(mac)) return true;
  ITreeWaits* waits = TreeWaits();
  waits->RunRepainting([waits] { waits->SleepMs(1000); });
  return false;
}

int AuthHelper::Login(const unsigned char (&mac)[6], const std::string& password) {
  // The engine may hold the calling thread for seconds (an adapter slow to answer, the engine's lock
  // held by discovery, the refresh after the login): the windows repaint meanwhile.
  int result = 0;
  TreeWaits()->RunRepainting([&] { result = DeviceEngine()->AuthenticateStation(mac, password); });
  return result;
}

int AuthHelper::AuthenticateTVKDefault(const unsigned char (&mac)[6]) { return Login(mac, kFixedDefaultPassword); }

int AuthHelper::AuthenticateDPWBasedMAC(const unsigned char (&mac)[6]) {
  std::string derived;
  if (!DeviceEngine()->GenDPW(mac, derived)) return 0;  // nothing to try
  const int result = Login(mac, derived);
  if (result == 1) m_persistence->SaveDPWinMemory(MacText(mac), derived, true);
  return result;
}

int AuthHelper::AuthenticatePromptUser(const unsigned char (&mac)[6]) {
  std::string typed;
  if (LoginEnded() || !AskPassword(typed)) return kPromptCancelled;
  const int result = Login(mac, typed);
  // Kept whatever the adapter answered: the user typed it on purpose.
  m_persistence->SaveDPWinMemory(MacText(mac), typed, false);
  return result;
}

int AuthHelper::AuthenticateMMV1Device(const unsigned char (&mac)[6]) {
  const std::string macText = MacText(mac);
  std::string saved;
  const bool hasSaved = m_persistence->GetDPW(macText, saved);
  if (!hasSaved && AuthenticateTVKDefault(mac) == 1) return 1;
  if (m_persistence->GetLevel() == PersistenceHelper::PERSISTENCE_NONE) return AuthenticatePromptUser(mac);

  // Each password in turn until one is taken; a login ended meanwhile tries none further and ends as a
  // Cancel of the prompt ends it.
  int result = 0;
  const auto then = [&](int (AuthHelper::*strategy)(const unsigned char (&)[6])) {
    if (result == 1) return;
    result = LoginEnded() ? kPromptCancelled : (this->*strategy)(mac);
  };
  if (hasSaved) {
    if (LoginEnded()) return kPromptCancelled;  // the saved password is not forgotten untried
    result = Login(mac, saved);
  } else {
    switch (m_persistence->GetDPWGuessLevel()) {
      case PersistenceHelper::GUESS_DEFAULT_THEN_MAC:
        then(&AuthHelper::AuthenticateTVKDefault);
        then(&AuthHelper::AuthenticateDPWBasedMAC);
        then(&AuthHelper::AuthenticatePromptUser);
        break;
      case PersistenceHelper::GUESS_DEFAULT_ONLY:
        then(&AuthHelper::AuthenticateTVKDefault);
        then(&AuthHelper::AuthenticatePromptUser);
        break;
      case PersistenceHelper::GUESS_MAC_ONLY:
        then(&AuthHelper::AuthenticateDPWBasedMAC);
        then(&AuthHelper::AuthenticatePromptUser);
        break;
      case PersistenceHelper::GUESS_NONE:
        then(&AuthHelper::AuthenticatePromptUser);
        break;
      default:
        result = 0;
        break;
    }
  }
  // A refused password is forgotten until the program ends (the settings file keeps it).
  if (result != 1) m_persistence->DeleteDPWinMemory(macText);
  return result;
}
