// Live measurement records through the main frame, as an engine thread hands them over: every record
// reaches its viewer's figures in the order it came, also those that came while the GUI thread was held
// by a device wait (the table over the viewers that count or accumulate: each shows, once the wait is
// over, what it shows after the same records given one by one); both records of a precoding payload
// reach their two plots; the record file holds every record of a registration from its first, also
// those that came before the registration was listed, in order and dated when they came, those the
// viewers could not take, and those still waiting for the GUI thread when recording stops, "Unregister
// All" removes their registration or the program closes; and the records the program could not take are
// said in their viewer's window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "../channel_mon_vyra/gui_wait.h"
#include "../channel_mon_vyra/meas_panel_driver.h"
#include "../channel_mon_vyra/scripted_vyra_actions.h"
#include "../channel_mon_vyra/test_viewers.h"
#include "BusyWait.h"
#include "CHMUnregisterMeasVyra.h"
#include "MeasHandlerVyra.h"
#include "MeasVyraManagerServices.h"
#include "VyraViewerTable.h"
#include "frame_commands_fixture.h"
#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "support/chmon/fixed_file_clock.h"
#include "support/chmon/stats_records.h"
#include "support/simadapter/sim_tonemap_indications.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"
#include "viewFrame.h"
#include "viewMeasuresManager.h"
#include "wxChartCtrlFrameBLER.h"
#include "wxChartCtrlFrameFLR.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrame.h"
#include "wxPlotCtrlFrameCFR.h"
#include "wxPlotCtrlFrameData.h"
#include "wxPlotCtrlFramePRCD.h"
#include "wxPlotCtrlFrameSNR.h"
#include "wxPlotCtrlFrameSniffer.h"
#include "wxPlotData.h"

namespace {

using frametest::FrameCommands;
using frametest::MacText;

const char kTarget[] = "00:0b:3c:00:00:01";  // the scripted station's: the adapter that measures
const char kRemote[] = "00:0b:3c:00:00:0a";

// A Vyra record of the scripted station, about the remote adapter; `i` in rx_gain tells records apart.
chmon::tS_MeasData Vyra(chmon::ChannelMeasureType type, int i) {
  chmon::tS_MeasData m;
  m.family = chmon::kFamilyVyra;
  m.type = type;
  m.auth_node = kTarget;
  m.MC = kRemote;
  m.rx_gain = i;
  return m;
}

// `n` points whose values move with the record.
std::vector<chmon::tS_MeasSingleValue> Points(int i, size_t n) {
  std::vector<chmon::tS_MeasSingleValue> p;
  for (size_t k = 0; k < n; ++k) p.push_back({1.8 + 0.1 * k, static_cast<double>((k * 7 + i * 11) % 37) - 10});
  return p;
}

template <typename T>
std::string Join(const T& values) {
  std::ostringstream out;
  for (const auto& v : values) out << v << ' ';
  return out.str();
}
std::string JoinY(const std::vector<chmon::tS_MeasSingleValue>& points) {
  std::ostringstream out;
  for (const auto& p : points) out << p.y << ' ';
  return out.str();
}

// The values of a key's lines in a record file, in file order ("totalRxSACK" tells the tests' FLR records
// apart).
std::vector<std::string> Values(const std::string& path, const std::string& key) {
  const std::string text = testsupport::ReadFile(path);
  const std::string line = "\n" + key + ";";
  std::vector<std::string> values;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    values.push_back(text.substr(at + line.size(), text.find('\n', at + 1) - at - line.size()));
  return values;
}

// A viewer's text without the times of day and dates it writes beside its figures.
std::string NoTimes(const wxString& text) {
  static const std::regex time("[0-9]{1,2}:[0-9]{2}:[0-9]{2}( ?[AP]M)?"), date("[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}");
  return std::regex_replace(std::regex_replace(text.ToStdString(), time, "<time>"), date, "<date>");
}

// The curves on a plot: their names and values, in order.
std::string Curves(const wxPlotCtrl* plot) {
  std::ostringstream out;
  for (int i = 0; plot && i < plot->GetCurveCount(); ++i) {
    const wxPlotCurve* c = plot->GetCurve(i);
    out << '[' << c->GetName() << ':';
    for (int k = 0; k < c->GetCount(); ++k) out << ' ' << c->GetYData()[k];
    out << ']';
  }
  return out.str();
}

// What a viewer shows of the records it took: counts, sums, histograms, extremes, log lines, chart
// values and curves, and its texts.
std::string Figures(wxWindow* w) {
  std::ostringstream out;
  if (auto* v = dynamic_cast<wxPlotCtrlFrameSniffer*>(w)) {
    const carrierview::SnifferViewLogic& l = v->GetLogic();
    out << Join(l.TotalUse()) << "| " << Join(l.RoboUse()) << "| " << Join(l.NonRoboUse()) << "| "
        << l.FlavRoboSum() << ' ' << l.FlavNonRoboSum() << ' ' << l.CurrentSecond() << " | " << Curves(v->GetPlot());
  } else if (auto* v = dynamic_cast<wxChartCtrlFrameFLR*>(w)) {
    out << v->GetMeasCount() << " | " << NoTimes(v->GetInfoText()->GetValue());
  } else if (auto* v = dynamic_cast<wxChartCtrlFrameBLER*>(w)) {
    out << Join(v->GetLogic().MinAverage()) << "| " << Join(v->GetLogic().MaxAverage()) << "| "
        << NoTimes(v->GetInfoText()->GetValue());
  } else if (auto* v = dynamic_cast<wxPlotCtrlFrameData*>(w)) {
    const carrierview::DataCurveLogic& l = v->GetLogic();
    out << Join(l.CurY()) << "| " << Join(l.MinY()) << "| " << Join(l.MaxY()) << "| "
        << NoTimes(v->GetStatusText()->GetValue()) << " | " << Curves(v->GetPlot());
  } else if (auto* v = dynamic_cast<wxChartCtrlFrameData*>(w)) {
    out << Join(v->GetLogic().Values()) << "| " << NoTimes(v->GetStatusText()->GetValue());
  } else if (auto* v = dynamic_cast<wxLogCtrlFrameData*>(w)) {
    out << NoTimes(v->GetLogText()->GetValue());
  } else if (auto* v = dynamic_cast<wxPlotCtrlFrameSNR*>(w)) {
    const carrierview::SnrPathState& p = v->Logic().Path(1);
    out << p.gainMin << ' ' << p.gainMax << " | " << Join(p.agcHistogram) << "| " << Join(p.minimum.y) << "| "
        << Join(p.maximum.y) << "| " << Join(p.filtered.y) << "| " << Join(p.current.y) << "| "
        << NoTimes(v->GetInfo(1)->GetValue()) << " | " << Curves(v->GetPlot(1));
  } else if (auto* v = dynamic_cast<wxPlotCtrlFrameCFR*>(w)) {
    const carrierview::CarrierPathCurves& c = v->GetLogic().Curves(0);
    out << c.gainMin << ' ' << c.gainMax << " | " << Join(v->GetLogic().AgcHisto(0)) << "| " << Join(c.yMin) << "| "
        << Join(c.yMax) << "| " << Join(c.yCur) << "| " << NoTimes(v->GetInfoText(0)->GetValue()) << " | "
        << Curves(v->GetPlot(0));
  } else if (auto* v = dynamic_cast<wxPlotCtrlFramePRCD*>(w)) {
    for (int plot = 0; plot < 2; ++plot)
      out << "plot " << plot << ": " << v->GetLogic().LastMeas(plot).rx_gain << ' '
          << Join(v->GetLogic().CurrentY(plot)) << "| " << Curves(v->GetPlot(plot)) << " | ";
    out << NoTimes(v->GetInfoText()->GetValue());
  } else if (auto* v = dynamic_cast<wxPlotCtrlFrame*>(w)) {
    const k3meas::LivePlotRecords& r = v->Records();
    out << r.GainMin() << ' ' << r.GainMax() << " | " << JoinY(r.MinPoints()) << "| " << JoinY(r.MaxPoints())
        << "| " << JoinY(r.LastMeas().values) << "| " << NoTimes(v->GetInfoText()->GetValue()) << " | "
        << Curves(v->GetPlot());
  } else {
    out << "no figures for this viewer";
  }
  return out.str();
}

// One viewer that counts or accumulates: its registration's type and the i-th record it is given.
struct HeldCase {
  const char* viewer;
  chmon::ChannelMeasureType type;
  std::function<chmon::tS_MeasData(int i)> record;
  bool k3 = false;
};

std::vector<HeldCase> HeldCases() {
  // The tests' record of a statistics measurement, sent by the scripted station.
  const auto sent = [](chmon::tS_MeasData r) {
    r.auth_node = kTarget;
    return r;
  };
  const auto bler = [sent](int i) {
    std::vector<double> averages;
    for (int k = 0; k < 8; ++k) averages.push_back((k * 7 + i * 13) % 100);
    chmon::tS_MeasData r = sent(statstest::BlerRecord(false, kRemote, averages, i));
    r.BLERData.channel_info += static_cast<uint32_t>(i) << 16;  // the throughput tells the records apart
    return r;
  };
  const auto data = [](chmon::ChannelMeasureType type) {
    return [type](int i) {
      chmon::tS_MeasData r = Vyra(type, i);
      r.MC = "02:B7:5E:00:00:00";
      r.values = Points(i, 12);
      for (size_t k = 0; k < r.values.size(); ++k) r.values[k].x = static_cast<double>(k);
      return r;
    };
  };
  return {
      {"sniffer: the line use of each second", chmon::SNIFFER_MEASURE,
       [](int i) {
         chmon::tS_MeasData r = Vyra(chmon::SNIFFER_MEASURE, i);
         r.MC.clear();
         r.SecRecv = 1000 + static_cast<uint32_t>(i / 3);  // three reports a second
         r.snifferData.FLAVRobo = 50000u * static_cast<uint32_t>(i + 1);
         r.snifferData.FLAVNonRobo = 20000u * static_cast<uint32_t>(i % 4);
         return r;
       }},
      {"FLR: the records counted", chmon::FLR_STATS_MEASURE,
       [sent](int i) {
         return sent(statstest::FlrRecord(10 + static_cast<size_t>(i % 3), kRemote, static_cast<uint16_t>(100 + i),
                                          static_cast<uint16_t>(i), i));
       }},
      {"BLER: the lowest and highest average per interval", chmon::BLER_MEASURE, bler},
      {"raw data curve: count, minimum and maximum", chmon::DATA_CURVE_MEASURE, data(chmon::DATA_CURVE_MEASURE)},
      {"raw data bar graph: count", chmon::DATA_HISTO_MEASURE, data(chmon::DATA_HISTO_MEASURE)},
      {"raw data log: a line per record", chmon::DATA_LOG_MEASURE, data(chmon::DATA_LOG_MEASURE)},
      {"SNR: gain histogram, extremes, minimum, maximum, filtered curve", chmon::SNR_MEASURE,
       [](int i) {
         chmon::tS_MeasData r = Vyra(i % 4 == 3 ? chmon::SNR_FILT_MEASURE : chmon::SNR_MEASURE, (i * 7) % 40 - 14);
         r.interval = static_cast<uint8_t>(i % 2);
         r.values = Points(i, 16);
         return r;
       }},
      {"CFR: AGC histogram, gain extremes, minimum, maximum", chmon::CFR_MODULE_MEASURE,
       [](int i) {
         chmon::tS_MeasData r = Vyra(chmon::CFR_MODULE_MEASURE, (i * 5) % 33 - 12);
         r.interval = static_cast<uint8_t>(i % 2);
         r.values = Points(i, 16);
         return r;
       }},
      {"precoding: both angles", chmon::PRCD_MEASURE,
       [](int i) {
         chmon::tS_MeasData r = Vyra(chmon::PRCD_MEASURE, i);
         r.angle = i % 2 ? chmon::PHI : chmon::THETA;
         r.values = Points(i, 16);
         return r;
       }},
      {"K3 live plot: minimum, maximum, gain extremes", chmon::SNR_MEASURE,
       [](int i) {
         chmon::tS_MeasData r;
         r.family = chmon::kFamilyPensa;
         r.type = chmon::SNR_MEASURE;
         r.band = chmon::HPAV;
         r.MC = MacText(2);
         r.rx_gain = (i * 9) % 25 - 5;
         r.values = Points(i, 16);
         return r;
       },
       true},
  };
}

// A K3 plot window that keeps the receive gain of each record it is given.
class GainPlot : public IK3PlotWindow {
 public:
  explicit GainPlot(std::vector<int>* gains) : m_gains(gains) {}
  bool IsPlotShown() const override { return true; }
  void ShowPlot(bool) override {}
  void SetMeas(const chmon::tS_MeasData& m) override { m_gains->push_back(m.rx_gain); }
  void HideAndDestroy() override { delete this; }

 private:
  std::vector<int>* m_gains;
};
class NoProgress : public IK3ProgressWindow {
 public:
  void HideAndDestroy() override { delete this; }
};
class GainFactory : public viewMeasuresManager::IWindowFactory {
 public:
  explicit GainFactory(std::vector<int>* gains) : m_gains(gains) {}
  IK3PlotWindow* CreatePlotWindow(const viewMeasuresManager::tS_MeasRegistered&, const std::string&) override {
    return new GainPlot(m_gains);
  }
  IK3ProgressWindow* CreateProgressWindow() override { return new NoProgress; }

 private:
  std::vector<int>* m_gains;
};

class LiveMeasThroughTheFrame : public FrameCommands {
 protected:
  void SetUp() override {
    FrameCommands::SetUp();
    viewMeasuresManager::SetAuthMacReader([](uint8_t (&mac)[6]) {
      const uint8_t m[6] = {0x02, 0x5e, 0, 0, 0, 1};
      std::copy(m, m + 6, mac);
      return 1;
    });
    viewMeasuresManager::Destroy();
  }
  void TearDown() override {
    viewMeasuresManager::Destroy();
    viewMeasuresManager::SetAuthMacReader(nullptr);
    MeasHandlerVyra::Destroy();
    FrameCommands::TearDown();
  }

  static MeasHandlerVyra::tS_MeasVyraRegistered Registration(chmon::ChannelMeasureType type) {
    return vyratest::StationRegistration(type, kRemote);
  }

  // The older path's SNR registration of the link to adapter 2, and the plot window the manager made for
  // it (null before the registration).
  static viewMeasuresManager::tS_MeasRegistered K3Registration() {
    viewMeasuresManager::tS_MeasRegistered k3;
    k3.type = chmon::SNR_MEASURE;
    k3.band = chmon::HPAV;
    k3.remoteMac = MacText(2);
    return k3;
  }
  static IK3PlotWindow* K3Plot() {
    std::vector<viewMeasuresManager::tS_MeasRegistered> regs;
    viewMeasuresManager::GetInstance()->GetRegisteredMeasures(regs);
    return regs.size() == 1 ? regs[0].plotFrame : nullptr;
  }

  // The FLR registration of the link to the remote adapter and the older path's SNR registration, each
  // with the viewer made for it (null if none was); the test unregisters both.
  struct Viewers {
    MeasHandlerVyra::tS_MeasVyraRegistered flr;
    wxChartCtrlFrameFLR* flrViewer = nullptr;
    viewMeasuresManager::tS_MeasRegistered k3;
    wxPlotCtrlFrame* k3plot = nullptr;
  };
  static Viewers RegisterBoth() {
    Viewers v;
    v.flr = Registration(chmon::FLR_STATS_MEASURE);
    MeasHandlerVyra::GetInstance()->Register(v.flr);
    v.flrViewer = vyratest::RegisteredViewer<wxChartCtrlFrameFLR>(MeasHandlerVyra::GetInstance(),
                                                                  chmon::FLR_STATS_MEASURE);
    v.k3 = K3Registration();
    viewMeasuresManager::GetInstance()->Register(v.k3);
    v.k3plot = dynamic_cast<wxPlotCtrlFrame*>(K3Plot());
    return v;
  }

  // Hands the records to the frame from an engine thread, as the program's engine sink does.
  void FromEngine(const std::vector<chmon::tS_MeasData>& records) {
    std::thread engine([&] {
      for (const chmon::tS_MeasData& r : records) frame_->OnChannelMeasureRecv(r);
    });
    engine.join();
  }
  // Runs the loop until every record handed over was handed on (to the viewers, or refused).
  bool AllHandedOn() {
    return vyratest::RunUntil([&] { return frame_->GetLiveMeasCounts().waiting == 0; });
  }

  vyratest::ScriptedVyraActions sta_;
};

// N records of each viewer come while a device wait holds the GUI thread; once it is over,
// every viewer that counts or accumulates shows what a viewer of the same registration shows after the
// same N records given one by one.
TEST_F(LiveMeasThroughTheFrame, RecordsThatCameDuringADeviceWaitAllReachTheViewersFigures) {
  constexpr int kRecords = 12;
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  struct Row {
    HeldCase c;
    std::vector<chmon::tS_MeasData> records;
    wxWindow* live = nullptr;
    wxWindow* oneByOne = nullptr;
  };
  std::vector<Row> rows;
  for (const HeldCase& c : HeldCases()) {
    Row row{c, {}, nullptr, nullptr};
    for (int i = 0; i < kRecords; ++i) row.records.push_back(c.record(i));
    if (c.k3) {
      viewMeasuresManager::tS_MeasRegistered k3 = K3Registration();
      viewMeasuresManager::GetInstance()->Register(k3);
      row.live = dynamic_cast<wxPlotCtrlFrame*>(K3Plot());
      row.oneByOne = new wxPlotCtrlFrame(k3, "02:5e:00:00:00:01");
    } else {
      MeasHandlerVyra::tS_MeasVyraRegistered reg = Registration(c.type);
      if (c.type == chmon::SNIFFER_MEASURE) reg.remoteMac = MacText(9);  // the host receiving the reports
      manager->Register(reg);
      row.live = vyratest::RegisteredViewer<wxPlotCtrlFrameBase>(manager, c.type);
      row.oneByOne = MakeVyraViewer(reg, kTarget, false);
    }
    ASSERT_NE(row.live, nullptr) << c.viewer;
    ASSERT_NE(row.oneByOne, nullptr) << c.viewer;
    rows.push_back(row);
  }

  // One viewer's records after the other's: a slice of them repaints few viewers.
  std::vector<chmon::tS_MeasData> records;
  for (const Row& row : rows) records.insert(records.end(), row.records.begin(), row.records.end());
  {
    BusyWait wait("Reading the adapter...");
    FromEngine(records);
    BusyWait::Pump();
    EXPECT_EQ(frame_->GetLiveMeasCounts().waiting, records.size()) << "handed on during the wait";
  }
  ASSERT_TRUE(AllHandedOn()) << "waited for the records to be handed on after the wait";

  for (Row& row : rows) {
    SCOPED_TRACE(row.c.viewer);
    for (const chmon::tS_MeasData& r : row.records) {
      if (row.c.k3)
        static_cast<wxPlotCtrlFrame*>(row.oneByOne)->SetMeas(r);
      else
        static_cast<wxPlotCtrlFrameBase*>(row.oneByOne)->SetMeas(r);
    }
    EXPECT_EQ(Figures(row.live), Figures(row.oneByOne));
    row.oneByOne->Destroy();
  }
}

// The two records of one precoding payload (THETA, then PHI, of one link, interval and path) reach the
// viewer's two plots, and "Save as..." offers both.
TEST_F(LiveMeasThroughTheFrame, BothRecordsOfAPrecodingPayloadReachTheirPlots) {
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  MeasHandlerVyra::tS_MeasVyraRegistered reg = Registration(chmon::PRCD_MEASURE);
  manager->Register(reg);
  auto* viewer = vyratest::RegisteredViewer<wxPlotCtrlFramePRCD>(manager, chmon::PRCD_MEASURE);
  ASSERT_NE(viewer, nullptr);

  const simadapter::Mac remote = {0x00, 0x0B, 0x3C, 0x00, 0x00, 0x0A};
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  std::vector<chmon::tS_MeasData> records;
  vyra.ProcessMeasure(records, simadapter::SimTonemapIndications::Precoding(remote, 96, 1, 0).payload);
  ASSERT_EQ(records.size(), 2u);
  for (chmon::tS_MeasData& r : records) {
    r.auth_node = kTarget;
    r.family = chmon::kFamilyVyra;
  }
  ASSERT_EQ(records[0].angle, chmon::THETA);
  ASSERT_EQ(records[1].angle, chmon::PHI);
  FromEngine(records);
  ASSERT_TRUE(AllHandedOn());

  for (int plot = 0; plot < 2; ++plot) {
    SCOPED_TRACE(plot);
    EXPECT_EQ(viewer->GetLogic().LastMeas(plot).angle, records[static_cast<size_t>(plot)].angle);
    EXPECT_EQ(viewer->GetLogic().CurrentY(plot).size(), 96u);
    EXPECT_EQ(viewer->GetLogic().SaveEntries()[static_cast<size_t>(plot)].record->values.size(), 96u)
        << "offered by \"Save as...\"";
  }
  manager->UnRegister(reg);
}

// Behind the GUI thread (its loop does not run while the records come), records of the same
// measurements keep coming: every one reaches its viewer in the order it came, in both paths, and the
// record file holds every accepted record in that order, and no other.
TEST_F(LiveMeasThroughTheFrame, BehindTheViewersGetEveryRecordAndTheRecordFileEveryOne) {
  vyratest::TestViewerTable viewers{{chmon::SNR_MEASURE}, {}};
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  MeasHandlerVyra::tS_MeasVyraRegistered snr = Registration(chmon::SNR_MEASURE);
  manager->Register(snr);
  auto* viewer = vyratest::RegisteredViewer<vyratest::IntFiltTestViewer>(manager, chmon::SNR_MEASURE);
  ASSERT_NE(viewer, nullptr);
  std::vector<int> k3Gains;
  viewMeasuresManager::SetWindowFactory(std::make_shared<GainFactory>(&k3Gains));
  viewMeasuresManager::tS_MeasRegistered k3 = K3Registration();
  viewMeasuresManager::GetInstance()->Register(k3);
  ASSERT_NE(K3Plot(), nullptr);

  const std::string path = dir_.file("behind.seq");
  FILE* record = std::fopen(path.c_str(), "w");
  ASSERT_NE(record, nullptr);
  manager->SetMeasRecordFile(record);

  constexpr int kRounds = 30;
  std::vector<chmon::tS_MeasData> records;
  for (int i = 0; i < kRounds; ++i) {
    chmon::tS_MeasData m = Vyra(chmon::SNR_MEASURE, i);
    m.interval = static_cast<uint8_t>(i % 2);
    m.values = {{1.8, static_cast<double>(i)}};
    records.push_back(m);
    m.auth_node = "00:0b:3c:00:00:02";  // no registration's: dropped
    m.rx_gain = 100 + i;
    records.push_back(m);
    chmon::tS_MeasData older;
    older.family = chmon::kFamilyPensa;
    older.type = chmon::SNR_MEASURE;
    older.band = chmon::HPAV;
    older.MC = MacText(2);
    older.rx_gain = i;
    older.values = {{1.8, static_cast<double>(i)}};
    records.push_back(older);
  }
  FromEngine(records);
  ASSERT_TRUE(AllHandedOn());

  std::vector<int> shown, expected;
  for (const chmon::tS_MeasData& m : viewer->given)
    if (m.auth_node == kTarget) shown.push_back(m.rx_gain);
  for (int i = 0; i < kRounds; ++i) expected.push_back(i);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(k3Gains, expected);

  manager->SetMeasRecordFile(nullptr);
  std::fclose(record);
  const std::string text = testsupport::ReadFile(path);
  std::vector<int> recorded;
  for (size_t at = text.find("\nrx_gain;"); at != std::string::npos; at = text.find("\nrx_gain;", at + 1))
    recorded.push_back(std::atoi(text.c_str() + at + 9));
  EXPECT_EQ(recorded, expected);
  manager->UnRegister(snr);
  viewMeasuresManager::Destroy();
  viewMeasuresManager::SetWindowFactory(nullptr);
}

// The adapter answers a registration and starts sending while the GUI thread is still in the device
// wait of the Measurements panel: the records that come before the panel lists the registration are
// shown and recorded like the later ones, each dated when it came.
TEST_F(LiveMeasThroughTheFrame, TheRecordFileHoldsARegistrationsRecordsFromItsFirst) {
  chmon_test::FixedFileClock clock;
  vyratest::TestViewerTable viewers{{}, {chmon::FLR_STATS_MEASURE}};
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  const std::string path = dir_.file("first.seq");
  FILE* record = std::fopen(path.c_str(), "w");
  ASSERT_NE(record, nullptr);
  manager->SetMeasRecordFile(record);

  MeasHandlerVyra::tS_MeasVyraRegistered flr = Registration(chmon::FLR_STATS_MEASURE);
  const auto flrOf = [](int i) {
    chmon::tS_MeasData r = Vyra(chmon::FLR_STATS_MEASURE, i);
    r.totalRxSACK = static_cast<uint16_t>(i);  // tells the records apart in the file
    return r;
  };
  {
    BusyWait wait("Registering the measurement...");
    for (int i = 0; i < 3; ++i) {
      clock.At(i);
      FromEngine({flrOf(i)});
    }
    manager->Register(flr);  // the panel lists it once the adapter answered
  }
  clock.At(7);
  FromEngine({flrOf(3)});
  ASSERT_TRUE(AllHandedOn());
  auto* viewer = vyratest::RegisteredViewer<vyratest::PlainTestViewer>(manager, chmon::FLR_STATS_MEASURE);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->taken.size(), 4u);

  manager->SetMeasRecordFile(nullptr);
  std::fclose(record);
  const std::string text = testsupport::ReadFile(path);
  std::vector<std::string> recorded;
  for (size_t d = text.find("\ntotalRxSACK;"); d != std::string::npos; d = text.find("\ntotalRxSACK;", d + 1))
    recorded.push_back(text.substr(d + 13, text.find('\n', d + 1) - d - 13));
  EXPECT_EQ(recorded, (std::vector<std::string>{"0", "1", "2", "3"}));
  std::vector<std::string> dates;
  for (size_t d = text.find("\ndate;"); d != std::string::npos; d = text.find("\ndate;", d + 1))
    dates.push_back(text.substr(d + 6, 8));
  EXPECT_EQ(dates, (std::vector<std::string>{"10:00:00", "10:00:01", "10:00:02", "10:00:07"}));
  manager->UnRegister(flr);
}

// What the program could not take (the records waiting held too much) each viewer of the measurement
// says on its status line, and goes on saying with its hold state; the records before and after the
// refused ones are shown.
TEST_F(LiveMeasThroughTheFrame, RecordsNotTakenAreSaidInTheirViewersWindow) {
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  const Viewers v = RegisterBoth();
  ASSERT_NE(v.flrViewer, nullptr);
  ASSERT_NE(v.k3plot, nullptr);
  const MeasHandlerVyra::tS_MeasVyraRegistered& flr = v.flr;
  const viewMeasuresManager::tS_MeasRegistered& k3 = v.k3;
  wxChartCtrlFrameFLR* viewer = v.flrViewer;
  wxPlotCtrlFrame* k3plot = v.k3plot;

  const auto flrOf = [](int i) {
    chmon::tS_MeasData r = Vyra(chmon::FLR_STATS_MEASURE, i);
    r.lostSOF.assign(10, 1.0);
    r.lostSACK.assign(10, 2.0);
    r.estimatedLostSACK.assign(10, 3.0);
    return r;
  };
  chmon::tS_MeasData older;
  older.family = chmon::kFamilyPensa;
  older.type = chmon::SNR_MEASURE;
  older.band = chmon::HPAV;
  older.MC = MacText(2);
  older.values = Points(0, 16);
  // A record of no registration fills the bound but for less than a record, behind the first FLR record
  // (a bound of a megabyte stands for the program's).
  constexpr size_t kBound = 1 << 20;
  frame_->SetLiveMeasBytesMaxForTesting(kBound);
  chmon::tS_MeasData filler = Vyra(chmon::DATA_CURVE_MEASURE, 0);
  filler.auth_node = "00:0b:3c:00:00:02";
  const size_t room = kBound - live_meas::RecordBytes(flrOf(0)) - live_meas::RecordBytes(filler);
  filler.values.resize(room / sizeof(chmon::tS_MeasSingleValue));
  {
    BusyWait wait("Reading the adapter...");
    std::vector<chmon::tS_MeasData> batch;
    batch.push_back(flrOf(0));
    batch.push_back(std::move(filler));
    batch.push_back(flrOf(1));
    batch.push_back(flrOf(2));
    batch.push_back(older);
    FromEngine(batch);
    EXPECT_EQ(frame_->GetLiveMeasCounts().refused, 3u) << "two FLR records and the K3 one";
  }
  ASSERT_TRUE(AllHandedOn());
  FromEngine({flrOf(3)});
  ASSERT_TRUE(AllHandedOn());
  EXPECT_EQ(frame_->GetLiveMeasCounts().refused, 3u);
  EXPECT_EQ(viewer->GetMeasCount(), 2) << "the records before and after the refused ones";
  EXPECT_EQ(viewer->recordsNotTaken, 2u);
  EXPECT_EQ(viewer->GetStatusBar()->GetStatusText(0), "Listening.. - 2 records could not be taken");
  wxCommandEvent hold(wxEVT_MENU, ID_VIEWER_HOLD);
  viewer->GetEventHandler()->ProcessEvent(hold);
  EXPECT_EQ(viewer->GetStatusBar()->GetStatusText(0), "On hold.. - 2 records could not be taken");
  EXPECT_EQ(k3plot->RecordsNotTaken(), 1u);
  EXPECT_EQ(k3plot->GetStatusBar()->GetStatusText(0), "1 record could not be taken");
  manager->UnRegister(flr);
  viewMeasuresManager::GetInstance()->UnRegister(k3);
}

// The viewers' queue refuses records while a device wait holds the GUI thread (a bound of a megabyte
// stands for the program's): the viewer says so, and the record file, fed as the records came, still
// holds every record of the registration, in order.
TEST_F(LiveMeasThroughTheFrame, RecordsTheViewersCouldNotTakeAreAllInTheRecordFile) {
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  MeasHandlerVyra::tS_MeasVyraRegistered flr = Registration(chmon::FLR_STATS_MEASURE);
  manager->Register(flr);
  auto* viewer = vyratest::RegisteredViewer<wxChartCtrlFrameFLR>(manager, chmon::FLR_STATS_MEASURE);
  ASSERT_NE(viewer, nullptr);
  const std::string path = dir_.file("refused.seq");
  FILE* record = std::fopen(path.c_str(), "w");
  ASSERT_NE(record, nullptr);
  manager->SetMeasRecordFile(record);
  frame_->SetLiveMeasBytesMaxForTesting(1 << 20);

  std::vector<chmon::tS_MeasData> records;
  for (int i = 0; i < 6; ++i) {
    chmon::tS_MeasData r = Vyra(chmon::FLR_STATS_MEASURE, i);
    r.totalRxSACK = static_cast<uint16_t>(i);
    for (std::vector<double>* series : {&r.lostSOF, &r.lostSACK, &r.estimatedLostSACK}) series->assign(12500, i);
    records.push_back(r);  // some 300 KB: three fill the bound
  }
  {
    BusyWait wait("Reading the adapter...");
    FromEngine(records);
    EXPECT_EQ(frame_->GetLiveMeasCounts().refused, 3u);
  }
  ASSERT_TRUE(AllHandedOn());
  EXPECT_EQ(viewer->GetMeasCount(), 3);
  EXPECT_EQ(viewer->GetStatusBar()->GetStatusText(0), "Listening.. - 3 records could not be taken");

  manager->SetMeasRecordFile(nullptr);
  std::fclose(record);
  EXPECT_EQ(Values(path, "totalRxSACK"), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  manager->UnRegister(flr);
}

// The program's registration services, with the scripted station logged in to (its registrations are
// withdrawn without a login).
class LoggedInServices : public MeasVyraManagerServices {
 public:
  using MeasVyraManagerServices::MeasVyraManagerServices;
  bool GetAuthDevice(std::string& mac) override {
    mac = kTarget;
    return true;
  }
};

// Records the channel monitor lost before it could decode them (their indications found its queue full),
// told where they would have come: the viewers of their measurement say them as records not taken, on
// either path (records of no registration are not said), a measurement that could not be named on the
// status bar; while recording, those a registration accepts are counted in the record file where they
// would have been, and said as not recorded, also when the registration is listed just after the loss
// (the adapter answered and sent before the panel listed it).
TEST_F(LiveMeasThroughTheFrame, LostRecordsAreSaidByTheirViewersAndMarkedInTheRecordFile) {
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  const Viewers v = RegisterBoth();
  ASSERT_NE(v.flrViewer, nullptr);
  ASSERT_NE(v.k3plot, nullptr);
  const MeasHandlerVyra::tS_MeasVyraRegistered& flr = v.flr;
  const viewMeasuresManager::tS_MeasRegistered& k3 = v.k3;
  wxChartCtrlFrameFLR* viewer = v.flrViewer;
  wxPlotCtrlFrame* k3plot = v.k3plot;
  const std::string path = dir_.file("lost.seq");
  FILE* record = std::fopen(path.c_str(), "w");
  ASSERT_NE(record, nullptr);
  manager->SetMeasRecordFile(record);
  const auto flrOf = [](int i) {
    chmon::tS_MeasData r = Vyra(chmon::FLR_STATS_MEASURE, i);
    r.totalRxSACK = static_cast<uint16_t>(i);
    return r;
  };
  chmon::tS_MeasData older;  // of the K3 registration
  older.family = chmon::kFamilyPensa;
  older.type = chmon::SNR_MEASURE;
  older.band = chmon::HPAV;
  older.MC = MacText(2);
  older.auth_node = "02:5e:00:00:00:01";
  FromEngine({flrOf(0)});
  ASSERT_TRUE(AllHandedOn());

  chmon::tS_MeasData otherAdapter = Vyra(chmon::FLR_STATS_MEASURE, 0);
  otherAdapter.auth_node = "00:0b:3c:00:00:07";
  chmon::tS_MeasData unnamed;
  unnamed.family = chmon::kFamilyVyra;
  // The FLR measurement of the link to adapter 3, registered once its records were lost.
  MeasHandlerVyra::tS_MeasVyraRegistered late = vyratest::StationRegistration(chmon::FLR_STATS_MEASURE, MacText(3));
  chmon::tS_MeasData lateName = Vyra(chmon::FLR_STATS_MEASURE, 0);
  lateName.MC = MacText(3);
  const auto lateViewerSays = [&]() -> wxString {
    std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> regs;
    manager->GetRegisteredMeasures(regs);
    for (const auto& r : regs)
      if (r.remoteMac == MacText(3) && r.viewer) return r.viewer->GetStatusBar()->GetStatusText(0);
    return "no viewer";
  };
  struct Case {
    const char* what;
    chmon::tS_MeasData name;
    uint64_t count;
    std::function<wxString()> said;  // where it is said
    const char* text;
    bool stopRecordingFirst = false;
    std::function<void()> thenListed = nullptr;  // before the GUI thread takes the notice
  };
  const Case cases[] = {
      {"the FLR measurement, recording", Vyra(chmon::FLR_STATS_MEASURE, 0), 3,
       [&] { return viewer->GetStatusBar()->GetStatusText(0); },
       "Listening.. - 3 records could not be taken - 3 records could not be recorded"},
      {"the K3 measurement: not the record file's", older, 2, [&] { return k3plot->GetStatusBar()->GetStatusText(0); },
       "2 records could not be taken"},
      {"a measurement of no registration: nothing to say", otherAdapter, 5,
       [&] { return viewer->GetStatusBar()->GetStatusText(0); },
       "Listening.. - 3 records could not be taken - 3 records could not be recorded"},
      {"a measurement whose registration is listed just after the loss", lateName, 2, lateViewerSays,
       "Listening.. - 2 records could not be taken - 2 records could not be recorded", false,
       [&] { manager->Register(late); }},
      {"the FLR measurement, no longer recording", Vyra(chmon::FLR_STATS_MEASURE, 0), 1,
       [&] { return viewer->GetStatusBar()->GetStatusText(0); },
       "Listening.. - 4 records could not be taken - 3 records could not be recorded", true},
      {"no measurement named", unnamed, 6, [&] { return Status(); }, "Measurements: 6 records could not be taken"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stopRecordingFirst) {
      manager->SetMeasRecordFile(nullptr);
      std::fclose(record);
    }
    std::thread engine([&] { frame_->OnRecordsLost(c.name, c.count); });
    engine.join();
    if (c.thenListed) c.thenListed();
    FromEngine({flrOf(++i)});
    ASSERT_TRUE(AllHandedOn());
    EXPECT_TRUE(vyratest::RunUntil([&] { return c.said() == c.text; })) << c.said();
  }
  std::istringstream text(testsupport::ReadFile(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);)
    if (line.rfind("totalRxSACK;", 0) == 0 || line.rfind("missing_records;", 0) == 0) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"totalRxSACK;0", "missing_records;3", "totalRxSACK;1",
                                             "totalRxSACK;2", "totalRxSACK;3", "missing_records;2",
                                             "totalRxSACK;4"}));
  manager->UnRegister(late);
  manager->UnRegister(flr);
  viewMeasuresManager::GetInstance()->UnRegister(k3);
}

// Records still waiting for the GUI thread (it is behind: its loop has not run since they came) are in
// the record file before it is closed, however recording ends: the user stops it, "Unregister All"
// removes their registration first, or the program closes.
TEST_F(LiveMeasThroughTheFrame, RecordsStillWaitingReachTheRecordFileBeforeItCloses) {
  MeasHandlerVyra::tS_MeasVyraRegistered flr = Registration(chmon::FLR_STATS_MEASURE);
  const auto flrOf = [](int i) {
    chmon::tS_MeasData r = Vyra(chmon::FLR_STATS_MEASURE, i);
    r.totalRxSACK = static_cast<uint16_t>(i);
    return r;
  };
  struct Case {
    const char* how;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"\"Start/Stop Measure Record...\" stops it", [&] { Menu(viewFrame::ID_MENUITEM_RECORD); }},
      {"\"Unregister All\", then the stop",
       [&] {
         testsupport::DialogRecorder boxes;
         LoggedInServices services(MeasHandlerVyra::GetInstance(), nullptr);
         auto* window = new CHMUnregisterMeasVyra(&services, nullptr);
         window->Show(true);
         vyratest::Press(window, CHMUnregisterMeasVyra::ID_BUTTON4);
         window->Destroy();
         EXPECT_TRUE(boxes.shown.empty());
         EXPECT_EQ(sta_.Codes("unregister"), (std::vector<int>{chmon::DATADUMP_FLR_STATS}));
         EXPECT_EQ(MeasHandlerVyra::GetInstance()->Count(), 0u) << "unregistered";
         EXPECT_TRUE(AllHandedOn());
         Menu(viewFrame::ID_MENUITEM_RECORD);
       }},
      {"the program closes (last: the frame goes)",
       [&] {
         EXPECT_TRUE(frame_->Close());
         frame_ = nullptr;
       }},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
    manager->Register(flr);
    ASSERT_EQ(manager->Count(), 1u);
    const std::string path = dir_.file("tail" + std::to_string(++file) + ".seq");
    FILE* record = std::fopen(path.c_str(), "w");
    ASSERT_NE(record, nullptr);
    manager->SetMeasRecordFile(record);
    std::vector<chmon::tS_MeasData> records;
    for (int i = 0; i < 5; ++i) records.push_back(flrOf(i));
    FromEngine(records);
    ASSERT_EQ(frame_->GetLiveMeasCounts().waiting, records.size()) << "the GUI thread is behind";
    c.end();
    if (frame_) { ASSERT_EQ(manager->GetMeasRecordFile(), nullptr) << "recording stopped"; }
    EXPECT_EQ(Values(path, "totalRxSACK"), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    if (frame_) { ASSERT_TRUE(AllHandedOn()); }
  }
}

}  // namespace
