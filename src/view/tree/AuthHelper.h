// AuthHelper: the one device-login object. It keeps the prompt that asks the user for a device
// password; a login that needs a password from the user goes through AskPassword.
#pragma once

#include <mutex>
#include <string>

class AuthHelper {
 public:
  // true: `password` holds the text to try; false: the user gave none.
  using PasswordPrompt = bool (*)(void* context, std::string& password);

  // Creates the object on first use.
  static AuthHelper* GetInstance();
  // Deletes it; a later GetInstance makes a new one (with no prompt).
  static void Destroy();

  void setPasswordPrompt(PasswordPrompt prompt, void* context);
  // Calls the prompt; false (and `password` unchanged) when none is set or the user gave no password.
  bool AskPassword(std::string& password);
  bool HasPasswordPrompt() const;

 private:
  AuthHelper() = default;

  mutable std::mutex m_mutex;  // the prompt and its context
  PasswordPrompt m_prompt = nullptr;
  void* m_context = nullptr;
};
