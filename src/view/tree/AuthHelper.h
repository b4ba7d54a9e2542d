// AuthHelper: device login. It decides which device passwords to try on an adapter and in which order:
// the fixed default password, the one the engine derives from the MAC, a saved one, or one the user
// types into the prompt the main-frame owner registers. Logins are started on the GUI thread, where
// the prompt shows; the waits for the adapter run on a worker thread while the windows repaint. One
// started while another runs (a timer tick during the prompt) returns 0 at once.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class PersistenceHelper;

class AuthHelper {
 public:
  // true: `password` holds the text to try; false: the user gave none.
  using PasswordPrompt = bool (*)(void* context, std::string& password);

  // The 49-character phrase every adapter accepts until its device password is changed.
  static const char* const kFixedDefaultPassword;
  // AuthenticatePromptUser and Authenticate when the user gave no password.
  static constexpr int kPromptCancelled = 4;

  // Creates the helper on first use (and with it the saved passwords).
  static AuthHelper* GetInstance();
  // Deletes it; a later GetInstance makes a new one (with no prompt).
  static void Destroy();

  void setPasswordPrompt(PasswordPrompt prompt, void* context);
  // Calls the prompt; false (and `password` unchanged) when none is set or the user gave no password.
  bool AskPassword(std::string& password);
  bool HasPasswordPrompt() const;

  // 1 logged in; kPromptCancelled when the user cancelled the password prompt (nothing was refused:
  // callers report nothing); 0 not (another login running, adapter not alive, all tried passwords
  // refused); for local and version-2 adapters the engine's refusal code is passed through.
  int Authenticate(const unsigned char (&mac)[6]);
  int Authenticate(const std::string& mac);
  // The same, for a window that can go away while the login runs: once `ended` holds (asked between
  // the steps of the login), the login ends as a Cancel of the password prompt ends it: no prompt
  // shows, no further password is tried, and kPromptCancelled is returned.
  int Authenticate(const unsigned char (&mac)[6], const std::function<bool()>& ended);

  // On the engine bridge's list of discovered stations.
  bool IsLocalMACAddress(const unsigned char (&mac)[6]);
  bool IsConnected(const unsigned char (&mac)[6]);
  bool IsMMV2(const unsigned char (&mac)[6]);
  // IsConnected; when false, pauses one second first.
  bool WaitRemoteToBeConnected(const unsigned char (&mac)[6]);

  // The strategies; each returns the engine's login result (1 success).
  int AuthenticateTVKDefault(const unsigned char (&mac)[6]);
  int AuthenticateDPWBasedMAC(const unsigned char (&mac)[6]);
  int AuthenticatePromptUser(const unsigned char (&mac)[6]);
  int AuthenticateMMV1Device(const unsigned char (&mac)[6]);

 private:
  AuthHelper();
  ~AuthHelper();
  AuthHelper(const AuthHelper&) = delete;
  AuthHelper& operator=(const AuthHelper&) = delete;

  int Login(const unsigned char (&mac)[6], const std::string& password);
  // The login running has been ended by the one who asked for it.
  bool LoginEnded() const { return m_ended && m_ended(); }

  PersistenceHelper* m_persistence;
  mutable std::mutex m_promptLock;  // the prompt and its context
  PasswordPrompt m_prompt = nullptr;
  void* m_context = nullptr;
  pthread_mutex_t m_loginMutex;  // taken with a try-lock: logins never nest
  std::function<bool()> m_ended;  // the running login's end, while it runs
};
