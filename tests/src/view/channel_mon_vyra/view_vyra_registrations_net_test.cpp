// The Vyra registrations end to end, in a private network namespace under a display, with a simulated
// K7 adapter logged in through the running engine: registrations made with the request operations and
// the manager reach the adapter with their codes, masks and periods (and only the authenticated
// adapter); the records the engine decodes from the adapter's indications reach exactly the viewers
// whose registrations accept them, and the record file gets each accepted record once and no other;
// at teardown every registration is unregistered on the adapter and the file is closed.
//
// The records are handed from the engine thread to the GUI thread as the main frame does: a copy
// queued in a measurement event, Vyra records to the manager.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>

#include "CHMReUnregisterMeasVyraBase.h"
#include "MeasHandlerVyra.h"
#include "gui_wait.h"
#include "painted_window.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_channel_monitor.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "support/test_paths.h"
#include "test_viewers.h"
#include "utils/utils.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::IntFiltTestViewer;
using vyratest::PlainTestViewer;
using vyratest::RunUntil;

const Mac kK7 = {0x02, 0x16, 0x0C, 0, 0, 0x01};     // local, HVTK7C: the adapter that measures
const Mac kPeer1 = {0x02, 0x16, 0x0C, 0, 0, 0x0A};  // remote adapters on the power line
const Mac kPeer2 = {0x02, 0x16, 0x0C, 0, 0, 0x0B};
const Mac kZero = {0, 0, 0, 0, 0, 0};
constexpr uint32_t kChipWordK7C = 0x017F025A;
constexpr uint32_t kK7Rev = 12538;
const char kPassword[] = "K7-DEVICE-PASSWORD-77";

std::string Text(const Mac& m) { return simadapter::MacText(m); }

// Queues every Vyra record for the GUI thread, where it goes to the manager (as the main frame does).
// Also keeps, in order, the records the manager accepted, to compare with the record file.
class MeasForwarder : public wxEvtHandler, public RecordingSink {
 public:
  MeasForwarder() { Bind(wxEVT_CH_MEAS_RECV_ACTION, &MeasForwarder::OnMeas, this); }
  void ChannelMeasureRecv(const chmon::tS_MeasData& meas) override {
    RecordingSink::ChannelMeasureRecv(meas);
    wxCHMeasEvent event(wxEVT_CH_MEAS_RECV_ACTION, wxID_ANY);
    event.SetMeas(meas);
    wxQueueEvent(this, event.Clone());
  }
  MeasHandlerVyra* manager = nullptr;  // GUI thread; null: records are dropped
  std::vector<chmon::tS_MeasData> delivered, accepted;

 private:
  void OnMeas(wxCHMeasEvent& event) {
    chmon::tS_MeasData meas;
    event.GetMeas(meas);
    if (!manager || meas.family != chmon::kFamilyVyra) return;
    delivered.push_back(meas);
    if (!manager->AcceptMeas(meas).empty()) accepted.push_back(meas);
    manager->OnMeasDataRecv(meas);
  }
};

class VyraRegistrationsNet : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    MakeSegments("vrn", {{{kK7, "Desk", kPassword, kChipWordK7C, kK7Rev, 0, 2},
                          {kPeer1, "Attic", kPassword, kChipWordK7C, kK7Rev, 3, 2},
                          {kPeer2, "Cellar", kPassword, kChipWordK7C, kK7Rev, 3, 2}}});
    chmonSim = std::make_unique<simadapter::SimChannelMonitor>(
        [seg = segments_[0].get()](const Bytes& frame) { return seg->extra->Send(frame); });
    // Channel-monitor requests belong to the authenticated adapter alone.
    monitor = std::make_unique<simadapter::SimWireMonitor>(1);
    monitor->SetCheck([](const simadapter::Station& st, const simadapter::Request&) -> std::string {
      return st.mac == kK7 ? "" : "a channel-monitor request reached " + simadapter::MacText(st.mac);
    });
    monitor->Install(*segments_[0]->sim, simadapter::SimChannelMonitor::kChMonReq, chmonSim->MakeHandler());
    chmonSim->Start();
    StartEngine(nullptr);
    engine_->Register(&forwarder);
  }
  void TearDown() override {
    MeasHandlerVyra::Destroy();
    forwarder.manager = nullptr;
    if (engine_) engine_->Unregister(&forwarder);
    if (chmonSim) chmonSim->Stop();
    if (wxTheApp) RunUntil([] { return true; });
    EngineNetBase::TearDown();
    chmonSim.reset();
  }

  static Reg R(chmon::ChannelMeasureType type, const Mac& remote, uint8_t mask, uint16_t period) {
    Reg r;
    r.type = type;
    r.remoteMac = Text(remote);
    r.targetMac = Text(kK7);
    r.intervalMask = mask;
    r.reportPeriod = period;
    return r;
  }

  std::unique_ptr<simadapter::SimChannelMonitor> chmonSim;
  std::unique_ptr<simadapter::SimWireMonitor> monitor;
  MeasForwarder forwarder;
};

TEST_F(VyraRegistrationsNet, RegistrationsRecordsRecordFileAndTeardownOnTheAdapter) {
  ASSERT_TRUE(sink_.WaitFor("connected", kK7, 15s));
  uint8_t k7[6];
  ToArray(kK7, k7);
  ASSERT_EQ(engine_->AuthenticateStation(k7, kPassword), engine_app::Engine::kAuthAuthenticated);

  vyratest::TestViewerTable table({chmon::SNR_MEASURE},
                                  {chmon::FFT_MEASURE, chmon::DATA_CURVE_MEASURE, chmon::SNIFFER_MEASURE});
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  manager->Reset();  // the login's reset
  EXPECT_EQ(manager->GetAuthMacText(), Text(kK7));
  forwarder.manager = manager;

  // Registrations as the Measurements panel makes them: the requests first, then the manager.
  const Mac host = segments_[0]->hostMac;
  Reg regs[] = {R(chmon::SNR_MEASURE, kPeer1, 0x05, 250), R(chmon::SNR_MEASURE, kPeer2, 0x02, 250),
                R(chmon::FFT_MEASURE, kZero, 0x01, 300), R(chmon::DATA_CURVE_MEASURE, kZero, 0x01, 0),
                R(chmon::SNIFFER_MEASURE, host, 0, 0)};
  for (Reg& r : regs) {
    const std::string remote = utils::tostdString(r.remoteMac);
    const int result = r.type == chmon::SNIFFER_MEASURE
                           ? CHMReUnregisterMeasVyraBase::RegisterSnifferMeasurement(remote)
                           : CHMReUnregisterMeasVyraBase::RegisterMeasurement(remote, r.type, r.intervalMask,
                                                                             r.reportPeriod);
    ASSERT_EQ(result, 1) << r.type;
    manager->Register(r);
  }
  ASSERT_EQ(manager->Count(), 5u);

  struct Expected {
    bool sniffer;
    uint8_t code;
    Mac peer;
    uint8_t mask;
    uint16_t period;
  };
  const std::vector<Expected> registered = {
      {false, 0, kPeer1, 0x05, 250},  {false, 10, kPeer1, 0x05, 250}, {false, 16, kPeer1, 0x05, 250},
      {false, 17, kPeer1, 0x05, 250}, {false, 0, kPeer2, 0x02, 250},  {false, 10, kPeer2, 0x02, 250},
      {false, 16, kPeer2, 0x02, 250}, {false, 17, kPeer2, 0x02, 250}, {false, 2, kZero, 0x01, 300},
      {false, 13, kZero, 0x01, 0},    {true, 15, host, 0, 0}};
  std::vector<simadapter::ChMonRequest> requests = chmonSim->Requests();
  ASSERT_EQ(requests.size(), registered.size());
  for (size_t i = 0; i < requests.size(); ++i) {
    const simadapter::ChMonRequest& q = requests[i];
    const Expected& e = registered[i];
    EXPECT_EQ(q.action, 0) << i;
    EXPECT_EQ(q.station, kK7) << i;
    EXPECT_EQ(q.host, host) << i;
    EXPECT_EQ(q.sniffer, e.sniffer) << i;
    EXPECT_EQ(q.code, e.code) << i;
    EXPECT_EQ(q.peer, e.peer) << i;
    EXPECT_EQ(q.band, 0) << i;
    if (e.sniffer) {
      EXPECT_EQ(q.id, 111u);
      EXPECT_EQ(q.mode, 1);
    } else {
      EXPECT_EQ(q.mask, e.mask) << i;
      EXPECT_EQ(q.period, e.period) << i;
    }
  }

  testsupport::ScratchDir dir;
  const std::string path = dir.file("all.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  manager->SetMeasRecordFile(file);

  // The data registration reports only when asked; the others at their periods as well.
  std::vector<Reg> list;
  manager->GetRegisteredMeasures(list);
  auto* snr1 = dynamic_cast<IntFiltTestViewer*>(list[0].viewer);
  auto* snr2 = dynamic_cast<IntFiltTestViewer*>(list[1].viewer);
  auto* fft = dynamic_cast<PlainTestViewer*>(list[2].viewer);
  auto* data = dynamic_cast<PlainTestViewer*>(list[3].viewer);
  auto* sniffer = dynamic_cast<PlainTestViewer*>(list[4].viewer);
  ASSERT_TRUE(snr1 && snr2 && fft && data && sniffer);
  chmonSim->SendRoundNow();
  auto hasType = [](const std::vector<chmon::tS_MeasData>& v, chmon::ChannelMeasureType t) {
    return std::any_of(v.begin(), v.end(), [t](const chmon::tS_MeasData& m) { return m.type == t; });
  };
  auto hasInterval = [](const std::vector<chmon::tS_MeasData>& v, unsigned i) {
    return std::any_of(v.begin(), v.end(), [i](const chmon::tS_MeasData& m) { return m.interval == i; });
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        return hasType(snr1->given, chmon::SNR_MEASURE) && hasType(snr1->given, chmon::SNR_FILT_MEASURE) &&
               hasType(snr1->given, chmon::SNR_VARIANCE_MEASURE) && hasType(snr1->given, chmon::SNR_ALTER_MEASURE) &&
               hasInterval(snr1->given, 0) && hasInterval(snr1->given, 2) && snr1->given.size() >= 16 &&
               hasType(snr2->given, chmon::SNR_MEASURE) && fft->given.size() >= 2 && !data->given.empty();
      },
      30s))
      << snr1->given.size() << " " << snr2->given.size() << " " << fft->given.size() << " " << data->given.size();

  // Each viewer got only records its registration accepts.
  for (const chmon::tS_MeasData& m : snr1->given) {
    EXPECT_EQ(m.MC, Text(kPeer1));
    EXPECT_TRUE(m.interval == 0 || m.interval == 2) << unsigned(m.interval);
    EXPECT_EQ(m.path, 0);
    EXPECT_EQ(m.auth_node, Text(kK7));
  }
  for (const chmon::tS_MeasData& m : snr2->given) {
    EXPECT_EQ(m.MC, Text(kPeer2));
    EXPECT_EQ(m.interval, 1);
  }
  EXPECT_EQ(snr1->taken.size(), snr1->given.size());
  for (const chmon::tS_MeasData& m : fft->given) {
    EXPECT_EQ(m.type, chmon::FFT_MEASURE);
    EXPECT_EQ(m.path, 0);
  }
  for (const chmon::tS_MeasData& m : data->given) EXPECT_EQ(m.type, chmon::DATA_CURVE_MEASURE);
  EXPECT_TRUE(sniffer->given.empty());
  // The engine decoded more than the viewers took: the other data kinds, the path-2 companions.
  EXPECT_TRUE(hasType(forwarder.delivered, chmon::DATA_HISTO_MEASURE));
  EXPECT_TRUE(hasType(forwarder.delivered, chmon::DATA_LOG_MEASURE));
  EXPECT_GT(forwarder.delivered.size(), forwarder.accepted.size());

  // The test viewer writes its count of records: kept once that (dark) text shows (never blank).
  vyratest::KeepPaintedPicture(snr1, "vyra_registrations_snr_viewer", vyratest::Shows(*wxBLACK, 70));

  // Teardown: every registration unregistered on the authenticated adapter, the file closed. (No event
  // runs in between: the viewers' counts stay as they are.)
  const size_t shown = snr1->given.size() + snr2->given.size() + fft->given.size() + data->given.size();
  MeasHandlerVyra::Destroy();
  forwarder.manager = nullptr;
  EXPECT_FALSE(testsupport::OpenInThisProcess(path)) << "the record file was closed";
  requests = chmonSim->Requests();
  ASSERT_EQ(requests.size(), 2 * registered.size());
  for (size_t i = 0; i < registered.size(); ++i) {
    const simadapter::ChMonRequest& q = requests[registered.size() + i];
    EXPECT_EQ(q.action, 1) << i;
    EXPECT_EQ(q.station, kK7) << i;
    EXPECT_EQ(q.code, registered[i].code) << i;
    EXPECT_EQ(q.peer, registered[i].peer) << i;
    EXPECT_EQ(q.sniffer, registered[i].sniffer) << i;
    if (!q.sniffer) {
      EXPECT_EQ(q.period, 0) << "the K7 unregistration carries no mask or period";
    }
  }
  EXPECT_TRUE(chmonSim->ActiveRegistrations().empty());
  EXPECT_EQ(monitor->Refused(), 0u) << (monitor->Problems().empty() ? "" : monitor->Problems().front());

  // The file holds the accepted records, each once, in the order they arrived.
  const std::string text = testsupport::ReadFile(path);
  std::vector<std::string> types;
  for (size_t at = text.find("type;"); at != std::string::npos; at = text.find("type;", at + 1))
    types.push_back(text.substr(at + 5, text.find('\n', at) - at - 5));
  std::vector<std::string> expected;
  for (const chmon::tS_MeasData& m : forwarder.accepted) expected.push_back(chmon::ChannelMeasureTypeName(m.type));
  EXPECT_EQ(types, expected);
  EXPECT_EQ(forwarder.accepted.size(), shown) << "no record accepted by two registrations here";
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
