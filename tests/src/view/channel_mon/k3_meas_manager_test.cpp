// The K3 registration manager with its windows made by a recording factory: identity by remote MAC
// key, type and band; registrations made only for an authenticated adapter; routing of records by
// their MC whatever its letter case or sender; a hidden plot window shown again by its next record;
// removal in the middle keeping the order; Reset and Destroy taking every window down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "viewMeasuresManager.h"

namespace {

using Reg = viewMeasuresManager::tS_MeasRegistered;

// What happened to the windows the factory made, kept after the windows are gone.
struct WindowLog {
  struct Plot {
    std::string title;  // type/band/remote/target as the factory was asked
    bool shown = false;
    bool destroyed = false;
    std::vector<std::string> records;  // MC of each record received
  };
  std::vector<Plot> plots;
  int progressMade = 0, progressDestroyed = 0;
};

class FakePlot : public IK3PlotWindow {
 public:
  FakePlot(WindowLog& log, size_t index) : log_(log), index_(index) {}
  bool IsPlotShown() const override { return log_.plots[index_].shown; }
  void ShowPlot(bool show) override { log_.plots[index_].shown = show; }
  void SetMeas(const chmon::tS_MeasData& r) override { log_.plots[index_].records.push_back(r.MC); }
  void HideAndDestroy() override {
    log_.plots[index_].shown = false;
    log_.plots[index_].destroyed = true;
    delete this;
  }

 private:
  WindowLog& log_;
  size_t index_;
};

class FakeProgress : public IK3ProgressWindow {
 public:
  explicit FakeProgress(WindowLog& log) : log_(log) { ++log_.progressMade; }
  void HideAndDestroy() override {
    ++log_.progressDestroyed;
    delete this;
  }

 private:
  WindowLog& log_;
};

class RecordingFactory : public viewMeasuresManager::IWindowFactory {
 public:
  explicit RecordingFactory(WindowLog& log) : log_(log) {}
  IK3PlotWindow* CreatePlotWindow(const Reg& reg, const std::string& target) override {
    WindowLog::Plot p;
    p.title = std::to_string(reg.type) + "/" + std::to_string(reg.band) + "/" + reg.remoteMac.ToStdString() + "/" + target;
    log_.plots.push_back(p);
    return new FakePlot(log_, log_.plots.size() - 1);
  }
  IK3ProgressWindow* CreateProgressWindow() override { return new FakeProgress(log_); }

 private:
  WindowLog& log_;
};

class K3MeasManager : public ::testing::Test {
 protected:
  void SetUp() override {
    viewMeasuresManager::SetWindowFactory(std::make_shared<RecordingFactory>(log));
    viewMeasuresManager::SetAuthMacReader([this](uint8_t (&mac)[6]) {
      for (int i = 0; i < 6; ++i) mac[i] = authMac[i];
      return authenticated ? 1 : 0;
    });
    manager = viewMeasuresManager::GetInstance();
  }
  void TearDown() override {
    viewMeasuresManager::Destroy();
    viewMeasuresManager::SetWindowFactory(nullptr);
    viewMeasuresManager::SetAuthMacReader(nullptr);
  }
  static Reg Make(chmon::ChannelMeasureType type, chmon::Band band, const char* mac) {
    Reg r;
    r.type = type;
    r.band = band;
    r.remoteMac = mac;
    return r;
  }
  static chmon::tS_MeasData Record(chmon::ChannelMeasureType type, chmon::Band band, const char* mc,
                                   const char* sender = "02:00:00:00:00:aa") {
    chmon::tS_MeasData r;
    r.type = type;
    r.band = band;
    r.MC = mc;
    r.auth_node = sender;
    r.family = 1;
    return r;
  }
  std::vector<std::string> Listed() const {
    std::vector<Reg> regs;
    manager->GetRegisteredMeasures(regs);
    std::vector<std::string> out;
    for (const Reg& r : regs) out.push_back(std::to_string(r.type) + "/" + std::to_string(r.band) + "/" + r.remoteMac.ToStdString());
    return out;
  }

  WindowLog log;
  bool authenticated = true;
  uint8_t authMac[6] = {0x02, 0x16, 0x0c, 0x00, 0x00, 0x02};
  viewMeasuresManager* manager = nullptr;
};

TEST_F(K3MeasManager, IdentityIsRemoteKeyTypeAndBand) {
  struct Step {
    Reg reg;
    size_t countAfter;  // registrations listed after Register
  };
  const Step steps[] = {
      {Make(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:09"), 1},
      {Make(chmon::SNR_MEASURE, chmon::MX, "02:5a:00:00:00:09"), 2},         // same remote and type, MX
      {Make(chmon::SNR_MEASURE, chmon::HPAV, "02:5A:00:00:00:09"), 2},       // letter case only: the same
      {Make(chmon::SNR_MEASURE, chmon::MX, "02:5a:00:00:00:09"), 2},         // a second Register ignored
      {Make(chmon::CFR_PHASE_MEASURE, chmon::HPAV, "02:5a:00:00:00:09"), 3}, // another type
      {Make(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:0a"), 4},       // another remote
  };
  for (const Step& s : steps) {
    Reg r = s.reg;
    manager->Register(r);
    EXPECT_EQ(manager->Count(), s.countAfter) << r.remoteMac;
  }
  // One plot and one progress window per registration, each plot made for its registration and the
  // authenticated adapter as target, all hidden.
  ASSERT_EQ(log.plots.size(), 4u);
  EXPECT_EQ(log.progressMade, 4);
  EXPECT_EQ(log.plots[0].title, "0/0/02:5a:00:00:00:09/02:16:0c:00:00:02");
  EXPECT_EQ(log.plots[1].title, "0/1/02:5a:00:00:00:09/02:16:0c:00:00:02");
  for (const WindowLog::Plot& p : log.plots) EXPECT_FALSE(p.shown);
  EXPECT_EQ(manager->AuthMacText(), "02:16:0c:00:00:02");

  // The caller's record receives the windows and the key.
  Reg fresh = Make(chmon::FFT_MEASURE, chmon::MX, "02:5a:00:00:00:0b");
  manager->Register(fresh);
  EXPECT_NE(fresh.plotFrame, nullptr);
  EXPECT_NE(fresh.progressFrame, nullptr);
  EXPECT_EQ(fresh.remoteMacKey, 0x025a0000000bULL);
}

TEST_F(K3MeasManager, NothingIsMadeWithoutAnAuthenticatedAdapter) {
  authenticated = false;
  Reg r = Make(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:09");
  manager->Register(r);
  EXPECT_EQ(manager->Count(), 0u);
  EXPECT_TRUE(log.plots.empty());
  EXPECT_EQ(log.progressMade, 0);
  EXPECT_EQ(r.plotFrame, nullptr);
}

TEST_F(K3MeasManager, RecordsGoToTheirRegistrationByMcTypeAndBand) {
  Reg snrHpav = Make(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:09");
  Reg snrMx = Make(chmon::SNR_MEASURE, chmon::MX, "02:5a:00:00:00:09");
  manager->Register(snrHpav);
  manager->Register(snrMx);
  struct Case {
    chmon::tS_MeasData record;
    int plot;  // index of the plot that gets it; -1 dropped
  };
  const Case cases[] = {
      {Record(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:09"), 0},
      {Record(chmon::SNR_MEASURE, chmon::HPAV, "02:5A:00:00:00:09"), 0},                       // upper case
      {Record(chmon::SNR_MEASURE, chmon::MX, "02:5a:00:00:00:09", "02:99:00:00:00:01"), 1},    // another sender
      {Record(chmon::CFR_MODULE_MEASURE, chmon::HPAV, "02:5a:00:00:00:09"), -1},              // type not registered
      {Record(chmon::FFT_MEASURE, chmon::MX, "02:5a:00:00:00:09"), -1},
      {Record(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:0a"), -1},                      // another remote
  };
  size_t expected[2] = {0, 0};
  for (const Case& c : cases) {
    manager->OnMeasDataRecv(c.record);
    if (c.plot >= 0) ++expected[c.plot];
    EXPECT_EQ(log.plots[0].records.size(), expected[0]) << c.record.MC << " type " << c.record.type;
    EXPECT_EQ(log.plots[1].records.size(), expected[1]) << c.record.MC << " type " << c.record.type;
  }
  EXPECT_TRUE(log.plots[0].shown);
  EXPECT_TRUE(log.plots[1].shown);
}

TEST_F(K3MeasManager, AHiddenPlotIsShownAgainByItsNextRecord) {
  Reg r = Make(chmon::CFR_PHASE_MEASURE, chmon::MX, "02:5a:00:00:00:09");
  manager->Register(r);
  EXPECT_FALSE(log.plots[0].shown);
  manager->OnMeasDataRecv(Record(chmon::CFR_PHASE_MEASURE, chmon::MX, "02:5a:00:00:00:09"));
  EXPECT_TRUE(log.plots[0].shown);
  r.plotFrame->ShowPlot(false);  // the user closed it
  manager->OnMeasDataRecv(Record(chmon::CFR_PHASE_MEASURE, chmon::HPAV, "02:5a:00:00:00:09"));  // not its band
  EXPECT_FALSE(log.plots[0].shown);
  manager->OnMeasDataRecv(Record(chmon::CFR_PHASE_MEASURE, chmon::MX, "02:5a:00:00:00:09"));
  EXPECT_TRUE(log.plots[0].shown);
  EXPECT_EQ(log.plots[0].records.size(), 2u);
}

TEST_F(K3MeasManager, UnRegisterOfTheMiddleOfThreeKeepsTheOrder) {
  Reg a = Make(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:01");
  Reg b = Make(chmon::CFR_MODULE_MEASURE, chmon::HPAV, "02:5a:00:00:00:02");
  Reg c = Make(chmon::FFT_MEASURE, chmon::MX, "02:5a:00:00:00:03");
  manager->Register(a);
  manager->Register(b);
  manager->Register(c);
  // Something not listed changes nothing.
  manager->UnRegister(Make(chmon::CFR_MODULE_MEASURE, chmon::MX, "02:5a:00:00:00:02"));
  EXPECT_EQ(manager->Count(), 3u);
  // The middle one, named by a copy whose MAC differs in letter case and that holds no windows.
  manager->UnRegister(Make(chmon::CFR_MODULE_MEASURE, chmon::HPAV, "02:5A:00:00:00:02"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"0/0/02:5a:00:00:00:01", "3/1/02:5a:00:00:00:03"}));
  EXPECT_FALSE(log.plots[0].destroyed);
  EXPECT_TRUE(log.plots[1].destroyed);
  EXPECT_FALSE(log.plots[2].destroyed);
  EXPECT_EQ(log.progressDestroyed, 1);
  // Its records are dropped from now on; the others still arrive.
  manager->OnMeasDataRecv(Record(chmon::CFR_MODULE_MEASURE, chmon::HPAV, "02:5a:00:00:00:02"));
  manager->OnMeasDataRecv(Record(chmon::FFT_MEASURE, chmon::MX, "02:5a:00:00:00:03"));
  EXPECT_TRUE(log.plots[1].records.empty());
  EXPECT_EQ(log.plots[2].records.size(), 1u);
}

TEST_F(K3MeasManager, ResetAndDestroyTakeEveryWindowDown) {
  Reg a = Make(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:01");
  Reg b = Make(chmon::SNR_MEASURE, chmon::MX, "02:5a:00:00:00:01");
  manager->Register(a);
  manager->Register(b);
  manager->OnMeasDataRecv(Record(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:01"));

  // Another adapter is authenticated; Reset forgets the registrations and takes its MAC.
  authMac[5] = 0x07;
  manager->Reset();
  EXPECT_EQ(manager->Count(), 0u);
  EXPECT_EQ(manager->ResetCount(), 1u);
  EXPECT_EQ(manager->AuthMacText(), "02:16:0c:00:00:07");
  for (const WindowLog::Plot& p : log.plots) {
    EXPECT_TRUE(p.destroyed);
    EXPECT_FALSE(p.shown);
  }
  EXPECT_EQ(log.progressDestroyed, 2);
  manager->OnMeasDataRecv(Record(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:01"));
  EXPECT_EQ(log.plots[0].records.size(), 1u);

  // An equal registration made again receives the records again.
  Reg again = Make(chmon::SNR_MEASURE, chmon::HPAV, "02:5a:00:00:00:01");
  manager->Register(again);
  EXPECT_EQ(log.plots.size(), 3u);
  EXPECT_EQ(log.plots[2].title, "0/0/02:5a:00:00:00:01/02:16:0c:00:00:07");

  // Reset without an authenticated adapter clears the MAC text.
  authenticated = false;
  manager->Reset();
  EXPECT_EQ(manager->AuthMacText(), "");

  Reg last = Make(chmon::FFT_MEASURE, chmon::HPAV, "02:5a:00:00:00:01");
  authenticated = true;
  manager->Register(last);
  viewMeasuresManager::Destroy();
  EXPECT_TRUE(log.plots.back().destroyed);
  EXPECT_EQ(log.progressDestroyed, log.progressMade);
  manager = viewMeasuresManager::GetInstance();
  EXPECT_EQ(manager->Count(), 0u);
  EXPECT_EQ(manager->ResetCount(), 0u);
}

}  // namespace
