// The engine's station handler as the Vyra registrations see it.
#include "VyraStaActions.h"

#include "interface/Engine.h"
#include "interface/StaActions.h"

namespace {

// Asks the engine at each call: the engine may start after the manager and the handler is the
// engine's own.
class EngineVyraStaActions : public IVyraStaActions {
 public:
  // The MAC is left untouched when no station handler is found; the caller gets kNoStation and
  // must not read `mac`.
  int GetMacAddress(uint8_t (&mac)[6]) override {
    engine_app::StaActions* sta = Sta();
    return sta ? sta->GetMacAddress(mac) : engine_app::StaActions::kNoStation;
  }
  int RegisterChannelMeasureVyra(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code, uint8_t intervalMask,
                                 uint16_t reportPeriodMs) override {
    engine_app::StaActions* sta = Sta();
    return sta ? sta->RegisterChannelMeasureVyra(peer, code, intervalMask, reportPeriodMs)
               : engine_app::StaActions::kNoStation;
  }
  int UnregisterChannelMeasure(chmon::Band band, const uint8_t (&peer)[6], chmon::ChannelMeasureType kind) override {
    engine_app::StaActions* sta = Sta();
    return sta ? sta->UnregisterChannelMeasure(band, peer, kind) : engine_app::StaActions::kNoStation;
  }
  int EnableSniffer(const engine_app::tS_SnifferRequest& request) override {
    engine_app::StaActions* sta = Sta();
    // Unlike the three registration calls, both sniffer calls answer kFailed rather than
    // kNoStation when no engine or handler is found.
    return sta ? sta->EnableSniffer(request) : engine_app::StaActions::kFailed;
  }
  int DisableSniffer(const engine_app::tS_SnifferRequest& request) override {
    engine_app::StaActions* sta = Sta();
    return sta ? sta->DisableSniffer(request) : engine_app::StaActions::kFailed;
  }

 private:
  // Null when no engine is current. Otherwise it is whatever the engine returns as its
  // authenticated handler, looked up again on every call so that a later engine start or a change
  // of station is seen.
  static engine_app::StaActions* Sta() {
    engine_app::Engine* engine = engine_app::Engine::Current();
    return engine ? engine->GetAuthStationHandler() : nullptr;
  }
};

// One adapter holding no state, shared by every caller for the program's lifetime.
EngineVyraStaActions g_engineActions;
IVyraStaActions* g_testActions = nullptr;

}  // namespace

// While a test object is set it takes precedence over the engine's.
IVyraStaActions* VyraStaActions() { return g_testActions ? g_testActions : &g_engineActions; }

// The object is only pointed to, so the test must keep it alive until it calls this again with
// null.
void SetVyraStaActionsForTesting(IVyraStaActions* actions) { g_testActions = actions; }
