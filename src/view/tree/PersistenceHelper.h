// PersistenceHelper: the device passwords that worked or were typed, per adapter MAC text, kept in
// memory and, in persistence mode High, in the settings file's group "/Dev" from one run to the next.
// The file holds them in clear text; it is kept at mode 0600. Used from the GUI thread only.
#pragma once

#include <map>
#include <string>

class PersistenceHelper {
 public:
  // "pers_mode": how long passwords are kept.
  enum PersistenceMode : int {
    PERSISTENCE_HIGH = 0,    // from one program run to the next
    PERSISTENCE_MEDIUM = 1,  // until the program ends
    PERSISTENCE_NONE = 2,    // the user is asked every time
  };
  // "guess_level": which derived passwords are tried before the prompt.
  enum GuessLevel : int {
    GUESS_DEFAULT_THEN_MAC = 0,
    GUESS_DEFAULT_ONLY = 1,
    GUESS_MAC_ONLY = 2,
    GUESS_NONE = 3,
  };

  struct tS_SavedPasswords {
    std::string dpw;          // UTF-8
    bool macDerived = false;  // derived from the MAC by the engine: never written to the file
  };

  // Creates the helper on first use and loads the saved passwords.
  static PersistenceHelper* GetInstance();
  // Writes the passwords back (mode High) and deletes the helper.
  static void Destroy();

  // Read from the settings file on every call (a missing or malformed value reads as 0), so a change
  // made in the "DPW Settings" window applies to the next login.
  int GetLevel();
  int GetDPWGuessLevel();

  bool GetDPW(const std::string& mac, std::string& dpw) const;
  // A MAC that has an entry keeps its flag; only the password is replaced.
  void SaveDPWinMemory(const std::string& mac, const std::string& dpw, bool macDerived);
  void DeleteDPWinMemory(const std::string& mac);
  // Moves the entry of the old MAC to the new one and deletes the old MAC's value from the file.
  void ChangeMAC(const unsigned char (&oldMac)[6], const unsigned char (&newMac)[6]);
  // Adds every entry; MACs already in the map keep their value.
  void GetDPWs(std::map<std::string, std::string>& out) const;
  // Empties the memory and deletes every value of the group "/Dev".
  void Clear();
  // Mode High only: writes the typed and loaded passwords (never the MAC-derived ones) to "/Dev".
  void SaveInfo();
  // Loads every non-empty value of "/Dev" as a typed password.
  void ReadInfo();

  static const char* const kGroup;  // "/Dev"

 private:
  PersistenceHelper() = default;
  std::map<std::string, tS_SavedPasswords> m_saved;  // by MAC text
};
