// The "DSL Interference" window end to end: a simulated K7 adapter in a private network namespace,
// reached through the running engine; the window is built as its launcher builds it and driven from
// inside its own modal loop. Both loads read the adapter's whole image into the window's own
// container; "Save to adaptor" writes the changed parameters to the simulated flash, which is read
// back, and restarts the adapter. Screenshots of the painted window are kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "AMAPK7Model.h"
#include "BusyWait.h"
#include "DSLInterferenceHelper.h"
#include "DSLInterferenceRules.h"
#include "DSLInterferenceWnd.h"
#include "IEngineWrapper.h"
#include "ParamDescriptorLib.h"
#include "TreeServices.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"
#include "support/wx_screenshot.h"

namespace enginetest {
namespace {

using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::MenuItem;
using settingstest::RunModal;
using settingstest::Type;

const std::string kTxGainError = "Error adjusting TX gain, configuration will not be saved to the adaptor";

// Builds a spin event carrying the button's id and sends it through ProcessWindowEvent, so the
// window's own up or down handler runs as if the arrow were clicked; the tests then read the text
// field beside the button to see what that handler wrote.
void Spin(wxSpinButton* spin, bool up) {
  wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
  event.SetEventObject(spin);
  spin->ProcessWindowEvent(event);
}

// A typed character as the field's validator sees it; true when it lets the character in.
bool Keystroke(wxTextCtrl* field, const wxString& before, wxChar c) {
  // ChangeValue sets the text without sending a text-changed event, and the caret goes to the end
  // so the typed character is appended; the event goes to the validator directly, so the field
  // must have one. Under the wx convention a validator that lets a key through calls Skip, which
  // GetSkipped reports.
  field->ChangeValue(before);
  field->SetInsertionPointEnd();
  wxKeyEvent event(wxEVT_CHAR);
  event.m_keyCode = c;
  event.m_uniChar = c;
  event.SetEventObject(field);
  field->GetValidator()->ProcessEvent(event);
  return event.GetSkipped();
}

// A 160-byte amplitude map: thirteen 255,0 pairs, then 139,0, then zeros. It is preset into flash
// and written into a script, and the save refuses it with kTxGainError.
std::vector<uint8_t> FlatMap() {
  std::vector<uint8_t> m;
  for (int i = 0; i < 13; ++i) m.insert(m.end(), {255, 0});
  m.insert(m.end(), {139, 0});
  m.resize(160, 0);
  return m;
}

// The restart's pause while the adapter goes down, shortened; the login after it waits on the real clock
// for the simulated adapter to come back.
class ShortRestartWaits : public ITreeWaits {
 public:
  // Uses the real steady clock, so the login that follows the restart waits real seconds for the
  // simulated adapter.
  long long NowSeconds() override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // Adds the full requested time to `slept` but sleeps only a twentieth of it; the 2000 ms pause
  // after a restart adds 2000 and sleeps 100 ms.
  void SleepMs(int ms) override {
    slept += ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms / 20));
  }
  void SafeYield() override {
    // Yields only once a wx application exists; the true argument makes the yield do nothing when
    // called from inside another yield.
    if (wxTheApp) wxSafeYield(nullptr, true);
  }
  void BusyCursor(bool) override {}
  long long slept = 0;
};

// Installs the shortened waits after the base set-up and removes them before the base tear-down,
// so the tree services never keep a pointer to this member once the fixture is gone.
class DSLWindowNet : public ViewFrameCustomNet {
 protected:
  void SetUp() override {
    ViewFrameCustomNet::SetUp();
    SetTreeWaitsForTesting(&waits);
  }
  void TearDown() override {
    SetTreeWaitsForTesting(nullptr);
    ViewFrameCustomNet::TearDown();
  }
  // The MAC the engine reports for the authenticated device, compared with Text(kK7) after a
  // restart.
  std::string Authenticated() {
    std::string mac;
    env->GetEngineWrapper()->GetAuthDevice(mac);
    return mac;
  }
  ShortRestartWaits waits;
  // Flash index of a K7 parameter, taken from its descriptor at the simulated adapter's revision.
  uint16_t Index(t_param p) { return txntest::DescriptorOf(PARAM_CHANNEL_K7, p, K7Revision()).flashIndex; }
  Bytes Flash(t_param p) {
    Bytes raw;
    // EXPECT rather than ASSERT, because the helper returns a value; on failure the result is
    // empty and the message names the parameter.
    EXPECT_TRUE(devices_.Stored(kK7, Index(p), &raw)) << p;
    return raw;
  }
  // A failed ASSERT inside this void helper ends only the helper, not the calling test.
  void Preset(t_param p, const Bytes& raw) { ASSERT_TRUE(devices_.Preset(kK7, Index(p), raw)) << p; }
  size_t Seen(const Mac& m, uint16_t type) {
    size_t n = 0;
    // Counts matching log entries, each true comparison adding one; repeats are left out so
    // retransmissions don't inflate the count.
    for (const simadapter::Seen& s : Sim().Log()) n += s.station == m && s.type == type && !s.repeat;
    return n;
  }
  // The parameters of the adapter's revision: what reading its whole image asks for.
  size_t ImageParams() {
    size_t n = 0;
    t_ParamDescriptorAttributes d;
    // Tries every parameter id from 0 to 372 and counts those for which the descriptor library
    // returns attributes at this revision; each whole-image load is expected to send exactly this
    // many reads.
    for (int p = 0; p <= 372; ++p)
      n += ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K7, t_param(p), K7Revision(), d);
    return n;
  }
  // The map the FW 3.1.6 preset and the given band increments make.
  static std::vector<uint8_t> Expected(const std::vector<double>& bands) {
    AMAPK7Model m;
    // Decodes the preset, raises each band by its increment in the order DS1, US1, DS2, US2, DS3,
    // B1, B2, then re-encodes; an empty list re-encodes the preset unchanged, and more than seven
    // entries is outside what the range table holds.
    m.DecodeAMAP(dsl_rules::FW316Amap().data(), dsl_rules::FW316Amap().size());
    const AMAPK7Model::t_carrier_range_data ranges[] = {AMAPK7Model::DS1_CARRIER_RANGE, AMAPK7Model::US1_CARRIER_RANGE,
                                                        AMAPK7Model::DS2_CARRIER_RANGE, AMAPK7Model::US2_CARRIER_RANGE,
                                                        AMAPK7Model::DS3_CARRIER_RANGE, AMAPK7Model::B1_CARRIER_RANGE,
                                                        AMAPK7Model::B2_CARRIER_RANGE};
    for (size_t i = 0; i < bands.size(); ++i) m.IncreaseCarrierAttRange(ranges[i], bands[i]);
    std::vector<uint8_t> b;
    EXPECT_TRUE(m.EncodeAMAP(b));
    return b;
  }
  // Records every message box and file dialog shown, and answers file dialogs from `paths`.
  settingstest::ScriptedDialogs dialogs;
};

TEST_F(DSLWindowNet, ControlsLoadsRoundingValidatorAndSpins) {
  DSLInterferenceWnd wnd(frame);
  // Read count before the window does anything; later counts subtract it.
  const size_t reads = Seen(kK7, simadapter::SimFlashDevices::kGetParam);
  // The lambda runs inside the window's modal loop; the Cancel click at its end closes the window
  // and ends the loop.
  RunModal(wnd, [&] {
    // Before a load only the two loads and Cancel react.
    EXPECT_FALSE(wnd.GetBandField(0)->IsEnabled());
    EXPECT_FALSE(wnd.GetSecondPathSpin()->IsEnabled());
    EXPECT_FALSE(wnd.GetDSCheck()->IsEnabled());
    EXPECT_FALSE(wnd.GetSaveButton()->IsEnabled());
    wxMenuBar* bar = wnd.GetMenuBar();
    EXPECT_FALSE(bar->IsEnabled(static_cast<int>(DSLInterferenceWnd::ID_MENUITEM_LOAD_SCRIPT)));
    EXPECT_TRUE(bar->IsEnabled(static_cast<int>(DSLInterferenceWnd::ID_MENUITEM_LOAD_PRESET_FW316)));
    EXPECT_TRUE(bar->IsEnabled(static_cast<int>(DSLInterferenceWnd::ID_MENUITEM_LOAD_ADAPTOR)));
    EXPECT_TRUE(wnd.GetCancel()->IsEnabled());
    EXPECT_EQ(wnd.GetStatusLabel()->GetLabel(), "");
    KeepScreenshot(&wnd, "dsl_interference_before_load");

    MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_ADAPTOR);
    EXPECT_EQ(wnd.GetStatusLabel()->GetLabel(), "Loaded amplitude map from Adaptor");
    // A load from the adaptor sends one read for each image parameter.
    EXPECT_EQ(Seen(kK7, simadapter::SimFlashDevices::kGetParam) - reads, ImageParams());
    EXPECT_TRUE(wnd.GetBandField(0)->IsEnabled());
    EXPECT_TRUE(wnd.GetSaveButton()->IsEnabled());
    EXPECT_TRUE(bar->IsEnabled(static_cast<int>(DSLInterferenceWnd::ID_MENUITEM_LOAD_SCRIPT)));
    MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_PRESET_FW316);
    EXPECT_EQ(wnd.GetStatusLabel()->GetLabel(), "Loaded amplitude map FW 3.1.6");
    // The preset load also reads the whole image again, so the count doubles, and then the
    // container holds exactly the preset map.
    EXPECT_EQ(Seen(kK7, simadapter::SimFlashDevices::kGetParam) - reads, 2 * ImageParams());
    std::vector<uint8_t> map;
    ASSERT_TRUE(wnd.GetContainer().GetParamValue(tonemapboss_lb_amap, map));
    EXPECT_EQ(map, dsl_rules::FW316Amap());

    // Typing rounds a band to 0.5 dB.
    const struct {
      const char* typed;
      const char* shown;
    } rounding[] = {{"1.3", "1.5"}, {"1.2", "1.0"}, {"1.8", "2.0"}, {"0.7", "0.5"}, {"62.9", "63.0"}, {"12", "12"}};
    for (const auto& r : rounding) {
      Type(wnd.GetBandField(0), r.typed);
      EXPECT_EQ(wnd.GetBandField(0)->GetValue(), r.shown) << r.typed;
    }
    // The validator refuses what would leave the range or carry a second decimal digit.
    const struct {
      const char* before;
      wxChar typed;
      bool accepted;
    } keys[] = {{"63.", '6', false}, {"63.", '5', true}, {"1.5", '2', false}, {"", '-', false},
                {"", '7', true},     {"6", '4', false},  {"6", '3', true},    {"1", ',', false}};
    for (const auto& k : keys)
      EXPECT_EQ(Keystroke(wnd.GetBandField(1), k.before, k.typed), k.accepted) << k.before << char(k.typed);
    // The second-path field accepts a seventh digit in these cases but still refuses a second
    // decimal.
    EXPECT_TRUE(Keystroke(wnd.GetSecondPathField(), "999999", '9'));
    EXPECT_FALSE(Keystroke(wnd.GetSecondPathField(), "1.2", '3'));

    // Leaving a field rewrites it with one decimal.
    const struct {
      const char* typed;
      const char* shown;
    } leaving[] = {{"5", "5.0"}, {"12.", "12.0"}, {".5", "0.5"}, {"", ""}};
    for (const auto& l : leaving) {
      wnd.GetSecondPathField()->ChangeValue(l.typed);
      wxFocusEvent leave(wxEVT_KILL_FOCUS, wnd.GetSecondPathField()->GetId());
      leave.SetEventObject(wnd.GetSecondPathField());
      wnd.GetSecondPathField()->GetValidator()->ProcessEvent(leave);
      EXPECT_EQ(wnd.GetSecondPathField()->GetValue(), l.shown) << l.typed;
    }

    // Spins.
    wnd.GetBandField(2)->ChangeValue("63.5");
    // Band spins step by 0.5 and stop at 63.5 at the top and 0.0 at the bottom; an empty field
    // counts as 0, so one step up shows 0.5.
    Spin(wnd.GetBandSpin(2), true);
    EXPECT_EQ(wnd.GetBandField(2)->GetValue(), "63.5");
    wnd.GetBandField(2)->ChangeValue("0.0");
    Spin(wnd.GetBandSpin(2), false);
    EXPECT_EQ(wnd.GetBandField(2)->GetValue(), "0.0");
    wnd.GetBandField(2)->ChangeValue("");
    Spin(wnd.GetBandSpin(2), true);
    EXPECT_EQ(wnd.GetBandField(2)->GetValue(), "0.5");
    wnd.GetSecondPathField()->ChangeValue("0.0");
    // The second path steps by 0.1 and does not go below 0.0.
    Spin(wnd.GetSecondPathSpin(), false);
    EXPECT_EQ(wnd.GetSecondPathField()->GetValue(), "0.0");
    Spin(wnd.GetSecondPathSpin(), true);
    EXPECT_EQ(wnd.GetSecondPathField()->GetValue(), "0.1");
    KeepScreenshot(&wnd, "dsl_interference_loaded");
    Click(wnd.GetCancel());
  });
  EXPECT_FALSE(wnd.IsShown());
  // No message box was raised at any point in this run.
  EXPECT_TRUE(dialogs.Boxes().empty());
}

// The load's busy window is on screen and painted before the first parameter read leaves, and counts
// the parameters read of all the image holds; the engine's own traffic is muted meanwhile.
TEST_F(DSLWindowNet, LoadShowsAPaintedCountingBusyWindowBeforeTheFirstRead) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point shownAt{};
  bool painted = false, blank = true;
  std::vector<std::string> counts;
  // Depth-first search for the first static text whose label contains " of ", which is the busy
  // window's progress count.
  std::function<std::string(wxWindow*)> countOf = [&](wxWindow* w) -> std::string {
    if (auto* t = dynamic_cast<wxStaticText*>(w))
      if (t->GetLabel().Find(" of ") != wxNOT_FOUND) return t->GetLabel().ToStdString();
    for (wxWindow* child : w->GetChildren())
      if (std::string found = countOf(child); !found.empty()) return found;
    return "";
  };
  // Runs when the busy window appears, recording when it appeared, whether it had been painted,
  // and whether its client area holds more than a blank picture.
  BusyWait::SetShownObserverForTesting([&](wxWindow* w) {
    shownAt = Clock::now();
    painted = BusyWait::PaintedForTesting();
    blank = !testsupport::NotBlank(testsupport::ClientPicture(w));
    KeepScreenshot(w, "dsl_interference_loading");
  });
  int loud = 0;
  // Runs on every pump of the busy window, sampling the count label and counting each pump during
  // which the engine was not muted.
  BusyWait::SetPumpObserverForTesting([&] {
    if (wxWindow* w = BusyWait::WindowForTesting())
      if (std::string c = countOf(w); !c.empty()) counts.push_back(c);
    loud += !engine_app::Engine::Current()->IsMuted();
  });
  // Taken before the window exists, so log entries from before this test are ignored.
  const Clock::time_point start = Clock::now();
  DSLInterferenceWnd wnd(frame);
  RunModal(wnd, [&] {
    MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_ADAPTOR);
    Click(wnd.GetCancel());
  });
  // Cleared before any assertion can return early, so no later test calls lambdas that capture
  // locals of this one.
  BusyWait::SetShownObserverForTesting(nullptr);
  BusyWait::SetPumpObserverForTesting(nullptr);
  EXPECT_EQ(wnd.GetStatusLabel()->GetLabel(), "Loaded amplitude map from Adaptor");
  Clock::time_point firstRead{};
  // The first K7 parameter read in the log since the start of this test.
  for (const simadapter::Seen& seen : Sim().Log())
    if (seen.station == kK7 && seen.type == simadapter::SimFlashDevices::kGetParam && seen.when >= start) {
      firstRead = seen.when;
      break;
    }
  ASSERT_NE(firstRead, Clock::time_point{}) << "no parameter was read";
  ASSERT_NE(shownAt, Clock::time_point{}) << "no busy window was shown";
  // The busy window must appear strictly before that read leaves.
  EXPECT_LT(shownAt, firstRead);
  EXPECT_TRUE(painted);
  EXPECT_FALSE(blank);
  const std::string all = " of " + std::to_string(ImageParams());
  ASSERT_FALSE(counts.empty());
  // The first sample must be "0 of N", and every later sample must still contain " of N".
  EXPECT_EQ(counts.front(), "0" + all) << "the count did not show before the first read";
  for (const std::string& c : counts) EXPECT_NE(c.find(all), std::string::npos) << c;
  // After the load the busy window is gone and the engine is no longer muted.
  EXPECT_EQ(BusyWait::WindowForTesting(), nullptr);
  EXPECT_EQ(loud, 0) << "the engine's own traffic ran during the load";
  EXPECT_FALSE(engine_app::Engine::Current()->IsMuted());
}

TEST_F(DSLWindowNet, FW316SavedWithEveryFieldAtZeroWritesTheGainAndDefaultsThenRestarts) {
  // Non-default values are preset so the save has to overwrite each one; the all-ones value lets
  // the check below see exactly which bits the save touched.
  Preset(pbo_tx_op_mode, {5});
  Preset(pbo_tx_min, {7});
  Preset(pbo_tx_max, {9});
  Preset(cenelec_regulation_options, {5});
  Preset(dsp_reference_rms_tdmult, {0});
  Preset(dsp_lb_tdmult_factor_mimo, {0xFF, 0xFF, 0xFF, 0xFF});
  const size_t restartsBefore = restarts->Restarts(kK7);
  {
    // The window is destroyed at the end of this scope, before the flash is inspected.
    DSLInterferenceWnd wnd(frame);
    RunModal(wnd, [&] {
      MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_PRESET_FW316);
      Click(wnd.GetSaveButton());
    });
    EXPECT_FALSE(wnd.IsShown());
  }
  EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  // With every field at zero the expected map is the preset re-encoded unchanged, and the gain
  // written is 137.
  const std::vector<uint8_t> fw = Expected({});
  EXPECT_EQ(Flash(tonemapboss_lb_amap), Bytes(fw.begin(), fw.end()));
  EXPECT_EQ(Flash(dsp_reference_rms_tdmult), Bytes{137});
  EXPECT_EQ(Flash(pbo_tx_op_mode), Bytes{2});
  EXPECT_EQ(Flash(pbo_tx_min), Bytes{0});
  EXPECT_EQ(Flash(pbo_tx_max), Bytes{0});
  EXPECT_EQ(Flash(cenelec_regulation_options), Bytes{0});
  // 0 dB on the secondary path: 181 in bits 10 to 17, bits 18 and 19 cleared, the others kept.
  const uint32_t v = 0xFFF003FFu | (181u << 10);
  // The stored bytes are compared low byte first.
  EXPECT_EQ(Flash(dsp_lb_tdmult_factor_mimo), (Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}));
  EXPECT_EQ(restarts->Restarts(kK7), restartsBefore + 1);
  // Only the pause after the restart command goes through SleepMs.
  EXPECT_EQ(waits.slept, 2000);           // the pause after the restart command
  EXPECT_EQ(Authenticated(), Text(kK7));  // logged in again once it came back
  // Nothing is written to the other adapter.
  EXPECT_EQ(SetParamsSeen(kK3), 0u);
}

TEST_F(DSLWindowNet, BandAttenuationSetsTheGainAndTheMap) {
  const struct {
    const char* name;
    std::vector<double> bands;
    uint8_t gain;
  } cases[] = {{"1 dB on B1 and B2", {0, 0, 0, 0, 0, 1, 1}, 122}, {"3 dB on every band", {3, 3, 3, 3, 3, 3, 3}, 108}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so a value written by an earlier case cannot satisfy this case's check.
    Preset(dsp_reference_rms_tdmult, {0});
    {
      DSLInterferenceWnd wnd(frame);
      RunModal(wnd, [&] {
        MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_PRESET_FW316);
        for (int b = 0; b < DSLInterferenceWnd::kBands; ++b)
          Type(wnd.GetBandField(b), wxString::FromCDouble(c.bands[static_cast<size_t>(b)], 1));
        // With DS and auto back-off checked, the save is expected to write 0x08 to the regulation
        // options and the 0 to 60 back-off range.
        wnd.GetDSCheck()->SetValue(true);
        wnd.GetAutoBackOffCheck()->SetValue(true);
        if (c.gain == 122) KeepScreenshot(&wnd, "dsl_interference_b1_b2");
        Click(wnd.GetSaveButton());
      });
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
    const std::vector<uint8_t> map = Expected(c.bands);
    double sum = 0;
    // The map's sum is printed when the gain check fails.
    ASSERT_TRUE(dsl_rules::SumAMAP(map, sum));
    EXPECT_EQ(Flash(tonemapboss_lb_amap), Bytes(map.begin(), map.end()));
    EXPECT_EQ(Flash(dsp_reference_rms_tdmult), Bytes{c.gain}) << sum;
    EXPECT_EQ(Flash(cenelec_regulation_options), Bytes{0x08});
    EXPECT_EQ(Flash(pbo_tx_min), Bytes{0});
    EXPECT_EQ(Flash(pbo_tx_max), Bytes{60});
  }
}

TEST_F(DSLWindowNet, AFlatMapShowsTheGainErrorAndWritesNothing) {
  const std::vector<uint8_t> flat = FlatMap();
  // The flat map sits in flash, so the adaptor load brings it into the window.
  Preset(tonemapboss_lb_amap, Bytes(flat.begin(), flat.end()));
  const size_t writes = SetParamsSeen(kK7), restartsBefore = restarts->Restarts(kK7);
  {
    DSLInterferenceWnd wnd(frame);
    RunModal(wnd, [&] {
      MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_ADAPTOR);
      Click(wnd.GetSaveButton());
    });
    EXPECT_FALSE(wnd.IsShown());
  }
  // Exactly one box with the gain error, no parameter write to K7 and no restart.
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{kTxGainError});
  EXPECT_EQ(SetParamsSeen(kK7), writes);
  EXPECT_EQ(restarts->Restarts(kK7), restartsBefore);
}

TEST_F(DSLWindowNet, AfterAScriptTheSaveEncodesThePreviousLoadsMap) {
  // A script written by the parameter model itself: a flat amplitude map and back-off mode 7.
  const std::string script = dir.file("dsl.xml");
  // The main frame loads the adapter first; the helper then adds the DSL parameters to the frame's
  // container, and only the map and the back-off mode go into the script.
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  {
    DSLInterferenceHelper scriptHelper;
    scriptHelper.SetCustomParamContainer(&frame->GetContainer());
    scriptHelper.AddParamsToContainer();
    ASSERT_TRUE(frame->GetContainer().SetParamValue(tonemapboss_lb_amap, FlatMap()));
    ASSERT_TRUE(frame->GetContainer().SetParamValue(pbo_tx_op_mode, 7));
    ASSERT_TRUE(frame->GetContainer().SaveContentToXML(script, {tonemapboss_lb_amap, pbo_tx_op_mode}));
  }
  {
    DSLInterferenceWnd wnd(frame);
    RunModal(wnd, [&] {
      // The preset is loaded, then the script; the script's flat map shows in the container, yet
      // the save writes the preset's map with the script's mode 7 and gain 137.
      MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_PRESET_FW316);
      // The path the next file dialog returns.
      dialogs.paths = {settingstest::Utf8(script)};
      MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_SCRIPT);
      EXPECT_EQ(wnd.GetStatusLabel()->GetLabel(), "Loaded amplitude map from Script");
      std::vector<uint8_t> map;
      ASSERT_TRUE(wnd.GetContainer().GetParamValue(tonemapboss_lb_amap, map));
      EXPECT_EQ(map, FlatMap());
      Click(wnd.GetSaveButton());
    });
  }
  // Exactly one file dialog was shown, with this title and filter.
  ASSERT_EQ(dialogs.Files().size(), 1u);
  EXPECT_EQ(dialogs.Files()[0].message, "Run script");
  EXPECT_EQ(dialogs.Files()[0].wildcard, "script files (*.xml)|*.xml");
  EXPECT_TRUE(dialogs.Boxes().empty());
  const std::vector<uint8_t> fw = Expected({});
  EXPECT_EQ(Flash(tonemapboss_lb_amap), Bytes(fw.begin(), fw.end()));
  EXPECT_EQ(Flash(pbo_tx_op_mode), Bytes{7});
  EXPECT_EQ(Flash(dsp_reference_rms_tdmult), Bytes{137});

  // A script that is not a session is refused.
  const std::string bad = dir.file("bad.xml");
  {
    // A well-formed XML file whose root is not a session.
    std::FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("<other/>", f);
    std::fclose(f);
  }
  DSLInterferenceWnd wnd(frame);
  // Clears the recorded dialogs, so Boxes() below holds only what this second window shows.
  dialogs.shown.clear();
  RunModal(wnd, [&] {
    MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_ADAPTOR);
    dialogs.paths = {settingstest::Utf8(bad)};
    MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_SCRIPT);
    // The refused script leaves the window holding the earlier adaptor load.
    EXPECT_EQ(wnd.GetStatusLabel()->GetLabel(), "Loaded amplitude map from Adaptor");
    Click(wnd.GetCancel());
  });
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot apply XML file."});
}

TEST_F(DSLWindowNet, WritesGoOnlyToTheAdapterTheImageCameFrom) {
  const size_t writes = SetParamsSeen(kK7), restartsBefore = restarts->Restarts(kK7);
  DSLInterferenceWnd wnd(frame);
  RunModal(wnd, [&] {
    MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_PRESET_FW316);
    // The user logs in to another adapter while the window is open.
    ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
    Click(wnd.GetSaveButton());
  });
  // The save is refused with a box: nothing is written to either adapter and K7 is not restarted.
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data to Adaptor"});
  EXPECT_EQ(SetParamsSeen(kK3), 0u);
  EXPECT_EQ(SetParamsSeen(kK7), writes);
  EXPECT_EQ(restarts->Restarts(kK7), restartsBefore);
}

// A K3 adapter's image after a K7 one: the window keeps nothing it could save.
TEST_F(DSLWindowNet, AnImageOfAnotherFamilyDisablesTheSave) {
  DSLInterferenceWnd wnd(frame);
  RunModal(wnd, [&] {
    MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_PRESET_FW316);
    ASSERT_TRUE(wnd.GetSaveButton()->IsEnabled());
    ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
    // The adaptor load now reads K3, so the container switches to the K3 flash channel, and the
    // save, the band fields and the script load are all disabled.
    MenuItem(&wnd, DSLInterferenceWnd::ID_MENUITEM_LOAD_ADAPTOR);
    EXPECT_EQ(wnd.GetContainer().GetFlashChannel(), PARAM_CHANNEL_K3);
    EXPECT_EQ(wnd.GetStatusLabel()->GetLabel(), "Loaded amplitude map from Adaptor");
    EXPECT_FALSE(wnd.GetSaveButton()->IsEnabled());
    EXPECT_FALSE(wnd.GetBandField(0)->IsEnabled());
    EXPECT_FALSE(wnd.GetMenuBar()->IsEnabled(static_cast<int>(DSLInterferenceWnd::ID_MENUITEM_LOAD_SCRIPT)));
    Click(wnd.GetCancel());
  });
  EXPECT_TRUE(dialogs.Boxes().empty());
  EXPECT_EQ(SetParamsSeen(kK3), 0u);
}

}  // namespace
}  // namespace enginetest

// Hands control to the support runner, which enters the network namespace and then starts
// wxWidgets and the tests.
int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
