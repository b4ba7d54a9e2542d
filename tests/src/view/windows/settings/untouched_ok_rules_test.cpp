// The parameter windows' rules, where they decide what OK saves, over images of both families at
// several revisions and the K4 blocks: one parameter of a window at a time holds each of the table's
// bit patterns (lowest, highest raw value, values between) and each boundary value of its fields
// (highest item or limit, just beyond, far beyond), the rest of the image as the fixture has it; the
// rules show the image and save what they showed. No parameter is written but the table's listed
// rewrites. The windows whose own code decides (Ethernet, capabilities, power saving, QoS, LEDs and
// buttons, the gains of the K7 amplitude map) meet the table through the real windows, in
// untouched_ok_windows_gui_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AMAPK7Model.h"
#include "AMAPK7WndRules.h"
#include "AMAPTabK3Rules.h"
#include "DynamicNotchesRules.h"
#include "ExtPhyLedRules.h"
#include "HardwareSettingsRules.h"
#include "IGMPRules.h"
#include "NetIsolationRules.h"
#include "TR069MasterRules.h"
#include "UserManufacIDRules.h"
#include "UserSettingsRules.h"
#include "WeakSisterRules.h"
#include "../untouched_ok_support.h"

namespace {

using namespace untouched;

// A window's rules: its helper and an OK without edits (show the image, save what is shown; false when
// the rules refuse the save).
struct tS_Rules {
  const char* name;
  std::function<std::unique_ptr<IMyCustomHelper>()> helper;
  std::function<bool(CustomParamContainer&)> ok;
};

template <typename Helper>
std::function<std::unique_ptr<IMyCustomHelper>()> Make() {
  return [] { return std::unique_ptr<IMyCustomHelper>(new Helper()); };
}

const std::vector<tS_Rules>& AllRules() {
  static settingstest::LibraryKeys keys;
  static const std::vector<tS_Rules> list = {
      {"Weak Sister", Make<WeakSisterHelper>(),
       [](CustomParamContainer& c) {
         const WeakSisterRules::View v = WeakSisterRules::Show(c);
         return WeakSisterRules::Save(c, v.low.text, v.avg.text);
       }},
      {"User Settings", Make<UserSettingsHelper>(),
       [](CustomParamContainer& c) {
         const UserSettingsRules::View v = UserSettingsRules::Show(c);
         UserSettingsRules::Save(c, v.user, v.manufacturer);
         return true;
       }},
      {"External PHY Led", Make<ExtPhyLedHelper>(),
       [](CustomParamContainer& c) {
         const ExtPhyLedRules::View v = ExtPhyLedRules::Show(c);
         // Refused when nothing is to be edited (the board declares no external PHY LED).
         return ExtPhyLedRules::Save(c, v.wiredTo, v.indication) || !ExtPhyLedRules::Editable(c);
       }},
      {"Hardware Settings", Make<HardwareSettingsHelper>(),
       [](CustomParamContainer& c) {
         const HardwareSettingsRules::View v = HardwareSettingsRules::Show(c, HardwareSettingsRules::Controls{});
         return HardwareSettingsRules::Save(c, v.controls, false);
       }},
      {"IGMP", Make<IGMPHelper>(),
       [](CustomParamContainer& c) {
         IGMPRules::Save(c, IGMPRules::Show(c, IGMPRules::Controls{}));
         return true;
       }},
      {"Neighbour Network Isolation", Make<NetIsolationHelper>(),
       [](CustomParamContainer& c) {
         NetIsolationRules::Save(c, NetIsolationRules::Show(c, NetIsolationRules::Controls{}));
         return true;
       }},
      {"Passwords and Identifiers", Make<UserManufacIDHelper>(),
       [](CustomParamContainer& c) {
         const UserManufacIDRules::View v = UserManufacIDRules::Show(c);
         UserManufacIDRules::Typed typed;  // password fields empty: no key is derived
         for (size_t i = 0; i < UserManufacIDRules::kTextFields; ++i) typed.texts[i] = v.texts[i].text;
         return UserManufacIDRules::Save(c, v, typed, &keys).refusal == UserManufacIDRules::Refusal::kNone;
       }},
      {"EN50561-1", Make<DynamicNotchesHelper>(),
       [](CustomParamContainer& c) {
         dynnotch_rules::tS_View v;
         const bool filled = dynnotch_rules::Fill(&c, v);
         dynnotch_rules::Store(&c, v, filled ? static_cast<int>(c.GetFlashChannel()) : -1);
         return true;
       }},
      {"TR069 Master Configuration", Make<TR069MasterCFGHelper>(),
       [](CustomParamContainer& c) {
         uint16_t stored = 0;
         const bool readable = c.GetParamValue(tr069_configuration, stored);
         const tr069_master_rules::View v = tr069_master_rules::Show(c.GetFlashChannel(), readable, stored);
         if (v.enabled) c.SetParamValue(tr069_configuration, tr069_master_rules::Compose(stored, v.power, v.reset));
         return true;
       }},
      {"Output Power", Make<AMAPHelperK3>(),
       [](CustomParamContainer& c) {
         amapk3_rules::Codes codes{};
         uint16_t gain = 0;
         amapk3_rules::tS_DynamicPowerControl dpc;
         if (amapk3_rules::ReadPage(&c, codes, gain, dpc)) amapk3_rules::WritePage(&c, codes, gain, dpc);
         return true;
       }},
      {"Amplitude Map K7 family", Make<AMAPHelperK7>(),
       [](CustomParamContainer& c) {
         // The map as the window decodes it and saves it unchanged.
         if (c.GetFlashChannel() != PARAM_CHANNEL_K7) return true;
         AMAPK7Model filled;
         filled.convertAMAParamInCarriers(&c);
         const AMAPK7Model shown = filled;
         if (amapk7_rules::MapSave(filled, shown) == amapk7_rules::tE_MapSave::WRITE) shown.convertCarriersInAMAParam(&c);
         return true;
       }},
  };
  return list;
}

// The helper's parameters that the image holds (these helpers write into scripts what they add).
std::vector<t_param> OwnParameters(const tS_Rules& r, const CustomParamContainer& c) {
  std::vector<t_param> all, held;
  r.helper()->GetParams(all);
  for (t_param p : all)
    if (!ItemsOf(c, p).empty()) held.push_back(p);
  return held;
}

// The parameters an OK wrote (a write counts only when it changes the value), but the listed rewrites:
// before the case every parameter held the fixture's value but the case's own.
std::string Written(const char* window, const Snapshot& fixture, t_param own, const Items& ownBefore,
                    CustomParamContainer& c, const std::set<t_param>& written) {
  Snapshot was, now;
  for (t_param p : written) {
    was[p] = p == own ? ownBefore : fixture.at(p);
    now[p] = ItemsOf(c, p);
  }
  return Differences(window, was, now);
}

class UntouchedOkRules : public testing::TestWithParam<tS_Image> {};

TEST_P(UntouchedOkRules, EveryRulesSaveKeepsWhatItShows) {
  const tS_Image& image = GetParam();
  CustomParamContainer c;
  ASSERT_TRUE(Load(c, image));
  const Snapshot fixture = Take(c);
  std::set<t_param> written;
  c.SetWriteObserverForTesting([&](const t_param& p) { written.insert(p); });
  int cases = 0;
  for (const tS_Rules& r : AllRules()) {
    SCOPED_TRACE(r.name);
    const std::vector<t_param> own = OwnParameters(r, c);
    // One case: the rules show the image as it now is and save it; afterwards the case's parameter
    // goes back to the fixture's value.
    auto run = [&](t_param p, const std::string& what) {
      SCOPED_TRACE(testing::Message() << "parameter " << p << " " << what);
      const Items before = ItemsOf(c, p);
      written.clear();
      EXPECT_TRUE(r.ok(c)) << r.name << " refused";
      EXPECT_EQ(Written(r.name, fixture, p, before, c, written), "");
      for (t_param w : written) Store(c, w, fixture.at(w));
      Store(c, p, fixture.at(p));
      ++cases;
    };
    for (t_param p : own) {
      for (int pattern = 0; pattern < kPatterns; ++pattern) {
        Store(c, p, PatternItems(c, p, pattern));
        run(p, PatternName(pattern));
      }
    }
    for (const tS_Boundary& b : Boundaries(r.name))
      for (uint32_t v : b.values)
        if (StoreField(c, b.param, b.shift, b.width, v)) run(b.param, "boundary " + std::to_string(v));
  }
  EXPECT_GT(cases, 0);
}

std::vector<tS_Image> Images() { return AllImages(); }

INSTANTIATE_TEST_SUITE_P(Images, UntouchedOkRules, testing::ValuesIn(Images()),
                         ImageCaseName);

}  // namespace
