// The preset dialog and the amplitude-map plot on a display. The dialog opens from fixture K7 images
// of a revision with the linearity table (12538) and one without (10101), recognises the stored
// table, follows the user's clicks in its linked radio boxes and returns the selection after "OK",
// "Cancel" and the close box alike. The plot shows a 3454-point map with title, axis labels, key and
// grid, zoomed in through the kit's view and focused, with no focus indicator and no scroll bars, and
// a drag in its plot area leaves the view as it was (the kit's own plot still zooms). Screenshots of
// the painted windows are kept among the test artefacts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/odcombo.h>
#include <wx/image.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "AMAPHelpers.h"
#include "AMAPK7Model.h"
#include "AMAPK7Wnd.h"
#include "AMAPTabK3.h"
#include "AMAPWnd.h"
#include "CarrierDropDown.h"
#include "SelectDefaultAMAPK7Wnd.h"
#include "support/wx_test_support.h"
#include "utils.h"
#include "wxPlotCtrlCustom.h"
#include "../../custom/custom_container_support.h"
#include "../fixture_image_support.h"
#include "../window_test_support.h"

namespace {

using namespace amap_defaults;
using windowtest::Colours;
using windowtest::Find;
using windowtest::Painted;
using windowtest::Press;
using windowtest::RunModal;
using windowtest::RunUntil;
using windowtest::Shot;

std::string Artefact(const std::string& name) { return std::string(CORVANTA_ARTEFACT_DIR) + "/" + name; }

// A click on a radio box item, as the toolkit reports it.
void Pick(wxWindow* window, long id, int item) {
  wxRadioBox* box = Find<wxRadioBox>(window, id);
  ASSERT_NE(box, nullptr);
  box->SetSelection(item);
  wxCommandEvent click(wxEVT_RADIOBOX, static_cast<int>(id));
  click.SetInt(item);
  click.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(click);
}

// Complete fixture linearity tables, distinct per table.
std::vector<uint8_t> Fixture(tE_LinearityTable t) {
  std::vector<uint8_t> b(288);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0x64 + 4 * t + i % 16);
  return b;
}

class FixtureTables {
 public:
  FixtureTables() {
    SetLinearityTableSource([](tE_LinearityTable t, std::vector<uint8_t>& bytes) {
      bytes = Fixture(t);
      return true;
    });
  }
  ~FixtureTables() { SetLinearityTableSource(nullptr); }
};

// A fixture K7 image of a revision with the amplitude-map helper's parameters, and what the
// amplitude-map window hands the dialog from it.
struct K7Image {
  testsupport::ScratchDir dir;
  CustomParamContainer container;
  AMAPHelperK7 helper;
  explicit K7Image(uint32_t revision) {
    windowtest::LoadFixtureImage(dir, "k7.bin", container, helper, FLASH_TYPE_K7_PARAMCONFIG, revision);
  }
  bool TableSupported() const { return container.IsParamSupportedInTheFlash(pbo_rx_linearity_table); }
  std::vector<uint8_t> Table() const {
    std::vector<uint8_t> t;
    container.GetParamValue(pbo_rx_linearity_table, t);
    return t;
  }
  bool GainSupported() const { return container.IsParamSupportedInTheFlash(global_att); }
  uint8_t Gain() const {
    uint8_t g = 0;
    container.GetParamValue(global_att, g);
    return g;
  }
};

class SpectrumPresetDialog : public testing::Test {
 protected:
  FixtureTables tables;
};

TEST_F(SpectrumPresetDialog, RevisionWithLinearityTableRecognisesItAndFollowsTheUser) {
  K7Image image(12538);
  ASSERT_TRUE(image.TableSupported());
  ASSERT_TRUE(image.GainSupported());
  ASSERT_TRUE(image.container.SetParamValue(pbo_rx_linearity_table, Fixture(LIN_SISO_CISPR_LE87612)));
  image.container.SetParamValue(global_att, 2u);
  engine_app::tS_ChipInfo chip;
  chip.chip_type = 12;  // K7D/K7E/K7F

  SelectDefaultAMAPK7Wnd dialog(true, chip, image.TableSupported(), image.Table(), image.GainSupported(), image.Gain(),
                                AMAPHelperK7::PRESET_FW_3_1_6, nullptr);
  EXPECT_EQ(dialog.GetTitle(), wxString("Select Preset Amplitude Map"));
  wxRadioBox* driver = Find<wxRadioBox>(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_LINEDRIVER);
  wxRadioBox* amap = Find<wxRadioBox>(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP);
  wxRadioBox* chipType = Find<wxRadioBox>(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_CHIPTYPE);
  wxRadioBox* trafo = Find<wxRadioBox>(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_TRAFO);
  ASSERT_TRUE(driver && amap && chipType && trafo);
  EXPECT_EQ(amap->GetString(4), wxString("MIMO CISPRXXX"));
  EXPECT_EQ(trafo->GetString(0), wxString("1.5:1:1.5"));

  RunModal(dialog, [&] {
    EXPECT_TRUE(RunUntil([&] { return dialog.IsShownOnScreen(); }));
    // SISO CISPR with the second line driver, K7D/K7E/K7F, gain 2: the 1:1 transformer.
    EXPECT_EQ(amap->GetSelection(), 3);
    EXPECT_EQ(driver->GetSelection(), 1);
    EXPECT_TRUE(driver->IsEnabled());
    EXPECT_EQ(chipType->GetSelection(), 1);
    EXPECT_EQ(trafo->GetSelection(), 1);
    for (unsigned item = 0; item < amap->GetCount(); ++item) EXPECT_TRUE(amap->IsItemEnabled(item)) << item;
    EXPECT_TRUE(driver->IsItemEnabled(0));
    EXPECT_TRUE(trafo->IsItemEnabled(1));
    EXPECT_FALSE(Find<wxStaticText>(&dialog, SelectDefaultAMAPK7Wnd::ID_STATICTEXT_CHIPNOTE)->IsShown());
    EXPECT_FALSE(Find<wxStaticText>(&dialog, SelectDefaultAMAPK7Wnd::ID_STATICTEXT_TRAFONOTE)->IsShown());
    Shot(&dialog, "spectrum_preset_dialog_rev12538.jpg");

    // The user picks "8740x": "1:1" goes off and "1.5:1:1.5" is selected.
    Pick(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_LINEDRIVER, 0);
    EXPECT_EQ(trafo->GetSelection(), 0);
    EXPECT_FALSE(trafo->IsItemEnabled(1));
    // Then "SISO EN50561-3": "8740x" goes off and the second driver is selected, "1:1" back on.
    Pick(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP, 5);
    EXPECT_FALSE(driver->IsItemEnabled(0));
    EXPECT_EQ(driver->GetSelection(), 1);
    EXPECT_TRUE(trafo->IsItemEnabled(1));
    Pick(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_TRAFO, 1);
    Pick(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_CHIPTYPE, 0);
    Press(&dialog, SelectDefaultAMAPK7Wnd::ID_BUTTON_OK);
  });
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetSelectedPresetAMAP(), AMAPHelperK7::PRESET_SISO_EN50561_3);
  EXPECT_EQ(dialog.GetSelectedLineDriver(), AMAPHelperK7::LINE_DRIVER_LE8761X);
  EXPECT_EQ(dialog.GetSelectedChipLine(), engine_app::CHIP_LINE_K7);
  EXPECT_EQ(dialog.GetSelectedTrafo(), AMAPHelperK7::TRAFO_1);
}

TEST_F(SpectrumPresetDialog, RevisionWithoutLinearityTableOffersNoLineDriver) {
  K7Image image(10101);
  ASSERT_FALSE(image.TableSupported());
  // Without chip information and with a gain the table does not know: both notes show.
  image.container.SetParamValue(global_att, 3u);
  SelectDefaultAMAPK7Wnd dialog(false, engine_app::tS_ChipInfo(), image.TableSupported(), image.Table(),
                                image.GainSupported(), image.Gain(), AMAPHelperK7::PRESET_MIMO_CISPR, nullptr);
  wxRadioBox* driver = Find<wxRadioBox>(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_LINEDRIVER);
  wxRadioBox* amap = Find<wxRadioBox>(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP);
  RunModal(dialog, [&] {
    EXPECT_TRUE(RunUntil([&] { return dialog.IsShownOnScreen(); }));
    EXPECT_FALSE(driver->IsEnabled());
    EXPECT_EQ(amap->GetSelection(), 0);
    EXPECT_EQ(driver->GetSelection(), 0);
    EXPECT_TRUE(Find<wxStaticText>(&dialog, SelectDefaultAMAPK7Wnd::ID_STATICTEXT_CHIPNOTE)->IsShown());
    EXPECT_TRUE(Find<wxStaticText>(&dialog, SelectDefaultAMAPK7Wnd::ID_STATICTEXT_TRAFONOTE)->IsShown());
    Shot(&dialog, "spectrum_preset_dialog_rev10101.jpg");
    Pick(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP, 2);
    dialog.Close();
  });
  EXPECT_EQ(dialog.GetSelectedPresetAMAP(), AMAPHelperK7::PRESET_MIMO_EN50561_1);
  EXPECT_EQ(dialog.GetSelectedLineDriver(), AMAPHelperK7::LINE_DRIVER_NONE);
  EXPECT_EQ(dialog.GetSelectedChipLine(), engine_app::CHIP_LINE_K7);
  EXPECT_EQ(dialog.GetSelectedTrafo(), AMAPHelperK7::TRAFO_0);
}

TEST_F(SpectrumPresetDialog, OkCancelAndCloseBoxAllReturnTheSelectionAndOnlyOkConfirmsIt) {
  K7Image image(12538);
  const std::vector<uint8_t> stored = Fixture(LIN_MIMO_EN50561_LE8740X);
  struct Ending {
    const char* what;
    std::function<void(SelectDefaultAMAPK7Wnd&)> end;
    int code;  // what ShowModal gives: the window applies the selection on wxID_OK alone
  } endings[] = {
      {"OK", [](SelectDefaultAMAPK7Wnd& d) { Press(&d, SelectDefaultAMAPK7Wnd::ID_BUTTON_OK); }, wxID_OK},
      {"Cancel", [](SelectDefaultAMAPK7Wnd& d) { Press(&d, SelectDefaultAMAPK7Wnd::ID_BUTTON_CANCEL); }, wxID_CANCEL},
      {"close box", [](SelectDefaultAMAPK7Wnd& d) { d.Close(); }, wxID_CANCEL},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.what);
    SelectDefaultAMAPK7Wnd dialog(true, engine_app::tS_ChipInfo(), true, stored, true, 0, AMAPHelperK7::PRESET_FW_3_1_6,
                                  nullptr);
    // Recognised as MIMO EN50561-1 with "8740x"; the user then picks MIMO CISPR.
    EXPECT_EQ(dialog.GetSelectedPresetAMAP(), AMAPHelperK7::PRESET_MIMO_EN50561_1);
    EXPECT_EQ(dialog.GetSelectedLineDriver(), AMAPHelperK7::LINE_DRIVER_LE8740X);
    dialog.SetReturnCode(wxID_OK);
    const int code = RunModal(dialog, [&] {
      Pick(&dialog, SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP, 4);
      e.end(dialog);
    });
    EXPECT_EQ(code, e.code);
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_EQ(dialog.GetSelectedPresetAMAP(), AMAPHelperK7::PRESET_MIMO_CISPR);
    EXPECT_EQ(dialog.GetSelectedLineDriver(), AMAPHelperK7::LINE_DRIVER_LE8761X);
    EXPECT_EQ(dialog.GetSelectedTrafo(), AMAPHelperK7::TRAFO_0);
  }
}

// A plot of the kit whose hook draws a magenta mark (a colour the plot never uses), to show that the
// hook is drawn at every paint.
class MarkingPlot : public wxPlotCtrl {
 public:
  explicit MarkingPlot(wxWindow* parent) : wxPlotCtrl(parent) {}
  int drawn = 0;

 protected:
  void DrawActiveBitmap(wxDC* dc) override {
    ++drawn;
    dc->SetPen(wxPen(wxColour(255, 0, 255)));
    dc->SetBrush(wxBrush(wxColour(255, 0, 255)));
    dc->DrawRectangle(0, 0, 12, 12);
  }
};

int MarkPixels(const wxImage& image) {
  int n = 0;
  const unsigned char* p = image.GetData();
  for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3) n += p[0] == 255 && p[1] == 0 && p[2] == 255;
  return n;
}

class SpectrumPlot : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "plot", wxDefaultPosition, wxSize(900, 560));
    // The map of the FW 3.1.6 preset: notches of 27 dB, 22.5 dB and 9.5 dB levels.
    AMAPK7Model model;
    model.DecodeAMAP(fw_3_1_6_amap().data(), fw_3_1_6_amap().size());
    for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) {
      x_.push_back(AMAPK7Model::getFreq(static_cast<uint16_t>(AMAPK7Model::FIRST_CARRIER + i)));
      y_.push_back(-model.GetCarrierAtt(i));
    }
  }
  void TearDown() override {
    // Gone before the map's arrays are: a frame left for the next idle time would paint the curve over
    // them in a later test.
    frame_->Destroy();
    wxTheApp->ProcessIdle();
  }
  // One curve over the map's arrays, as the amplitude-map editors draw it.
  void AddMap(wxPlotCtrl* plot) {
    plot->DeleteCurve(-1);
    wxPlotData data;
    ASSERT_TRUE(data.Create(x_.data(), y_.data(), static_cast<int>(x_.size()), true));
    ASSERT_TRUE(data.Ok());
    ASSERT_TRUE(plot->AddCurve(data, true, false));
  }
  void Drag(wxPlotCtrl* plot) {
    const wxRect area = plot->GetPlotAreaRect();
    auto send = [&](wxEventType type, wxPoint p) {
      wxMouseEvent e(type);
      e.SetPosition(p);
      e.SetEventObject(plot);
      plot->GetEventHandler()->ProcessEvent(e);
    };
    const wxPoint from(area.x + area.width / 4, area.y + area.height / 4);
    const wxPoint to(area.x + area.width / 2, area.y + area.height / 2);
    send(wxEVT_LEFT_DOWN, from);
    send(wxEVT_MOTION, to);
    send(wxEVT_LEFT_UP, to);
  }
  wxFrame* frame_ = nullptr;
  std::vector<double> x_, y_;
};

TEST_F(SpectrumPlot, ZoomedAndFocusedShowsNoIndicatorAndNoScrollBars) {
  // The editors' plot, made as they make it.
  wxPlotCtrlCustom* plot = wxPlotCtrlCustom::NewPsdPlot(frame_);
  EXPECT_EQ(plot->GetName(), wxString("wxPlotCtrl"));
  EXPECT_TRUE(plot->GetShowXAxis());
  EXPECT_TRUE(plot->GetShowYAxis());
  EXPECT_EQ(plot->GetSize(), frame_->GetClientSize());
  AddMap(plot);
  frame_->Show();
  ASSERT_TRUE(RunUntil([&] { return plot->IsShownOnScreen(); }));

  EXPECT_EQ(plot->GetCurveCount(), 1);
  EXPECT_EQ(plot->GetActiveIndex(), 0);
  EXPECT_EQ(plot->GetCurve(0)->GetCount(), 3454);
  EXPECT_EQ(plot->KeyEntries().size(), 1u);
  const plotkit::PlotRange fitted = plot->GetViewRect();
  EXPECT_LE(fitted.xMin, x_.front());
  EXPECT_GE(fitted.xMax, x_.back());
  EXPECT_LE(fitted.yMin, -27.0);

  // Zoomed in through the kit's view, then focused.
  plotkit::PlotRange zoom;
  zoom.xMin = 1.0;
  zoom.xMax = 30.0;
  zoom.yMin = -30.0;
  zoom.yMax = 0.0;
  ASSERT_TRUE(plot->SetViewRect(zoom));
  plot->SetFocus();
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == plot; }));
  EXPECT_EQ(plot->GetViewRect(), zoom);

  // The painted window is the kit's drawing and nothing more: no indicator, no scroll bar.
  const wxImage drawn = plot->RenderToBitmap().ConvertToImage();
  const wxImage painted = Painted(plot, [&](const wxImage& shown) {
    return shown.GetSize() == drawn.GetSize() &&
           std::equal(shown.GetData(), shown.GetData() + shown.GetWidth() * shown.GetHeight() * 3, drawn.GetData());
  });
  ASSERT_EQ(painted.GetSize(), drawn.GetSize());
  int differing = 0;
  for (int i = 0; i < painted.GetWidth() * painted.GetHeight() * 3; ++i) differing += painted.GetData()[i] != drawn.GetData()[i];
  EXPECT_EQ(differing, 0);
  // Grid lines in the plot area, the curve in the selected curve's pen.
  const wxRect area = plot->GetPlotAreaRect();
  auto count = [&](const wxColour& c) {
    int n = 0;
    for (int y = area.y; y < area.GetBottom(); ++y)
      for (int x = area.x; x < area.GetRight(); ++x)
        n += painted.GetRed(x, y) == c.Red() && painted.GetGreen(x, y) == c.Green() && painted.GetBlue(x, y) == c.Blue();
    return n;
  };
  EXPECT_GT(count(wxColour(225, 225, 225)), area.height);
  EXPECT_GT(count(wxPlotCurve::DefaultPen(wxPLOTPEN_ACTIVE).GetColour()), area.width / 2);
  EXPECT_FALSE(plot->HasScrollbar(wxHORIZONTAL));
  EXPECT_FALSE(plot->HasScrollbar(wxVERTICAL));
  EXPECT_TRUE(plot->GetChildren().empty());
  ASSERT_TRUE(testsupport::SavePicture(painted, Artefact("spectrum_amap_plot_zoomed_focused.png")));
  Shot(plot, "spectrum_amap_plot_zoomed_focused.jpg");

  // A drag in the plot area leaves the view as it was.
  Drag(plot);
  EXPECT_EQ(plot->GetViewRect(), zoom);
  EXPECT_EQ(plot->GetAreaMouseFunction(), wxPLOTCTRL_MOUSE_NOTHING);
}

TEST_F(SpectrumPlot, TheHookDrawsAtEveryPaintAndTheKitsPlotStillZooms) {
  // The kit's own plot with a hook that marks: the mark shows where the amplitude-map plot has none.
  MarkingPlot* marking = new MarkingPlot(frame_);
  marking->SetSize(frame_->GetClientSize());
  frame_->Show();
  ASSERT_TRUE(RunUntil([&] { return marking->IsShownOnScreen(); }));
  wxPlotData data;
  ASSERT_TRUE(data.Create(x_.data(), y_.data(), static_cast<int>(x_.size()), true));
  marking->AddCurve(data, true, false);
  EXPECT_GT(MarkPixels(Painted(marking, [](const wxImage& shown) { return MarkPixels(shown) > 100; })), 100);
  EXPECT_GT(marking->drawn, 0);
  EXPECT_EQ(MarkPixels(marking->RenderToBitmap().ConvertToImage()), 0);  // not part of the drawing

  // A drag zooms unless the mouse function is switched off.
  struct Case {
    wxPlotCtrlMouse_Type function;
    bool zooms;
  } cases[] = {{wxPLOTCTRL_MOUSE_ZOOM, true}, {wxPLOTCTRL_MOUSE_NOTHING, false}};
  EXPECT_EQ(marking->GetAreaMouseFunction(), wxPLOTCTRL_MOUSE_ZOOM);  // the viewers' default
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    marking->ZoomToFit();
    marking->SetAreaMouseFunction(c.function);
    marking->RenderToBitmap();
    const plotkit::PlotRange before = marking->GetViewRect();
    Drag(marking);
    EXPECT_EQ(!(marking->GetViewRect() == before), c.zooms);
  }
}

// The plots the two amplitude-map windows show, as they made them: the curve with its axes, their
// labels, the grid, the key and the title "PSD", fitted to the map, without symbols and without a
// drag action, filling the window's plot area.
TEST(AmplitudeMapWindowPlots, ShowTheMapAsThePsdWithoutADragAction) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    int points;
  } const cases[] = {{"amap_k7", FLASH_TYPE_K7_PARAMCONFIG, 12538, AMAPK7Model::NUM_CARRIERS},
                     {"output_power_k3", FLASH_TYPE_K3_PARAMCONFIG, 34061, 1160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    CustomParamContainer container;
    AMAPHelperK7 helperK7;
    AMAPHelperK3 helperK3;
    const bool k7 = c.kind == FLASH_TYPE_K7_PARAMCONFIG;
    IMyCustomHelper& helper = k7 ? static_cast<IMyCustomHelper&>(helperK7) : helperK3;
    windowtest::LoadFixtureImage(dir, "image.bin", container, helper, c.kind, c.revision);
    std::unique_ptr<wxModalWindow> wnd(k7 ? static_cast<wxModalWindow*>(new AMAPK7Wnd(nullptr, &helperK7))
                                          : new AMAPWnd(nullptr, &helperK3));
    ASSERT_TRUE(helper.UpdateView());
    wxPlotCtrlCustom* plot = k7 ? static_cast<AMAPK7Wnd*>(wnd.get())->GetPlot()
                                : static_cast<AMAPWnd*>(wnd.get())->GetPage()->GetPlotCtrl();
    ASSERT_NE(plot, nullptr);
    RunModal(*wnd, [&] {
      ASSERT_TRUE(RunUntil([&] {
        return plot->IsShownOnScreen() && plot->GetSize() == plot->GetParent()->GetClientSize();
      })) << "the plot never filled its area";
      EXPECT_EQ(plot->GetName(), wxString("wxPlotCtrl"));
      EXPECT_EQ(plot->GetAreaMouseFunction(), wxPLOTCTRL_MOUSE_NOTHING);
      EXPECT_EQ(plot->GetPlotTitle(), wxString("PSD"));
      EXPECT_EQ(plot->GetXAxisLabel(), wxString("MHz"));
      EXPECT_EQ(plot->GetYAxisLabel(), wxString("dB"));
      EXPECT_TRUE(plot->GetShowPlotTitle());
      EXPECT_TRUE(plot->GetShowKey());
      EXPECT_TRUE(plot->GetShowXAxis());
      EXPECT_TRUE(plot->GetShowYAxis());
      EXPECT_TRUE(plot->GetShowXAxisLabel());
      EXPECT_TRUE(plot->GetShowYAxisLabel());
      EXPECT_TRUE(plot->GetDrawGrid());
      EXPECT_TRUE(plot->GetDrawLines());
      EXPECT_FALSE(plot->GetDrawSymbols());
      EXPECT_TRUE(plot->GetFitPlotOnNewCurve());
      EXPECT_FALSE(plot->GetCorrectTicks());
      ASSERT_EQ(plot->GetCurveCount(), 1);
      EXPECT_EQ(plot->GetCurve(0)->GetCount(), c.points);
      // Fitted to the map, and a drag in the plot area leaves the view as it is.
      const plotkit::PlotRange fitted = plot->GetViewRect();
      plot->RenderToBitmap();
      const wxRect area = plot->GetPlotAreaRect();
      auto send = [&](wxEventType type, wxPoint p) {
        wxMouseEvent e(type);
        e.SetPosition(p);
        e.SetEventObject(plot);
        plot->GetEventHandler()->ProcessEvent(e);
      };
      send(wxEVT_LEFT_DOWN, wxPoint(area.x + area.width / 4, area.y + area.height / 4));
      send(wxEVT_MOTION, wxPoint(area.x + area.width / 2, area.y + area.height / 2));
      send(wxEVT_LEFT_UP, wxPoint(area.x + area.width / 2, area.y + area.height / 2));
      EXPECT_EQ(plot->GetViewRect(), fitted);
      Shot(plot, std::string("spectrum_window_plot_") + c.name + ".jpg");
      wnd->Close();
    });
  }
}

// A carrier list answers the theme's font and colours as a plain owner-drawn list beside it does, also
// after it was told that the theme changed; the K3 window's range lists are such lists.
TEST(CarrierDropDownList, ShowsTheThemesFontAndColoursAsAPlainList) {
  std::unique_ptr<wxFrame, void (*)(wxFrame*)> frame(new wxFrame(nullptr, wxID_ANY, "lists"),
                                                     [](wxFrame* f) { f->Destroy(); });
  auto* carriers = new CarrierDropDown(frame.get(), wxID_ANY, wxSize(100, -1));
  auto* plain = new wxOwnerDrawnComboBox(frame.get(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, -1), 0,
                                         nullptr, wxCB_READONLY);
  auto same = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(carriers->GetFont(), plain->GetFont());
    EXPECT_EQ(carriers->GetBackgroundColour(), plain->GetBackgroundColour());
    EXPECT_EQ(carriers->GetForegroundColour(), plain->GetForegroundColour());
  };
  same("first look-up");
  same("kept answer");
  wxSysColourChangedEvent changed;
  changed.SetEventObject(carriers);
  carriers->GetEventHandler()->ProcessEvent(changed);
  same("after the theme changed");

  CustomParamContainer container;
  AMAPHelperK3 helper;
  helper.SetCustomParamContainer(&container);
  std::unique_ptr<AMAPWnd> wnd(new AMAPWnd(nullptr, &helper));
  for (wxOwnerDrawnComboBox* list : wnd->GetControls().choices)
    EXPECT_NE(dynamic_cast<CarrierDropDown*>(list), nullptr);
}

}  // namespace
