// PersistenceHelper: saved device passwords in memory and in the settings file.
#include "PersistenceHelper.h"

#include "AppEnv.h"
#include "SettingsStore.h"
#include "utils.h"

namespace {

// The single helper that GetInstance makes. It is null before first use and again after Destroy.
PersistenceHelper* g_instance = nullptr;

SettingsStore OpenStore() { return SettingsStore(utils::towxString(AppEnv::GetAppName()), AppEnv::GetVendorName()); }

// Opens its own store, like OpenStore. A read of 0 means PERSISTENCE_HIGH for "pers_mode" and
// GUESS_DEFAULT_THEN_MAC for "guess_level".
long ReadInt(const char* key) {
  SettingsStore store(utils::towxString(AppEnv::GetAppName()), AppEnv::GetVendorName());
  long value = 0;
  if (!store.Read(wxString(key), value)) return 0;
  return value;
}

// Entry names in the group are MAC texts, so a name n gives the key "/Dev/" + n.
wxString ValuePath(const wxString& name) { return wxString(PersistenceHelper::kGroup) + "/" + name; }

}  // namespace

const char* const PersistenceHelper::kGroup = "/Dev";

PersistenceHelper* PersistenceHelper::GetInstance() {
  if (!g_instance) {
    g_instance = new PersistenceHelper();
    // Loading happens only when the helper is first created, so the file is read once per run.
    g_instance->ReadInfo();
  }
  return g_instance;
}

void PersistenceHelper::Destroy() {
  if (!g_instance) return;
  // Saves before deleting; SaveInfo itself writes nothing unless the mode is High.
  g_instance->SaveInfo();
  delete g_instance;
  g_instance = nullptr;
}

int PersistenceHelper::GetLevel() { return static_cast<int>(ReadInt("pers_mode")); }
int PersistenceHelper::GetDPWGuessLevel() { return static_cast<int>(ReadInt("guess_level")); }

bool PersistenceHelper::GetDPW(const std::string& mac, std::string& dpw) const {
  auto it = m_saved.find(mac);
  if (it == m_saved.end()) return false;
  dpw = it->second.dpw;
  return true;
}

void PersistenceHelper::SaveDPWinMemory(const std::string& mac, const std::string& dpw, bool macDerived) {
  auto it = m_saved.find(mac);
  if (it != m_saved.end()) {
    it->second.dpw = dpw;
    return;
  }
  m_saved[mac] = tS_SavedPasswords{dpw, macDerived};
}

void PersistenceHelper::DeleteDPWinMemory(const std::string& mac) { m_saved.erase(mac); }

void PersistenceHelper::ChangeMAC(const unsigned char (&oldMac)[6], const unsigned char (&newMac)[6]) {
  std::string oldText, newText;
  utils::ConvertMACAddress(oldMac, oldText);
  utils::ConvertMACAddress(newMac, newText);
  auto it = m_saved.find(oldText);
  if (it == m_saved.end()) return;
  // Copied before the erase, which invalidates the iterator. An entry already under the new MAC is
  // overwritten.
  tS_SavedPasswords entry = it->second;
  m_saved.erase(it);
  m_saved[newText] = entry;
  // The old MAC's value goes from the file now; the new one is written by the next SaveInfo.
  SettingsStore store = OpenStore();
  const wxString old = utils::towxString(oldText);
  // Only the first name exactly equal to the old MAC text is deleted, so a name differing in
  // letter case stays.
  for (const wxString& name : store.EntryNames(kGroup)) {
    if (name == old) {
      store.DeleteEntry(ValuePath(name));
      break;
    }
  }
}

void PersistenceHelper::GetDPWs(std::map<std::string, std::string>& out) const {
  for (const auto& e : m_saved) out.emplace(e.first, e.second.dpw);
}

void PersistenceHelper::Clear() {
  m_saved.clear();
  SettingsStore store = OpenStore();
  for (const wxString& name : store.EntryNames(kGroup)) store.DeleteEntry(ValuePath(name));
}

void PersistenceHelper::SaveInfo() {
  if (GetLevel() != PERSISTENCE_HIGH) return;
  SettingsStore store = OpenStore();
  for (const auto& e : m_saved) {
    // A skipped MAC keeps whatever value the file already holds for it.
    if (e.second.macDerived) continue;
    const wxString path = ValuePath(utils::towxString(e.first));
    const wxString password = utils::towxString(e.second.dpw);
    wxString stored;
    // An equal stored value is left alone, and a different one is deleted before the write. A
    // missing or empty one is simply written.
    if (store.Read(path, stored) && !stored.empty()) {
      if (stored == password) continue;
      store.DeleteEntry(path);
    }
    store.Write(path, password);
  }
}

// Called again on a filled map, this overwrites entries that are also in the file with the file's
// values and clears their macDerived flags.
void PersistenceHelper::ReadInfo() {
  SettingsStore store = OpenStore();
  for (const wxString& name : store.EntryNames(kGroup)) {
    wxString value;
    if (!store.Read(ValuePath(name), value) || value.empty()) continue;
    m_saved[utils::tostdString(name)] = tS_SavedPasswords{utils::tostdString(value), false};
  }
}
