// The main frame's device waits under a display: before the first request of "Load from Adaptor" and
// "Save to Adaptor" leaves, a busy window is on screen and its pixels are drawn; the count of
// parameters done of all follows the exchanges; the frame's timer is stopped, so no tick reaches the
// adapter while they run, and runs again afterwards. The close of the frame shows its busy window,
// drawn, before it withdraws the first registration on the adapter. The pictures are kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/stattext.h>

#include "../channel_mon_vyra/scripted_vyra_actions.h"
#include "../channel_mon_vyra/test_viewers.h"
#include "../upgrade/upgrade_dialogs.h"
#include "BusyWait.h"
#include "MeasHandlerVyra.h"
#include "ParamDescriptorLib.h"
#include "frame_commands_fixture.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "viewFrame.h"

namespace {

using frametest::MacText;

// What a request saw of the screen when it left.
struct AtRequest {
  bool busyShown = false;
  bool busyPainted = false;
  size_t colours = 0;        // distinct colours of the busy window's pixels
  bool timerRunning = true;  // the frame's timer
  std::string count;         // the busy window's "done of all" text
  std::vector<std::string> labels;  // every text the busy window shows
};

// An adapter that keeps K7 parameters like a flash, answering each request a few milliseconds late as
// a real one does, and noting the screen at each request; ticks of the frame ask for the network.
class SlowFlashBridge : public frametest::ScriptedBridge {
 public:
  std::map<t_param, std::vector<uint32_t>> flash;
  std::vector<AtRequest> seen;
  int ticks = 0;
  wxTimer* frameTimer = nullptr;

  bool GetParamConfigSVNver(uint32_t& r) override {
    r = 12538;
    return authenticated;
  }
  bool GetParam(const uint32_t& rev, const t_param& p, const t_param_channel& ch,
                engine_app::StaActions::tS_ParamRawResult* out) override {
    Request();
    t_ParamDescriptorAttributes d;
    if (!authenticated || !out || !ParamDescriptorLibGetParamAttribs(ch, p, rev, d)) return false;
    out->element_size = static_cast<uint16_t>(d.elementSize);
    out->element_count = d.elementCount;
    auto it = flash.find(p);
    out->values = it != flash.end() ? it->second : std::vector<uint32_t>(d.elementCount, 0);
    return true;
  }
  bool SetParam(const t_param& p, const uint8_t& v) override { return Write(p, {v}); }
  bool SetParam(const t_param& p, const uint16_t& v) override { return Write(p, {v}); }
  bool SetParam(const t_param& p, const uint32_t& v) override { return Write(p, {v}); }
  bool SetParam(const t_param& p, const std::vector<uint8_t>& v) override { return Write(p, {v.begin(), v.end()}); }
  bool SetParam(const t_param& p, const std::vector<uint16_t>& v) override { return Write(p, {v.begin(), v.end()}); }
  bool SetParam(const t_param& p, const std::vector<uint32_t>& v) override { return Write(p, v); }
  bool GetActiveNetwork(std::vector<engine_app::tS_DiscoveredSTA>& stations, std::string& name,
                        std::string& mac) override {
    ++ticks;
    return ScriptedBridge::GetActiveNetwork(stations, name, mac);
  }

 private:
  bool Write(t_param p, std::vector<uint32_t> values) {
    Request();
    flash[p] = std::move(values);
    return authenticated;
  }
  void Request() {
    seen.push_back(Note(frameTimer, seen.empty()));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }

 public:
  // The screen as a request leaves; the busy window's colours only for the first one.
  static AtRequest Note(wxTimer* frameTimer, bool first) {
    AtRequest r;
    wxWindow* busy = BusyWait::WindowForTesting();
    r.busyShown = busy && busy->IsShown();
    r.busyPainted = BusyWait::PaintedForTesting();
    r.timerRunning = frameTimer && frameTimer->IsRunning();
    if (busy && first) r.colours = Colours(Picture(busy));
    if (busy) r.count = CountText(busy);
    if (busy) Labels(busy, r.labels);
    return r;
  }
  // The window's pixels as the display holds them now.
  static wxImage Picture(wxWindow* window) {
    wxClientDC source(window);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x, size.y);
    {
      wxMemoryDC target(bitmap);
      target.Blit(0, 0, size.x, size.y, &source, 0, 0);
    }
    return bitmap.ConvertToImage();
  }
  static size_t Colours(const wxImage& image) {
    std::set<uint32_t> seen;
    const unsigned char* rgb = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < pixels && seen.size() < 64; ++i)
      seen.insert(uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2]);
    return seen.size();
  }
  static std::string CountText(wxWindow* w) {
    if (auto* t = dynamic_cast<wxStaticText*>(w)) {
      const std::string label = t->GetLabel().ToStdString();
      if (label.find(" of ") != std::string::npos) return label;
    }
    for (wxWindow* child : w->GetChildren()) {
      const std::string found = CountText(child);
      if (!found.empty()) return found;
    }
    return "";
  }
  static void Labels(wxWindow* w, std::vector<std::string>& out) {
    if (auto* t = dynamic_cast<wxStaticText*>(w)) out.push_back(t->GetLabel().ToStdString());
    for (wxWindow* child : w->GetChildren()) Labels(child, out);
  }
};

// The station the close withdraws the registrations on, noting the screen as each withdrawal leaves
// (with no adapter answering, the close waits there for seconds).
class NotingStation : public vyratest::ScriptedVyraActions {
 public:
  struct Seen {
    AtRequest screen;
    bool frameEnabled = true;
  };
  std::vector<Seen> seen;
  wxWindow* frame = nullptr;

  int UnregisterChannelMeasure(chmon::Band band, const uint8_t (&peer)[6], chmon::ChannelMeasureType kind) override {
    seen.push_back({SlowFlashBridge::Note(nullptr, seen.empty()), frame && frame->IsEnabled()});
    return ScriptedVyraActions::UnregisterChannelMeasure(band, peer, kind);
  }
};

void KeepPng(wxWindow* window, const wxImage& image, const std::string& name) {
  testsupport::KeepPicture(window, image, std::string(CORVANTA_ARTEFACT_DIR) + "/" + name);
}

class FrameBusyWait : public frametest::FrameCommandsWith<SlowFlashBridge> {
 protected:
  void SetUp() override {
    FrameCommandsWith<SlowFlashBridge>::SetUp();
    frametest::EraseRuleBlocks(bridge_.flash, PARAM_CHANNEL_K7, 12538);
    bridge_.chipKnown = true;
    bridge_.chip.chip_line = engine_app::CHIP_LINE_K7;
    bridge_.chip.chip_type = 8;
    bridge_.chipLineKnown = true;
    bridge_.chipLine = engine_app::CHIP_LINE_K7;
    bridge_.frameTimer = &frame_->GetTimer();
    BusyWait::SetShownObserverForTesting(
        [](wxWindow* w) { KeepPng(w, SlowFlashBridge::Picture(w), testsupport::CasePicture("busy_wait_shown") + ".png"); });
  }
  void TearDown() override {
    BusyWait::SetShownObserverForTesting(nullptr);
    FrameCommandsWith<SlowFlashBridge>::TearDown();
  }
  // The frame's timer runs fast, as it would tick through a long wait if it were not stopped.
  void TimerRunsFast() {
    frame_->GetTimer().Start(5);
    bridge_.ticks = 0;
    bridge_.seen.clear();
  }
  // Every request found the busy window shown and drawn and the timer stopped; the first one's picture
  // is not blank.
  void ExpectPaintedAndQuiet(const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(bridge_.seen.empty());
    EXPECT_GE(bridge_.seen.front().colours, 2u) << "blank busy window at the first request";
    for (size_t i = 0; i < bridge_.seen.size(); ++i) {
      EXPECT_TRUE(bridge_.seen[i].busyShown) << "request " << i;
      EXPECT_TRUE(bridge_.seen[i].busyPainted) << "request " << i;
      EXPECT_FALSE(bridge_.seen[i].timerRunning) << "request " << i;
    }
    EXPECT_EQ(bridge_.ticks, 0) << "a tick ran during the device wait";
    EXPECT_EQ(BusyWait::WindowForTesting(), nullptr) << "the busy window outlived the command";
    EXPECT_TRUE(frame_->GetTimer().IsRunning()) << "the timer did not run again";
  }
};

TEST_F(FrameBusyWait, LoadAndSaveShowAPaintedCountedBusyWindowAndNoTickRuns) {
  upgradetest::ScriptedDialogs dialogs(wxID_OK);
  TimerRunsFast();
  ASSERT_TRUE(frame_->LoadFromAdaptor());
  ExpectPaintedAndQuiet("load");
  // The count follows the reads: the last read saw all but itself done.
  const size_t reads = bridge_.seen.size();
  EXPECT_EQ(bridge_.seen.back().count, std::to_string(reads - 1) + " of " + std::to_string(reads));

  // One change saved: the busy window stays through the pause before the restart.
  std::vector<t_param> names;
  frame_->GetContainer().GetParamNames(names);
  bool changed = false;
  for (t_param p : names) {
    if (p == flow_control_config || frame_->GetContainer().GetCustomParam(p)->GetParamNumOfItems() != 1) continue;
    uint32_t before = 0;
    if (frame_->GetContainer().GetParamValue(p, before) && frame_->GetContainer().SetParamValue(p, before ^ 1)) {
      changed = true;
      break;
    }
  }
  ASSERT_TRUE(changed);
  frame_->SetSaveRestartDelayForTesting(100);
  bool busyAtRestart = false;
  frame_->SetRestarterForTesting([&] {
    busyAtRestart = BusyWait::WindowForTesting() != nullptr && BusyWait::PaintedForTesting();
    ++restarts_;
    return true;
  });
  TimerRunsFast();
  ASSERT_TRUE(frame_->SaveToAdaptor());
  ExpectPaintedAndQuiet("save");
  ASSERT_EQ(bridge_.seen.size(), 1u);
  EXPECT_EQ(bridge_.seen[0].count, "0 of 1");
  EXPECT_TRUE(busyAtRestart);
  EXPECT_EQ(restarts_, 1);
  frame_->GetTimer().Stop();
}

// A close of the frame as shown, and as hidden (a close that ends the program another way): with a
// registration of the station's own, the close withdraws it on the adapter, which may keep the close
// waiting.
struct CloseCase {
  const char* name;
  bool shown;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class FrameCloseBusy : public FrameBusyWait, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(FrameCloseBusy, TheClosingTextIsDrawnBeforeTheFirstWithdrawalLeaves) {
  const CloseCase& c = GetParam();
  NotingStation station;
  station.frame = frame_;
  vyratest::TestViewerTable viewers{{}, {chmon::FLR_STATS_MEASURE}};
  MeasHandlerVyra::tS_MeasVyraRegistered reg = vyratest::StationRegistration(chmon::FLR_STATS_MEASURE, MacText(2));
  MeasHandlerVyra::GetInstance()->Register(reg);
  ASSERT_EQ(MeasHandlerVyra::GetInstance()->Count(), 1u);
  if (!c.shown) frame_->Hide();

  frame_->Dealloc();
  ASSERT_FALSE(station.seen.empty()) << "the close withdrew no registration";
  const NotingStation::Seen& first = station.seen.front();
  if (c.shown) {
    EXPECT_TRUE(first.screen.busyShown) << "no busy window at the first withdrawal";
    EXPECT_TRUE(first.screen.busyPainted) << "the busy window was not drawn before the first withdrawal";
    EXPECT_NE(std::find(first.screen.labels.begin(), first.screen.labels.end(), "Closing network connections..."),
              first.screen.labels.end())
        << "the busy window does not say the connections close";
    EXPECT_GE(first.screen.colours, 2u) << "blank busy window at the first withdrawal";
    EXPECT_FALSE(first.frameEnabled) << "the frame could take input while the close waited";
  } else {
    EXPECT_FALSE(first.screen.busyShown) << "a busy window over a hidden frame";
  }
  EXPECT_EQ(BusyWait::WindowForTesting(), nullptr) << "the busy window outlived the close";
  EXPECT_TRUE(frame_->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(ShownOrHidden, FrameCloseBusy,
                         ::testing::Values(CloseCase{"Shown", true}, CloseCase{"Hidden", false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
