// AuthHelper: the device-login singleton and its password prompt.
#include "AuthHelper.h"

namespace {
std::mutex g_instanceLock;
AuthHelper* g_instance = nullptr;
}  // namespace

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

void AuthHelper::setPasswordPrompt(PasswordPrompt prompt, void* context) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_prompt = prompt;
  m_context = context;
}

bool AuthHelper::HasPasswordPrompt() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_prompt != nullptr;
}

bool AuthHelper::AskPassword(std::string& password) {
  PasswordPrompt prompt;
  void* context;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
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
