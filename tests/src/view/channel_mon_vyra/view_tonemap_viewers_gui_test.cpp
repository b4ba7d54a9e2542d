// The precoding, bit-loading and amplitude-map viewers under a display, fed as the registration manager
// and the playback feed them (SetMeas on the GUI thread) and driven through their menu commands and
// size events: the curves each plot holds with their pens, the info texts, plot titles, the interval and
// last-or-all items, item 39 changing nothing, a resize naming only what it should, and the type-to-
// viewer table. Each window, painted with its records, is kept as a screenshot among the artefacts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "gui_wait.h"
#include "painted_window.h"
#include "viewer_commands.h"
#include "viewer_file_dialogs.h"
#include "support/small_disk.h"
#include "support/test_paths.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "VyraViewerTable.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrameAMAP.h"
#include "wxPlotCtrlFrameBL.h"
#include "wxPlotCtrlFramePRCD.h"

namespace {

using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::Menu;

const char kRemote[] = "00:0b:3c:00:00:0a";
const char kTarget[] = "00:0b:3c:00:00:01";

Reg Registration(chmon::ChannelMeasureType type, uint8_t mask = 0xFF, bool addPath2 = false) {
  Reg r;
  r.type = type;
  r.remoteMac = kRemote;
  r.targetMac = kTarget;
  r.intervalMask = mask;
  r.addPath2 = addPath2 ? 1 : 0;
  r.reportPeriod = 500;
  return r;
}

// A record of n carriers from 1.8 MHz, y from f(i).
template <class F>
chmon::tS_MeasData Record(chmon::ChannelMeasureType type, size_t n, F f, uint8_t interval = 0, uint8_t path = 0) {
  chmon::tS_MeasData m;
  m.type = type;
  m.MC = kRemote;
  m.auth_node = kTarget;
  m.family = chmon::kFamilyVyra;
  m.interval = interval;
  m.path = path;
  for (size_t i = 0; i < n; ++i) m.values.push_back({chmon::CarrierIndexToMHz(static_cast<double>(i)), f(i)});
  return m;
}

chmon::tS_MeasData Angle(chmon::ChannelMeasureType type, int angle, double base, uint8_t path = 12,
                         uint8_t interval = 0) {
  chmon::tS_MeasData m = Record(
      type, 1155, [&](size_t i) { return angle == 0 || angle == 2 ? base + 20 * ((i / 100) % 2) : base - i % 281; },
      interval, path);
  m.angle = static_cast<chmon::tE_MeasPrecodingAngle>(angle);
  return m;
}

void Resize(wxFrame* frame) {
  wxSizeEvent event(frame->GetSize(), frame->GetId());
  event.SetEventObject(frame);
  frame->ProcessWindowEvent(event);
}

// The pens of a plot's curves in the order added, as "r,g,b" texts.
std::vector<std::string> Pens(const wxPlotCtrl* plot) {
  std::vector<std::string> out;
  for (int i = 0; i < plot->GetCurveCount(); ++i) {
    const wxColour c = plot->GetCurve(i)->GetPen(wxPLOTPEN_NORMAL).GetColour();
    out.push_back(std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue()));
  }
  return out;
}

std::string Text(wxTextCtrl* text) { return text->GetValue().ToStdString(); }
std::string Title(const wxPlotCtrl* plot) { return plot->GetPlotTitle().ToStdString(); }

const std::string kWhite = "255,255,255";

// Pixels of a colour in a plot's area, from a copy of the window itself (never the whole display),
// repainted until there are more than `expected` (the count the test checks); the copy of the frame is
// kept as a screenshot once the frame is drawn too.
int PaintedPixels(wxFrame* frame, wxPlotCtrl* plot, const wxColour& colour, const std::string& shotName,
                  int expected) {
  frame->Show();
  wxBitmap shot;
  int count = 0;
  vyratest::CopyUntilPainted(plot, shot, [&](const wxImage& img) {
    count = vyratest::CountColour(img, plot->GetPlotAreaRect(), colour);
    return count > expected ? count : 0;
  });
  // The whole frame for the artefacts, once it is drawn (not blank).
  const wxImage whole = testsupport::WaitForPainted(frame, shotName + ".png");
  testsupport::SavePicture(shot.ConvertToImage(), std::string(CORVANTA_ARTEFACT_DIR) + "/" + shotName + "_plot.png");
  testsupport::SavePicture(whole, std::string(CORVANTA_ARTEFACT_DIR) + "/" + shotName + ".png");
  return count;
}

class TonemapViewersGui : public ::testing::Test {
 protected:
  void TearDown() override {
    for (wxFrame* f : frames) f->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(testsupport::WxAssertCount(), asserts);
  }
  template <class Viewer>
  Viewer* Make(const Reg& r, bool offline = false) {
    // The View Measure dialog names "Viewer" as the target of an offline viewer.
    auto* v = new Viewer(r, offline ? "Viewer" : kTarget, offline);
    frames.push_back(v);
    return v;
  }
  std::vector<wxFrame*> frames;
  int asserts = testsupport::WxAssertCount();
};

TEST_F(TonemapViewersGui, PrecodingViewerDrawsAnglesAndTheFilteredCurveOfTheNextRecord) {
  auto* v = Make<wxPlotCtrlFramePRCD>(Registration(chmon::PRCD_MEASURE));
  EXPECT_EQ(v->GetTitle(), "PRCD Rx");
  EXPECT_EQ(v->GetSize(), wxSize(960, 740));
  EXPECT_EQ(Title(v->GetPlot(0)), std::string("THETA Angles - ") + kRemote + " to " + kTarget);
  EXPECT_EQ(Title(v->GetPlot(1)), std::string("PHI Angles - ") + kRemote + " to " + kTarget);
  EXPECT_EQ(v->GetPlot(1)->GetYAxisLabel(), "Degrees");
  EXPECT_EQ(v->GetPlot(0)->GetXAxisLabel(), "MHz");

  v->SetMeas(Angle(chmon::PRCD_MEASURE, chmon::THETA, 30, 12));
  v->SetMeas(Angle(chmon::PRCD_MEASURE, chmon::PHI, 100, 4));
  EXPECT_EQ(Pens(v->GetPlot(0)), (std::vector<std::string>{kWhite, kWhite, "60,179,113"}));
  EXPECT_EQ(Pens(v->GetPlot(1)), (std::vector<std::string>{kWhite, kWhite, "60,179,113"}));
  const std::string info = Text(v->GetInfoText());
  EXPECT_EQ(info.substr(0, info.rfind(" at ")),
            "Interval mask: (i0..i7)=(1 1 1 1 1 1 1 1)\nPrecoding angles for SISO path 2 Tx\nLast rx on interval 0");
  EXPECT_FALSE(v->GetPlot(0)->GetFitPlotOnNewCurve());

  // A filtered record: nothing on the screen changes.
  v->SetMeas(Angle(chmon::PRCD_FILT_MEASURE, chmon::THETA, 60));
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 3);
  EXPECT_EQ(Text(v->GetInfoText()), info);
  // The next record of its angle shows it in brown.
  v->SetMeas(Angle(chmon::PRCD_MEASURE, chmon::THETA, 20, 12));
  EXPECT_EQ(Pens(v->GetPlot(0)), (std::vector<std::string>{kWhite, kWhite, "60,179,113", "165,42,42"}));
  EXPECT_NE(Text(v->GetInfoText()).find("Eigen-beamforming"), std::string::npos);
  EXPECT_GT(PaintedPixels(v, v->GetPlot(0), wxColour(165, 42, 42), "prcd_viewer", 50), 50);

  // Item 39 changes nothing; item 40 hides the filtered curve from the next record on.
  const std::string before = Text(v->GetInfoText());
  Menu(v, ID_VIEWER_RESET_MIN_MAX);
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 4);
  EXPECT_EQ(Text(v->GetInfoText()), before);
  EXPECT_EQ(v->GetLogic().FilteredY(0).size(), 1155u);
  Menu(v, ID_VIEWER_SHOW_ONLY_LAST);
  v->SetMeas(Angle(chmon::PRCD_MEASURE, chmon::THETA, 21, 0));
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 3);
  Menu(v, ID_VIEWER_SHOW_ONLY_LAST);
  v->SetMeas(Angle(chmon::PRCD_MEASURE, chmon::THETA, 22, 0));
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 4);

  // "Reject Interval 2" (item 31): records of interval 2, filtered ones too, are ignored.
  Menu(v, ID_VIEWER_INTERVAL_0 + 2);
  v->SetMeas(Angle(chmon::PRCD_FILT_MEASURE, chmon::THETA, 5, 0, 2));
  v->SetMeas(Angle(chmon::PRCD_MEASURE, chmon::PHI, 90, 0, 2));
  EXPECT_EQ(v->GetLogic().LastMeas(1).path, 4);
  v->SetMeas(Angle(chmon::PRCD_MEASURE, chmon::THETA, 23, 0, 1));
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 4);
  EXPECT_EQ(v->GetLogic().FilteredY(0)[0], 60);
  EXPECT_NE(Text(v->GetInfoText()).find("(1 1 0 1 1 1 1 1)"), std::string::npos);
}

TEST_F(TonemapViewersGui, ToneMapPrecodingViewersByDirection) {
  struct Case {
    chmon::ChannelMeasureType type;
    const char* title;
    const char* upper;
    const char* pen;
  };
  for (const Case& c : {Case{chmon::PRECO_TM_RX_MEASURE, "Rx TM PRCD Offline Viewer", "Rx Tone Map PSI Angles", "34,139,34"},
                        Case{chmon::PRECO_TM_TX_MEASURE, "Tx TM PRCD Offline Viewer", "Tx Tone Map PSI Angles", "13,100,60"}}) {
    auto* v = Make<wxPlotCtrlFramePRCD>(Registration(c.type), true);
    EXPECT_EQ(v->GetTitle(), c.title);
    EXPECT_EQ(Title(v->GetPlot(0)), std::string(c.upper) + " - " + kRemote + " to Viewer");
    v->SetMeas(Angle(c.type, chmon::TM_THETA, 40));  // angle 2: upper plot
    v->SetMeas(Angle(c.type, chmon::TM_PSI, 100));   // angle 3: lower plot
    EXPECT_EQ(Pens(v->GetPlot(0)), (std::vector<std::string>{kWhite, kWhite, c.pen}));
    EXPECT_EQ(Pens(v->GetPlot(1)), (std::vector<std::string>{kWhite, kWhite, c.pen}));
    EXPECT_EQ(Text(v->GetInfoText()).find("Precoding angles"), std::string::npos);
    // A precoding viewer's own records are not a tone-map viewer's.
    v->SetMeas(Angle(chmon::PRCD_MEASURE, chmon::THETA, 10));
    EXPECT_EQ(v->GetLogic().LastMeas(0).angle, chmon::TM_THETA);
  }
}

TEST_F(TonemapViewersGui, BitLoadingViewerWithAlternatePaths) {
  auto* v = Make<wxPlotCtrlFrameBL>(Registration(chmon::BL_RX_MEASURE, 0xF7, true));
  EXPECT_EQ(v->GetTitle(), "Rx Bit Loading");
  EXPECT_EQ(v->GetSize(), wxSize(1320, 440));
  const std::string title1 = std::string("Rx Bit Loading Path1 - ") + kRemote + " to " + kTarget;
  EXPECT_EQ(Title(v->GetPlot(0)), title1);
  EXPECT_EQ(Title(v->GetPlot(1)), std::string("Rx Bit Loading Path2 - ") + kRemote + " to " + kTarget);
  EXPECT_EQ(v->GetPlot(0)->GetYAxisLabel(), "bpc");

  auto bl = [](uint8_t interval, uint8_t path, uint32_t bps) {
    chmon::tS_MeasData m = Record(chmon::BL_RX_MEASURE, 1155, [](size_t i) { return 2.0 * (1 + (i / 150) % 6); },
                                  interval, path);
    m.bps = bps;
    m.valid_tmi = 0x03;
    return m;
  };
  v->SetMeas(bl(0, 0, 2000));
  v->SetMeas(bl(1, 0, 1500));
  v->SetMeas(bl(0, 2, 900));  // any non-zero path is path 2
  EXPECT_EQ(Pens(v->GetPlot(0)), (std::vector<std::string>{kWhite, kWhite, "100,149,237"}));
  EXPECT_EQ(Pens(v->GetPlot(1)), (std::vector<std::string>{kWhite, kWhite, "100,149,237"}));
  std::string info = Text(v->GetInfoText(0));
  EXPECT_EQ(info.substr(0, info.rfind(" at ")),
            "i0:2000bps i1:1500bps i2:0bps i3:0bps i4:0bps i5:0bps i6:0bps i7:0bps\n"
            "Req Interval mask: (i0..i7)=(1 1 1 0 1 1 1 1)\n"
            "Valid TMI Interval mask: (i0..i7)=(1 1 0 0 0 0 0 0)\n"
            "Last Rx on int1");
  EXPECT_EQ(Text(v->GetInfoText(1)).substr(0, 9), "i0:900bps");

  // Interval 3 is ignored until "Accept Interval 3" is chosen; 8 or more never shows.
  v->SetMeas(bl(3, 0, 333));
  EXPECT_EQ(v->GetLogic().IntervalBps(0)[3], 0u);
  Menu(v, ID_VIEWER_INTERVAL_0 + 3);
  v->SetMeas(bl(3, 0, 333));
  EXPECT_EQ(v->GetLogic().IntervalBps(0)[3], 333u);
  v->SetMeas(bl(8, 0, 888));
  EXPECT_EQ(v->GetLogic().LastMeas(0).bps, 333u);
  EXPECT_GT(PaintedPixels(v, v->GetPlot(0), wxColour(100, 149, 237), "bit_loading_viewer", 50), 50);

  // A resize names plot 1 again and leaves plot 2 alone.
  v->GetPlot(0)->SetPlotTitle("changed 1");
  v->GetPlot(1)->SetPlotTitle("changed 2");
  Resize(v);
  EXPECT_EQ(Title(v->GetPlot(0)), title1);
  EXPECT_EQ(Title(v->GetPlot(1)), "changed 2");
}

TEST_F(TonemapViewersGui, BitLoadingViewerOfOnePath) {
  auto* v = Make<wxPlotCtrlFrameBL>(Registration(chmon::BL_TX_MEASURE, 0xFF, false));
  EXPECT_EQ(v->GetTitle(), "Tx Bit Loading");
  EXPECT_EQ(v->GetSize(), wxSize(600, 440));
  EXPECT_EQ(v->GetPlot(1), nullptr);
  chmon::tS_MeasData m = Record(chmon::BL_TX_MEASURE, 2690, [](size_t) { return 4.0; });
  v->SetMeas(m);
  m.path = 1;
  v->SetMeas(m);  // path 2 without alternate paths: ignored
  EXPECT_EQ(Pens(v->GetPlot(0)), (std::vector<std::string>{kWhite, kWhite, "0,0,255"}));
  EXPECT_EQ(v->maxXMHz, 72);
  EXPECT_EQ(v->GetLogic().LastMeas(1).type, 23);
}

TEST_F(TonemapViewersGui, AmplitudeMapViewerNamesTheTargetOnly) {
  auto* v = Make<wxPlotCtrlFrameAMAP>(Registration(chmon::AMAP_MEASURE));
  EXPECT_EQ(v->GetTitle(), "AMAP Vector and Disabled Carriers");
  EXPECT_EQ(v->GetSize(), wxSize(660, 460));
  const std::string title = std::string("AMAP vector -  to ") + kTarget;
  EXPECT_EQ(Title(v->GetPlot()), title);
  EXPECT_EQ(v->GetPlot()->GetYAxisLabel(), "dB");
  EXPECT_EQ(v->GetMenuBar()->GetMenuCount(), 1u);  // no "&PlotCtrl" menu

  chmon::tS_MeasData m = Record(chmon::AMAP_MEASURE, 1155, [](size_t i) { return -0.5 * ((i / 40) % 40); });
  m.MC = "02:B7:5E:00:00:00";  // the adapter's placeholder: taken all the same
  for (int c = 74; c <= 1228; ++c)
    m.disabledCarriers.push_back({chmon::CarrierToMHz(c), c == 100 || c == 500 || c == 1200 ? -50.0 : -60.0});
  m.nDisabledCarriers = 3;
  v->SetMeas(m);
  EXPECT_EQ(Pens(v->GetPlot()), (std::vector<std::string>{kWhite, kWhite, "70,70,170", "170,70,70"}));
  const std::string info = Text(v->GetInfoText());
  EXPECT_EQ(info.substr(0, info.find(" at ")), "Found 3 disabled carriers\nLast rx");
  EXPECT_EQ(v->maxXMHz, 30);
  EXPECT_GT(PaintedPixels(v, v->GetPlot(), wxColour(170, 70, 70), "amap_viewer", 50), 50);
  Resize(v);
  EXPECT_EQ(Title(v->GetPlot()), title);
  // Held: nothing changes.
  Menu(v, ID_VIEWER_HOLD);
  m.values.resize(2880, {50, -1});
  v->SetMeas(m);
  EXPECT_EQ(v->maxXMHz, 30);
}

TEST_F(TonemapViewersGui, TypeToViewerTableMakesTheseViewers) {
  struct Case {
    chmon::ChannelMeasureType type;
    const char* title;
  };
  const Case cases[] = {{chmon::PRCD_MEASURE, "PRCD Rx"},
                        {chmon::PRECO_TM_RX_MEASURE, "Rx TM PRCD"},
                        {chmon::PRECO_TM_TX_MEASURE, "Tx TM PRCD"},
                        {chmon::BL_RX_MEASURE, "Rx Bit Loading"},
                        {chmon::BL_TX_MEASURE, "Tx Bit Loading"},
                        {chmon::AMAP_MEASURE, "AMAP Vector and Disabled Carriers"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(HasVyraViewer(c.type)) << c.title;
    wxPlotCtrlFrameBase* v = MakeVyraViewer(Registration(c.type), kTarget, false);
    ASSERT_NE(v, nullptr);
    frames.push_back(v);
    EXPECT_EQ(v->GetTitle(), c.title);
    EXPECT_FALSE(v->IsShown());
    const bool prcd = dynamic_cast<wxPlotCtrlFramePRCD*>(v) != nullptr;
    const bool bl = dynamic_cast<wxPlotCtrlFrameBL*>(v) != nullptr;
    const bool amap = dynamic_cast<wxPlotCtrlFrameAMAP*>(v) != nullptr;
    EXPECT_EQ(prcd, c.type == chmon::PRCD_MEASURE || c.type == chmon::PRECO_TM_RX_MEASURE ||
                        c.type == chmon::PRECO_TM_TX_MEASURE);
    EXPECT_EQ(bl, c.type == chmon::BL_RX_MEASURE || c.type == chmon::BL_TX_MEASURE);
    EXPECT_EQ(amap, c.type == chmon::AMAP_MEASURE);
  }
  EXPECT_FALSE(HasVyraViewer(chmon::PRCD_FILT_MEASURE));  // the precoding viewer takes those
}

TEST_F(TonemapViewersGui, ClosingALiveViewerHidesItAndFitsTheViewAgain) {
  auto* v = Make<wxPlotCtrlFrameBL>(Registration(chmon::BL_RX_MEASURE));
  v->Show();
  ASSERT_TRUE(vyratest::RunUntil([&] { return v->IsShownOnScreen(); }));
  v->SetMeas(Record(chmon::BL_RX_MEASURE, 100, [](size_t) { return 2.0; }));
  EXPECT_FALSE(v->GetPlot(0)->GetFitPlotOnNewCurve());
  v->Close();
  ASSERT_TRUE(vyratest::RunUntil([&] { return !v->IsShown(); }));
  EXPECT_TRUE(v->GetPlot(0)->GetFitPlotOnNewCurve());
}

// "Save as" opens a dialog per stored record with points, in the viewer's order; a viewer that has
// shown nothing opens none.
TEST_F(TonemapViewersGui, SaveAsOpensADialogPerShownRecord) {
  auto captions = [](wxFrame* v) {
    vyratest::ViewerDialogs dialogs;  // no answers: every dialog cancelled
    Menu(v, ID_VIEWER_SAVE_AS);
    std::vector<std::string> out;
    for (const auto& shown : dialogs.shown) out.push_back(shown.message.ToStdString());
    return out;
  };
  using Captions = std::vector<std::string>;
  auto* amap = Make<wxPlotCtrlFrameAMAP>(Registration(chmon::AMAP_MEASURE));
  EXPECT_EQ(captions(amap), Captions{});
  chmon::tS_MeasData m = Record(chmon::AMAP_MEASURE, 50, [](size_t) { return -3.0; });
  amap->SetMeas(m);
  EXPECT_EQ(captions(amap), Captions{"Save AMAP measurement"});

  auto* tm = Make<wxPlotCtrlFramePRCD>(Registration(chmon::PRECO_TM_RX_MEASURE));
  EXPECT_EQ(captions(tm), Captions{});
  tm->SetMeas(Angle(chmon::PRECO_TM_RX_MEASURE, chmon::TM_PSI, 10));
  EXPECT_EQ(captions(tm), Captions{"Save Tone Map THETA Angle measurement"});
  tm->SetMeas(Angle(chmon::PRECO_TM_RX_MEASURE, chmon::TM_THETA, 10));
  EXPECT_EQ(captions(tm), (Captions{"Save Tone Map PSI Angle measurement", "Save Tone Map THETA Angle measurement"}));

  auto* one = Make<wxPlotCtrlFrameBL>(Registration(chmon::BL_RX_MEASURE));
  one->SetMeas(Record(chmon::BL_RX_MEASURE, 50, [](size_t) { return 2.0; }));
  EXPECT_EQ(captions(one), Captions{"Save Rx Bit Loading Path 1 measurement"});
  auto* two = Make<wxPlotCtrlFrameBL>(Registration(chmon::BL_TX_MEASURE, 0xFF, true));
  two->SetMeas(Record(chmon::BL_TX_MEASURE, 50, [](size_t) { return 2.0; }, 0, 1));
  two->SetMeas(Record(chmon::BL_TX_MEASURE, 50, [](size_t) { return 2.0; }, 0, 0));
  EXPECT_EQ(captions(two),
            (Captions{"Save Tx Bit Loading Path 1 measurement", "Save Tx Bit Loading Path 2 measurement"}));
}

// "Save as" onto a full disk and into a read-only folder: the older file byte for byte, no temporary
// file, and a box that tells the file was not written.
TEST_F(TonemapViewersGui, FailedSaveKeepsTheOlderFileAndTellsTheUser) {
  auto* amap = Make<wxPlotCtrlFrameAMAP>(Registration(chmon::AMAP_MEASURE));
  amap->SetMeas(Record(chmon::AMAP_MEASURE, 400, [](size_t) { return -3.0; }));
  for (bool (testsupport::SmallDisk::*spoil)() : {&testsupport::SmallDisk::Fill, &testsupport::SmallDisk::MakeReadOnly})
    for (int filter : {0, 1}) {
      SCOPED_TRACE(std::string(spoil == &testsupport::SmallDisk::Fill ? "full disk" : "read-only") +
                   (filter ? ", mea" : ", csv"));
      testsupport::SmallDisk disk;
      if (!disk.ok()) GTEST_SKIP() << disk.why();
      const std::string path = disk.file("old.csv");
      const std::string older(4053, 'o');
      std::ofstream(path, std::ios::binary) << older;
      ASSERT_TRUE((disk.*spoil)());
      vyratest::ViewerDialogs dialogs;
      dialogs.answers.push_back({wxString::FromUTF8(path.c_str()), filter});
      Menu(amap, ID_VIEWER_SAVE_AS);
      EXPECT_EQ(testsupport::ReadFile(path), older);
      EXPECT_EQ(disk.Files(), "old.csv");
      const auto boxes = dialogs.Of(vyratest::ViewerDialogs::Shown::kBox);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_TRUE(boxes[0].message.StartsWith("Could not write file")) << boxes[0].message;
      EXPECT_TRUE(boxes[0].style & wxICON_EXCLAMATION);
    }
}

// The amplitude map names no remote adapter: a record is shown whatever its MC, and only the hold
// keeps one out.
TEST_F(TonemapViewersGui, AmplitudeMapRecordsAreShownWhateverTheirMc) {
  struct Case {
    const char* mc;
    bool hold;
    bool shown;
  };
  const Case cases[] = {{"02:B7:5E:00:00:00", false, true}, {kRemote, false, true}, {"00:0B:3C:00:00:0A", false, true},
                        {"", false, true},                  {"not a mac", false, true}, {"02:B7:5E:00:00:00", true, false}};
  for (const Case& c : cases) {
    auto* v = Make<wxPlotCtrlFrameAMAP>(Registration(chmon::AMAP_MEASURE));
    if (c.hold) Menu(v, ID_VIEWER_HOLD);
    chmon::tS_MeasData m = Record(chmon::AMAP_MEASURE, 20, [](size_t) { return -1.0; });
    m.MC = c.mc;
    m.disabledCarriers = m.values;
    v->SetMeas(m);
    EXPECT_EQ(v->GetPlot()->GetCurveCount(), c.shown ? 4 : 0) << "MC '" << c.mc << "'";
    EXPECT_EQ(v->GetLogic().LastMeas().MC, c.shown ? c.mc : "") << "MC '" << c.mc << "'";
  }
}

}  // namespace
