// The "Remote Management" window end to end: the main frame against simulated K4 TR-069 entities of
// revisions 34061 and 33394 and the fixture's K7 adapter, in a private network namespace, through the
// running engine. "Load from Adaptor" fills the grids from the logged-in entity, selected cells queue
// their parameters, "Save to Adaptor" writes exactly those, in order, to that entity and asks the
// restart question, the "Save to Adaptor" controls follow the login state, and a K7 adapter has no
// TR-069 settings to load. A save that wire faults or a refusal cut short keeps what it did not write
// queued, asks no restart question, and the next press goes on from there. Pictures of the seven pages
// kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "src/view/main/frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/notebook.h>

#include "IEngineWrapper.h"
#include "TR069CFGWnd.h"
#include "TreeServices.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using W = TR069CFGWnd;

const Mac kK4New = {0x02, 0x16, 0x0E, 0, 0, 0x21};
const Mac kK4Old = {0x02, 0x16, 0x0E, 0, 0, 0x22};
constexpr uint32_t kK4NewRev = 34061, kK4OldRev = 33394;

class TR069RemoteManagementNet : public ViewFrameCustomNet {
 protected:
  std::vector<StationSpec> Stations() const override {
    std::vector<StationSpec> s = ViewFrameCustomNet::Stations();
    s.push_back({kK4New, "Entity", AuthHelper::kFixedDefaultPassword, simadapter::kChipWordTR069Entity, kK4NewRev, 1, 2});
    s.push_back({kK4Old, "OldEntity", AuthHelper::kFixedDefaultPassword, simadapter::kChipWordTR069Entity, kK4OldRev, 1, 2});
    return s;
  }
  static uint32_t RevisionOf(const Mac& mac) { return mac == kK4Old ? kK4OldRev : kK4NewRev; }
  uint16_t Index(const Mac& mac, t_param p) {
    return txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, p, RevisionOf(mac)).flashIndex;
  }
  // A text the entity keeps, zero-padded to the parameter's length.
  void PresetText(const Mac& mac, t_param p, const std::string& text) {
    const t_ParamDescriptorAttributes d = txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, p, RevisionOf(mac));
    Bytes raw(text.begin(), text.end());
    raw.resize(size_t(d.elementCount) * d.elementSize, 0);
    ASSERT_TRUE(devices_.Preset(mac, d.flashIndex, raw)) << p;
  }
  void LogIn(const Mac& mac) {
    ASSERT_TRUE(sink_.WaitUntil(
        [&](const std::vector<RecordingSink::Event>& ev) { return RecordingSink::Count(ev, "connected", mac) > 0; },
        20s));
    ASSERT_EQ(login->ConnectToDevice(Text(mac)), 1);
  }
  // The flash indexes of the parameter writes that reached the station, in order.
  std::vector<uint16_t> WrittenIndexes(const Mac& mac) {
    std::vector<uint16_t> out;
    for (const simadapter::Seen& s : Sim().Log())
      if (s.station == mac && s.type == simadapter::SimFlashDevices::kSetParam && !s.repeat && s.payload.size() >= 2)
        out.push_back(static_cast<uint16_t>(s.payload[0] | (s.payload[1] << 8)));
    return out;
  }
  // Opens the window as the frame does and runs the steps inside its loop.
  void Open(const std::function<void(W&)>& steps) {
    W w(frame);
    settingstest::RunModal(w, [&] {
      steps(w);
      w.EndModal(0);
    });
  }
  bool WaitEnabled(W& w, long id, bool enabled) {
    return WaitFor([&] { return w.Button(id)->IsEnabled() == enabled; }, 60s);
  }
  Boxes boxes;
};

TEST_F(TR069RemoteManagementNet, LoadQueueSaveAndRestartQuestionOnTheLoggedInEntity) {
  PresetText(kK4New, url, "http://acs.example:7547/");
  PresetText(kK4New, manufacturer, "Maker");
  LogIn(kK4New);
  Open([&](W& w) {
    ASSERT_TRUE(WaitEnabled(w, W::ID_BUTTON6, true));
    settingstest::Click(w.Button(W::ID_BUTTON6));
    ASSERT_TRUE(boxes.messages.empty()) << boxes.messages.front();
    ASSERT_EQ(w.LoadedSource(), W::SOURCE_ADAPTOR);
    EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(0, 0), "url");
    EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(0, 1), "http://acs.example:7547/");
    EXPECT_EQ(w.Grid(W::GRID_DEVINFO)->GetCellValue(0, 1), "Maker");
    EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(0, 0), "Device.Ethernet.Link.1.Alias");
    EXPECT_TRUE(w.Button(W::ID_BUTTON7)->IsEnabled());
    EXPECT_FALSE(w.Button(W::ID_BUTTON2)->IsEnabled());
    for (size_t page = 0; page < 7; ++page) {
      w.Notebook()->SetSelection(page);
      settingstest::KeepScreenshot(&w, "tr069_end_to_end_34061_page" + std::to_string(page));
    }
    // Select the URL, change it and a gateway, select the gateway's cell; the DNS cell is edited but
    // never selected, so it is not written.
    w.Grid(W::GRID_MGMTSERVER)->SetGridCursor(0, 1);
    EXPECT_EQ(w.Pending(), (std::vector<t_param>{url, acs_contacted_state}));
    w.Grid(W::GRID_MGMTSERVER)->SetCellValue(0, 1, "http://acs.other/");
    w.Grid(W::GRID_IP)->SetGridCursor(3, 1);
    w.Grid(W::GRID_IP)->SetCellValue(3, 1, "10.1.2.3");
    w.Grid(W::GRID_IP)->SetCellValue(5, 1, "10.9.9.9");
    Bytes dnsBefore;
    ASSERT_TRUE(devices_.Stored(kK4New, Index(kK4New, dns1_server_address), &dnsBefore));
    const size_t logBefore = WrittenIndexes(kK4New).size();
    boxes.answers = {wxID_NO};
    settingstest::Click(w.Button(W::ID_BUTTON7));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], "New settings will take effect after restart the adapter.\nWould you like to restart it now?\n\n");
    EXPECT_EQ(boxes.captions[0], "Remote Management");
    std::vector<uint16_t> written = WrittenIndexes(kK4New);
    written.erase(written.begin(), written.begin() + logBefore);
    EXPECT_EQ(written, (std::vector<uint16_t>{Index(kK4New, url), Index(kK4New, acs_contacted_state),
                                              Index(kK4New, ip_interface_gateway)}));
    EXPECT_EQ(devices_.RefusedWrites(kK4New), 0u);
    Bytes raw;
    ASSERT_TRUE(devices_.Stored(kK4New, Index(kK4New, url), &raw));
    EXPECT_EQ(std::string(raw.begin(), raw.begin() + 17), "http://acs.other/");
    EXPECT_EQ(raw[17], 0);
    ASSERT_TRUE(devices_.Stored(kK4New, Index(kK4New, ip_interface_gateway), &raw));
    EXPECT_EQ(Items(raw, 4), (std::vector<uint32_t>{0x0A010203u}));
    ASSERT_TRUE(devices_.Stored(kK4New, Index(kK4New, dns1_server_address), &raw));
    EXPECT_EQ(raw, dnsBefore);
    EXPECT_TRUE(w.Pending().empty());
    // An empty list writes nothing and still asks.
    boxes.answers = {wxID_NO};
    settingstest::Click(w.Button(W::ID_BUTTON7));
    EXPECT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(WrittenIndexes(kK4New).size(), logBefore + 3);
  });
  // Nothing went to any other station.
  EXPECT_TRUE(WrittenIndexes(kK4Old).empty());
  EXPECT_TRUE(WrittenIndexes(kK7).empty());
}

// A cell the save test changes, and its new text.
struct Edit {
  int grid, row, column;
  t_param param;
  const char* text;
};
const Edit kEdits[] = {
    {W::GRID_MGMTSERVER, 0, 1, url, "http://acs.retry/"},  // also queues acs_contacted_state
    {W::GRID_MGMTSERVER, 1, 1, username, "user-1"},
    {W::GRID_MGMTSERVER, 2, 2, manufacturer_password, "maker-pw"},
    {W::GRID_MGMTSERVER, 3, 1, periodic_inform_enable, "1"},
    {W::GRID_MGMTSERVER, 4, 1, periodic_inform_interval, "3600"},
    {W::GRID_MGMTSERVER, 4, 2, manufacturer_periodic_inform_interval, "-1"},
    {W::GRID_MGMTSERVER, 8, 1, retry_min_wait_interval, "5"},
    {W::GRID_STUN, 0, 1, stun_enable, "1"},
    {W::GRID_STUN, 3, 1, stun_server_address, "stun.example"},
    {W::GRID_STUN, 4, 1, stun_server_port, "3478"},
    {W::GRID_STUN, 10, 1, stun_client_wait_time, "4660"},
    {W::GRID_IP, 0, 1, dhcp_enable, "0"},
    {W::GRID_IP, 1, 1, ip_interface_ip_address, "192.168.7.2"},
    {W::GRID_IP, 3, 2, manufacturer_ip_interface_gateway, "192.168.7.1"},
    {W::GRID_IP, 4, 1, ntp_server_address, "ntp.example"},
    {W::GRID_HOMEPLUG, 0, 1, statinfo_user_sta_hfid, "entity-name"},
    {W::GRID_DEVINFO, 6, 1, provisioning_code, "PC-7"},
};

// One press of "Save to Adaptor" that does not get through: `before` writes are confirmed, the next one
// meets the fault on every try (or the entity refuses it).
struct FaultedPress {
  const char* name;
  size_t before;
  simadapter::Faults fault;  // on the wire, from the write after `before`
  bool refused;              // the entity answers that it did not take the write
};
simadapter::Faults Fault(void (*set)(simadapter::Faults&)) {
  simadapter::Faults f;
  set(f);
  return f;
}
const FaultedPress kFaultedPresses[] = {
    {"no answer to either try", 2, Fault([](simadapter::Faults& f) { f.drop = true; f.count = 2; }), false},
    {"error confirm", 0, Fault([](simadapter::Faults& f) { f.error_confirm = true; f.count = 1; }), false},
    {"the previous request's id", 3, Fault([](simadapter::Faults& f) { f.id = simadapter::Faults::ID_LATE; f.count = 2; }), false},
    {"an unrelated id", 1, Fault([](simadapter::Faults& f) { f.id = simadapter::Faults::ID_WRONG; f.count = 2; }), false},
    // Each answer comes well after the engine gave up on both tries (a second each here), while later
    // requests wait for theirs.
    {"answered too late", 1, Fault([](simadapter::Faults& f) { f.delay_ms = 3000; f.count = 2; }), false},
    {"refused by the entity", 1, simadapter::Faults{}, true},
};

TEST_F(TR069RemoteManagementNet, SaveCutShortByWireFaultsKeepsTheRestQueuedAndTheNextPressGoesOn) {
  // The faulted writes go unanswered in time: a try waits a second (the engine's write tries wait far
  // longer), which an answering entity meets even on a loaded machine. The fixture's teardown restores
  // the program's own time-outs.
  TL2Layer::SetTimeoutOverrideForTesting(1000);
  // Texts the cells can show (the entity's own bytes are no UTF-8 text: their cells are read-only).
  for (const Edit& e : kEdits)
    if (txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, e.param, kK4NewRev).elementCount > 1) PresetText(kK4New, e.param, "old");
  LogIn(kK4New);
  std::vector<uint16_t> expected;  // the writes the entity is to see, in order
  Open([&](W& w) {
    ASSERT_TRUE(w.LoadAdaptor());
    for (const Edit& e : kEdits) {
      w.Grid(e.grid)->SetGridCursor(e.row, e.column);
      w.Grid(e.grid)->SetCellValue(e.row, e.column, e.text);
    }
    std::vector<t_param> queue = w.Pending();
    ASSERT_EQ(queue.size(), 18u);
    const size_t writesBefore = WrittenIndexes(kK4New).size();
    const simadapter::Handler writes = devices_.ParamWrites();
    for (const FaultedPress& press : kFaultedPresses) {
      SCOPED_TRACE(press.name);
      ASSERT_LT(press.before, queue.size());
      // Counted by the entity: the fault starts with the request after the `before`-th write.
      size_t seen = 0;
      bool refusing = false;
      auto arm = [&] {
        if (press.refused)
          refusing = true;
        else
          Sim().SetFaults(simadapter::SimFlashDevices::kSetParam, press.fault);
      };
      Sim().SetHandler(simadapter::SimFlashDevices::kSetParam,
                       [&](simadapter::Station& st, const simadapter::Request& q, simadapter::Reply& r) {
                         if (refusing) {
                           r.payload = {1};
                           return true;
                         }
                         const bool answered = writes(st, q, r);
                         if (++seen == press.before) arm();
                         return answered;
                       });
      if (press.before == 0) arm();
      const size_t boxesBefore = boxes.messages.size();
      settingstest::Click(w.Button(W::ID_BUTTON7));
      Sim().SetHandler(simadapter::SimFlashDevices::kSetParam, writes);
      Sim().ClearFaults();
      // The failure, and no restart question.
      ASSERT_EQ(boxes.messages.size(), boxesBefore + 1);
      EXPECT_EQ(boxes.messages.back(), "Cannot save Remote Management data to Adaptor");
      for (size_t i = 0; i <= press.before; ++i) expected.push_back(Index(kK4New, queue[i]));
      queue.erase(queue.begin(), queue.begin() + static_cast<long>(press.before));
      EXPECT_EQ(w.Pending(), queue) << "what was not written stays queued";
    }
    // A clean press writes the rest, then asks.
    boxes.answers = {wxID_NO};
    const size_t boxesBefore = boxes.messages.size();
    settingstest::Click(w.Button(W::ID_BUTTON7));
    ASSERT_EQ(boxes.messages.size(), boxesBefore + 1);
    EXPECT_EQ(boxes.messages.back(), "New settings will take effect after restart the adapter.\nWould you like to restart it now?\n\n");
    EXPECT_TRUE(w.Pending().empty());
    for (t_param p : queue) expected.push_back(Index(kK4New, p));
    std::vector<uint16_t> written = WrittenIndexes(kK4New);
    written.erase(written.begin(), written.begin() + static_cast<long>(writesBefore));
    EXPECT_EQ(written, expected) << "every change written once, the faulted one again by the next press";
    // The entity holds what the window shows.
    for (const Edit& e : kEdits) EXPECT_EQ(w.Grid(e.grid)->GetCellValue(e.row, e.column), e.text);
    for (const Edit& e : kEdits) {
      SCOPED_TRACE(e.param);
      const t_ParamDescriptorAttributes d = txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, e.param, kK4NewRev);
      Bytes shown;
      for (uint32_t item : w.Helper()->Image(d.offset >= 4092)->readParameterValue(e.param))
        for (unsigned b = 0; b < unsigned(d.elementSize); ++b) shown.push_back(static_cast<uint8_t>(item >> (8 * b)));
      Bytes stored;
      ASSERT_TRUE(devices_.Stored(kK4New, d.flashIndex, &stored));
      EXPECT_EQ(stored, shown);
    }
  });
  Bytes raw;
  ASSERT_TRUE(devices_.Stored(kK4New, Index(kK4New, url), &raw));
  EXPECT_EQ(std::string(raw.begin(), raw.begin() + 18), std::string("http://acs.retry/\0", 18));
  EXPECT_EQ(devices_.RefusedWrites(kK4New), 0u);
  EXPECT_TRUE(WrittenIndexes(kK7).empty());
}

// The restart's waits, shortened: sleeps of at most 50 ms, the real clock, events run while waiting.
class ShortWaits : public ITreeWaits {
 public:
  long long NowSeconds() override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 50))); }
  void SafeYield() override {
    if (wxTheApp) wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void BusyCursor(bool) override {}
};

TEST_F(TR069RemoteManagementNet, YesRestartsTheEntityWrittenToAndLogsInAgain) {
  ShortWaits waits;
  SetTreeWaitsForTesting(&waits);
  LogIn(kK4New);
  Open([&](W& w) {
    ASSERT_TRUE(w.LoadAdaptor());
    w.Grid(W::GRID_STUN)->SetGridCursor(10, 1);
    w.Grid(W::GRID_STUN)->SetCellValue(10, 1, "4660");
    boxes.answers = {wxID_YES};
    settingstest::Click(w.Button(W::ID_BUTTON7));
    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.messages.back();
  });
  SetTreeWaitsForTesting(nullptr);
  EXPECT_EQ(restarts->Restarts(kK4New), 1u);
  EXPECT_EQ(restarts->Restarts(kK7), 0u);
  std::string mac;
  EXPECT_TRUE(WaitFor([&] { return env->GetEngineWrapper()->GetAuthDevice(mac) && mac == Text(kK4New); }, 30s));
  Bytes raw;
  ASSERT_TRUE(devices_.Stored(kK4New, Index(kK4New, stun_client_wait_time), &raw));
  EXPECT_EQ(Items(raw, 2), (std::vector<uint32_t>{4660}));
}

TEST_F(TR069RemoteManagementNet, OlderEntityShowsWhatItsTableLacksAsEmptyReadOnlyCells) {
  LogIn(kK4Old);
  Open([&](W& w) {
    ASSERT_TRUE(WaitEnabled(w, W::ID_BUTTON6, true));
    ASSERT_TRUE(w.LoadAdaptor());
    EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(0, 0), "dhcp_enable");
    EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(7, 0), "");
    EXPECT_TRUE(w.Grid(W::GRID_IP)->IsReadOnly(7, 1));
    EXPECT_TRUE(w.Grid(W::GRID_IP)->IsReadOnly(1, 2));
    EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(0, 0), "");
    w.Grid(W::GRID_IP)->SetGridCursor(1, 2);
    EXPECT_TRUE(w.Pending().empty());
    for (size_t page = 0; page < 7; ++page) {
      w.Notebook()->SetSelection(page);
      settingstest::KeepScreenshot(&w, "tr069_end_to_end_33394_page" + std::to_string(page));
    }
  });
}

TEST_F(TR069RemoteManagementNet, K7AdapterHasNoSettingsAndSaveFollowsTheLogin) {
  // The fixture's K7 adapter is logged in: it keeps no TR-069 settings, and the refusal says what to
  // select instead.
  Open([&](W& w) {
    ASSERT_TRUE(WaitEnabled(w, W::ID_BUTTON6, true));
    settingstest::Click(w.Button(W::ID_BUTTON6));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0],
              "Cannot load Remote Management data from Adaptor\n\nRemote Management reads the TR-069 entity of a "
              "TR-069 board: select an adapter marked \"(tr69c)\" in the network tree, then load again.");
    EXPECT_EQ(w.LoadedSource(), W::SOURCE_NONE);
    EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(0, 0), "");
    // After a load from the entity, "Save to Adaptor" follows the login state within a second.
    LogIn(kK4New);
    ASSERT_TRUE(w.LoadAdaptor());
    ASSERT_TRUE(WaitEnabled(w, W::ID_BUTTON7, true));
    // The entity and the adapter logged in before it go silent: once the engine drops them, no
    // adapter is logged in and both adaptor buttons go off.
    segments_[0]->discovery->SetSilent(kK4New, true);
    segments_[0]->discovery->SetSilent(kK7, true);
    ASSERT_TRUE(WaitFor([&] { return !env->GetEngineWrapper()->IsAuthenticated(); }, 60s));
    EXPECT_TRUE(WaitFor([&] { return !w.Button(W::ID_BUTTON7)->IsEnabled(); }, 60s));
    EXPECT_FALSE(w.Button(W::ID_BUTTON6)->IsEnabled());
  });
  EXPECT_TRUE(WrittenIndexes(kK4New).empty());
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
