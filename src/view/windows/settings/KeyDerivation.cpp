// Key derivation through the running engine.
#include "KeyDerivation.h"

#include "interface/Engine.h"

bool EngineKeyDerivation::GenDAK(const std::string& password, std::vector<uint8_t>& dak) {
  // Current() is looked up on each call, so whichever engine is running at that moment is used;
  // with none the result is false and dak is untouched.
  engine_app::Engine* engine = engine_app::Engine::Current();
  return engine && engine->GenDAK(password, dak);
}

bool EngineKeyDerivation::GenNMKAndNID(const std::string& password, std::vector<uint8_t>& nmk,
                                       std::vector<uint8_t>& nid, uint8_t securityLevel) {
  // Same lookup; securityLevel is passed through unchanged.
  engine_app::Engine* engine = engine_app::Engine::Current();
  return engine && engine->GenNMKAndNID(password, nmk, nid, securityLevel);
}
