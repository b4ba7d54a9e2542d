// The pin straps of a K3 adapter read through the running engine from a logged-in simulated K3
// adapter whose strap word is preset: the "Button Press =" choices of buttons on strapped pins are
// fixed and disabled, the others left alone; without an engine, or without an authenticated adapter,
// nothing changes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "FMODEHandler.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_station_services.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kK3 = {0x02, 0x16, 0x0D, 0, 0, 0x33};
constexpr uint32_t kK3Rev = 33994;
const char kPassword[] = "StrapTestPassword16";

// The four choices as a K3 button page holds them.
struct Choices {
  wChoice standby, factoryReset, simpleConnect, genNewNmk;
  Choices() {
    for (wChoice* c : All()) {
      c->Append("Active Low (0V)");
      c->Append("Active High (3.3V)");
      c->SetSelection(1);
    }
  }
  std::vector<wChoice*> All() { return {&standby, &factoryReset, &simpleConnect, &genNewNmk}; }
  FMODEHandler::ui_controls_t Controls() { return {&standby, &factoryReset, &simpleConnect, &genNewNmk}; }
  bool Untouched() {
    for (wChoice* c : All())
      if (c->GetSelection() != 1 || !c->IsEnabled()) return false;
    return true;
  }
};

// button_input_sel: standby bits 12-15, factory reset 8-11, new NMK 4-7, RedezoZazizod 0-3.
uint16_t Pins(int standby, int factoryReset, int genNewNmk, int simpleConnect) {
  return static_cast<uint16_t>(standby << 12 | factoryReset << 8 | genNewNmk << 4 | simpleConnect);
}
// button_control: RedezoZazizod bit 0, new NMK bit 1, factory reset bit 2, standby bit 3 (1 = high).
uint16_t Levels(int standby, int factoryReset, int genNewNmk, int simpleConnect) {
  return static_cast<uint16_t>(standby << 3 | factoryReset << 2 | genNewNmk << 1 | simpleConnect);
}

class LedButtonPinStrapNet : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    MakeSegments("lbs", {{{kK3, "Attic", kPassword, simadapter::kChipWordK3, kK3Rev, 3, 2}}});
    services = std::make_unique<simadapter::SimStationServices>(segments_[0]->adapter);
    services->Install(*segments_[0]->sim);
    segments_[0]->network->Install(*segments_[0]->sim);
  }
  void TearDown() override {
    EngineNetBase::TearDown();
    services.reset();
  }
  void Straps(uint32_t word) {
    services->Configure(kK3, [word](simadapter::SimStationState& s) { s.memory[FMODEHandler::kStrapAddress] = word; });
  }
  void StartAndLogIn() {
    StartEngine(nullptr);
    ASSERT_TRUE(sink_.WaitFor("connected", kK3, 15s));
    uint8_t mac[6];
    ToArray(kK3, mac);
    ASSERT_EQ(engine_->AuthenticateStation(mac, kPassword), engine_app::Engine::kAuthAuthenticated);
  }
  std::unique_ptr<simadapter::SimStationServices> services;
};

TEST_F(LedButtonPinStrapNet, StrappedPinsFixTheActiveLevelAndDisableTheChoice) {
  StartAndLogIn();
  struct Case {
    const char* what;
    uint32_t word;
    uint16_t pins, levels;
    // Expected selection of standby, factory reset, RedezoZazizod, new NMK; -2: left alone.
    int expected[4];
  };
  const Case cases[] = {
      {"pins 1 and 4 strapped, factory reset on 4, active high", 0xFFFFFF24, Pins(0, 4, 0, 0), Levels(0, 1, 0, 0),
       {-2, 0, -2, -2}},
      {"nothing strapped, RedezoZazizod on pin 2, active high", 0x00000000, Pins(0, 0, 0, 2), Levels(0, 0, 0, 1),
       {-2, -2, 1, -2}},
      {"clear pin takes the register's low level", 0x00000000, Pins(3, 0, 0, 0), Levels(0, 0, 0, 0), {0, -2, -2, -2}},
      {"pin 6 strapped keeps the register's level", 0x00000001, Pins(0, 0, 6, 0), Levels(0, 0, 1, 0), {-2, -2, -2, 1}},
      {"pin 6 strapped, register low", 0x00000001, Pins(6, 0, 0, 0), Levels(0, 0, 0, 0), {0, -2, -2, -2}},
      {"pin 5 strapped on every button", 0x00000002, Pins(5, 5, 5, 5), Levels(1, 1, 1, 1), {0, 0, 0, 0}},
      {"pin 7 has no strap bit: left alone", 0x0000003F, Pins(7, 7, 0, 15), Levels(0, 0, 0, 0), {-2, -2, -2, -2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Straps(k.word);
    Choices c;
    FMODEHandler handler(c.Controls());
    handler.run(k.pins, k.levels);
    const std::vector<wChoice*> all = c.All();
    for (size_t i = 0; i < 4; ++i) {
      if (k.expected[i] == -2) {
        EXPECT_EQ(all[i]->GetSelection(), 1) << i;
        EXPECT_TRUE(all[i]->IsEnabled()) << i;
      } else {
        EXPECT_EQ(all[i]->GetSelection(), k.expected[i]) << i;
        EXPECT_FALSE(all[i]->IsEnabled()) << i;
      }
    }
  }
}

TEST_F(LedButtonPinStrapNet, RunAgainUsesTheRememberedRegistersAndTheWordReadNow) {
  StartAndLogIn();
  Straps(0x00);
  Choices c;
  FMODEHandler handler(c.Controls());
  ButtonsHelper::tS_Regs regs;
  regs.button_input_sel = {true, Pins(0, 1, 0, 0)};
  regs.button_control = {true, Levels(0, 1, 0, 0)};
  handler.run(regs);
  EXPECT_EQ(c.factoryReset.GetSelection(), 1);
  EXPECT_FALSE(c.factoryReset.IsEnabled());
  // The adapter's straps changed: a run without values reads again and applies the same registers.
  Straps(0x20);
  handler.run();
  EXPECT_EQ(c.factoryReset.GetSelection(), 0);
  unsigned char strap = 0;
  ASSERT_TRUE(handler.ReadFMODE(strap));
  EXPECT_EQ(strap, 0x20);
}

TEST_F(LedButtonPinStrapNet, WithoutAnAuthenticatedAdapterNothingChanges) {
  Straps(0x3F);
  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitFor("connected", kK3, 15s));
  Choices c;
  FMODEHandler handler(c.Controls());
  handler.run(Pins(1, 2, 3, 4), Levels(0, 0, 0, 0));
  EXPECT_TRUE(c.Untouched());
  unsigned char strap = 0x77;
  EXPECT_FALSE(handler.ReadFMODE(strap));
  EXPECT_EQ(strap, 0x77);
}

TEST_F(LedButtonPinStrapNet, WithoutAnEngineNothingChangesAndNoEngineIsMade) {
  Straps(0x3F);
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  Choices c;
  FMODEHandler handler(c.Controls());
  handler.run(Pins(1, 2, 3, 4), Levels(0, 0, 0, 0));
  EXPECT_TRUE(c.Untouched());
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);
}

}  // namespace
}  // namespace enginetest
