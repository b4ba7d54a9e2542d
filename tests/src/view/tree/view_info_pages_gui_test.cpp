// The information pages' widgets: grid set-up and filling (only what changed is written, so the user's
// place in a grid survives the ticks; columns widen to their texts and never narrow), the Version page
// rewritten only for another adapter or build, and reset on every failed query.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "InfoPages.h"
#include "fake_engine_wrapper.h"

namespace {

// The fixture takes the AppEnv singleton and shows a frame to hold the widgets, so each widget
// made in a test dies with the frame. Each test sets the fake engine's fields directly to choose
// what the handlers read.
class InfoPagesGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    env = AppEnv::GetInstance();
    frame = new wxFrame(nullptr, wxID_ANY, "Pages");
    frame->Show();
  }
  void TearDown() override {
    // Destroy lets the toolkit delete the frame and its child widgets; the AppEnv instance is
    // released only after that.
    frame->Destroy();
    AppEnv::ReleaseInstance();
  }
  AppEnv* env = nullptr;
  wxFrame* frame = nullptr;
  FakeEngineWrapper engine;
};

TEST_F(InfoPagesGuiTest, GridsSetUpFilledAndEmptied) {
  auto* grid = new wxGrid(frame, wxID_ANY);
  // SetUpGrid leaves no rows, the two fixed labels and the given third label, and a row-label
  // width of 1 so the row numbers take no room.
  info_pages::SetUpGrid(grid, "Link type");
  EXPECT_EQ(grid->GetNumberRows(), 0);
  ASSERT_EQ(grid->GetNumberCols(), 3);
  EXPECT_EQ(grid->GetColLabelValue(0), "Adapter Name");
  EXPECT_EQ(grid->GetColLabelValue(1), "MAC");
  EXPECT_EQ(grid->GetColLabelValue(2), "Link type");
  EXPECT_EQ(grid->GetRowLabelSize(), 1);

  // With true as the last argument, every cell is read-only; the cells are also centred both ways.
  info_pages::FillGrid(grid, {{"Hall", "00:b0:52:00:00:03", "Direct on the same network"}, {"", "m", "t"}}, true);
  ASSERT_EQ(grid->GetNumberRows(), 2);
  EXPECT_EQ(grid->GetCellValue(0, 0), "Hall");
  EXPECT_EQ(grid->GetCellValue(1, 0), "");
  EXPECT_EQ(grid->GetCellValue(0, 2), "Direct on the same network");
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(grid->IsReadOnly(0, c));
  int h = 0, v = 0;
  grid->GetCellAlignment(1, 1, &h, &v);
  EXPECT_EQ(h, wxALIGN_CENTRE);
  EXPECT_EQ(v, wxALIGN_CENTRE);
  info_pages::FillGrid(grid, {{"x", "y", "z"}}, true);
  EXPECT_EQ(grid->GetNumberRows(), 1) << "rows are replaced, not added";
  EXPECT_EQ(grid->GetCellValue(0, 0), "x");

  // No station information: the handlers leave their grids empty.
  auto* rates = new wxGrid(frame, wxID_ANY);
  // The handler sets up its own grid with the third label spelled as the test shows; the fake
  // engine gives no stations, so Update leaves zero rows.
  PhyRatesTabHandler phy(rates, &engine);
  EXPECT_EQ(rates->GetColLabelValue(2), "Link Quailty (Tx/Rx)");
  phy.Update();
  EXPECT_EQ(rates->GetNumberRows(), 0);
  auto* nodes = new wxGrid(frame, wxID_ANY);
  VisibleNodesTabHandler visible(nodes, &engine);
  visible.Update();
  EXPECT_EQ(nodes->GetNumberRows(), 0);
  phy.Reset();
  visible.Reset();
}

// Each row gets a unique MAC from the index split into two hex bytes, e.g. i = 300 gives
// "00:b0:52:00:01:2c". Every row gets the same rate text.
std::vector<tS_InfoPageRow> Stations(int n, const std::string& rates = "80.0 % / 85.3 %") {
  std::vector<tS_InfoPageRow> rows;
  for (int i = 0; i < n; ++i) {
    char mac[18];
    std::snprintf(mac, sizeof mac, "00:b0:52:00:%02x:%02x", i / 256, i % 256);
    rows.push_back({"Adapter " + std::to_string(i), mac, rates});
  }
  return rows;
}

// Every text of every column fits its column.
void ExpectTextsFit(wxGrid* grid) {
  // Text is measured the way the grid draws it: on the grid window, with the default cell font, as
  // possibly multi-line text.
  wxClientDC dc(grid->GetGridWindow());
  dc.SetFont(grid->GetDefaultCellFont());
  for (int c = 0; c < grid->GetNumberCols(); ++c)
    for (int r = 0; r < grid->GetNumberRows(); ++r) {
      wxCoord w = 0, h = 0;
      dc.GetMultiLineTextExtent(grid->GetCellValue(r, c), &w, &h);
      EXPECT_LE(w, grid->GetColSize(c)) << "row " << r << " column " << c;
    }
}

// The grids are filled at every tick: what the user has chosen or scrolled to stays where it was, the
// rows follow the list, the texts that changed are replaced.
TEST_F(InfoPagesGuiTest, ATickKeepsTheUsersPlaceInTheGrid) {
  // A 400 by 200 grid cannot show 60 rows, so it must scroll and have a view start to keep.
  auto* grid = new wxGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 200));
  info_pages::SetUpGrid(grid, "Link Quailty (Tx/Rx)");
  info_pages::FillGrid(grid, Stations(60), true);
  grid->SetGridCursor(40, 1);
  grid->MakeCellVisible(40, 1);
  grid->SelectRow(40);
  int x = 0, y = 0;
  grid->GetViewStart(&x, &y);
  ASSERT_GT(y, 0) << "the grid scrolls its rows (one as tall as all its rows shows no scroll bar)";

  std::vector<tS_InfoPageRow> next = Stations(60);
  next[3].third = "79.9 % / 85.3 %";
  next[40].name = "Hall";
  // Same row count with two changed texts: the cursor at (40, 1), the selected row 40 and the
  // scroll position must all survive the refill.
  info_pages::FillGrid(grid, next, true);
  EXPECT_EQ(grid->GetGridCursorRow(), 40);
  EXPECT_EQ(grid->GetGridCursorCol(), 1);
  EXPECT_TRUE(grid->IsInSelection(40, 0));
  int x2 = 0, y2 = 0;
  grid->GetViewStart(&x2, &y2);
  EXPECT_EQ(y2, y);
  EXPECT_EQ(grid->GetCellValue(3, 2), "79.9 % / 85.3 %");
  EXPECT_EQ(grid->GetCellValue(40, 0), "Hall");

  struct Step {
    const char* what;
    std::vector<tS_InfoPageRow> rows;
  };
  std::vector<tS_InfoPageRow> emptied = Stations(3);
  emptied[1].name.clear();
  // The steps grow, shrink, blank a single cell, empty the grid and refill it, checking every
  // cell, the empty row labels and read-only after each.
  const Step steps[] = {
      {"more rows", Stations(65)},
      {"fewer rows", Stations(5)},
      {"a name gone empties its cell", emptied},
      {"none", {}},
      {"some again", Stations(2)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    info_pages::FillGrid(grid, step.rows, true);
    ASSERT_EQ(grid->GetNumberRows(), static_cast<int>(step.rows.size()));
    for (size_t r = 0; r < step.rows.size(); ++r) {
      const int row = static_cast<int>(r);
      EXPECT_EQ(std::string(grid->GetCellValue(row, 0).utf8_str()), step.rows[r].name);
      EXPECT_EQ(std::string(grid->GetCellValue(row, 1).utf8_str()), step.rows[r].mac);
      EXPECT_EQ(std::string(grid->GetCellValue(row, 2).utf8_str()), step.rows[r].third);
      EXPECT_EQ(grid->GetRowLabelValue(row), "");
      for (int c = 0; c < 3; ++c) EXPECT_TRUE(grid->IsReadOnly(row, c));
    }
  }
}

// A column widens to a wider text and keeps its width when the text goes; the third column is
// editable when asked.
TEST_F(InfoPagesGuiTest, ColumnsWidenToTheirTextsAndNeverNarrow) {
  auto* grid = new wxGrid(frame, wxID_ANY);
  info_pages::SetUpGrid(grid, "Link type");
  // Before any row, column 0 is as wide as its label; this is the floor the later checks compare
  // against.
  const int label = grid->GetColSize(0);
  info_pages::FillGrid(grid, {{"A", "m", "t"}}, true);
  EXPECT_EQ(grid->GetColSize(0), label) << "a text narrower than the label";
  const std::string wide(60, 'W');
  // Sixty W characters are far wider than "Adapter Name", so the column must grow.
  info_pages::FillGrid(grid, {{"A", "m", "t"}, {wide, "m", "t"}}, true);
  const int widened = grid->GetColSize(0);
  EXPECT_GT(widened, label);
  ExpectTextsFit(grid);
  info_pages::FillGrid(grid, {{"A", "m", "t"}}, true);
  EXPECT_EQ(grid->GetColSize(0), widened) << "rows going do not make the column jump";
  // Every rate after a refresh: each changed text fits, whatever its characters.
  std::vector<tS_InfoPageRow> rates = Stations(50, "");
  for (size_t i = 0; i < rates.size(); ++i)
    rates[i].third = i == 37 ? "100.0 % / 100.0 % (MMMM)" : std::to_string(i) + ".1 % / 1.0 %";
  info_pages::FillGrid(grid, rates, true);
  ExpectTextsFit(grid);

  // With false, only the third column becomes editable and the first stays read-only; a later fill
  // with true makes it read-only again.
  info_pages::FillGrid(grid, {{"A", "m", "t"}}, false);
  EXPECT_TRUE(grid->IsReadOnly(0, 0));
  EXPECT_FALSE(grid->IsReadOnly(0, 2));
  info_pages::FillGrid(grid, {{"A", "m", "t"}}, true);
  EXPECT_TRUE(grid->IsReadOnly(0, 2));
}

TEST_F(InfoPagesGuiTest, VersionPageFollowsAdapterAndBuild) {
  auto* text = new wxTextCtrl(frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
  VersioningTabHandler page(text, &engine);
  engine.authenticated = true;
  engine.authMac = "00:b0:52:00:00:01";
  // Only byte 5 of the adapter's bytes changes later while authMac stays the same, so the page
  // tells adapters apart by these bytes.
  engine.authBytes[5] = 1;
  engine.chipLineKnown = true;
  engine.chipLine = engine_app::CHIP_LINE_OLDER_0;
  engine.versioningKnown = true;
  engine.versioning.word[2] = (3u << 20) | 41394;
  engine.versioning.build_text = "build A";

  page.Update();
  EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 41394 (branch: 3)");

  // Same adapter and build: the page is not rewritten, so the user's selection survives.
  text->SetSelection(0, 10);
  // The firmware word changes but the adapter and build do not, so the old text stays and still
  // shows 41394.
  engine.versioning.word[2] = 1;
  page.Update();
  long from = 0, to = 0;
  text->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 10);
  EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 41394 (branch: 3)");

  engine.versioning.build_text = "build B";
  engine.versioning.firmware_kind_word = 1;
  engine.versioning.option_word0 = 0x020106;
  // A new build text causes a rewrite from the current words: revision 1, branch 0, and with the
  // feature word set, the version 2.1.6.
  page.Update();
  EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 2.1.6 (SVN Rev: 1 branch: 0)");

  engine.authBytes[5] = 2;  // another adapter with the same build
  engine.versioning.word[2] = 7;
  page.Update();
  EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 2.1.6 (SVN Rev: 7 branch: 0)");

  struct Failure {
    const char* what;
    std::function<void()> apply;
  };
  // Any one failed query empties the page. Restoring the engine makes it show the same text again,
  // so emptying also forgets which adapter and build were shown.
  const Failure failures[] = {
      {"not authenticated", [&] { engine.authenticated = false; }},
      {"chip line unreadable", [&] { engine.chipLineKnown = false; }},
      {"chip line not determined", [&] { engine.chipLine = engine_app::CHIP_LINE_UNKNOWN; }},
      {"versioning unreadable", [&] { engine.versioningKnown = false; }},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    // The whole fake engine is copied, so each failure starts from the same good state and is
    // undone before the next one.
    FakeEngineWrapper saved = engine;
    f.apply();
    page.Update();
    EXPECT_EQ(text->GetValue(), "");
    engine = saved;
    page.Update();  // back again: the page is built anew
    EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 2.1.6 (SVN Rev: 7 branch: 0)");
  }
  page.Reset();
  EXPECT_EQ(text->GetValue(), "");
}

TEST_F(InfoPagesGuiTest, TrackerLabelsReset) {
  // ResetLabels empties both labels; default-constructed controls have no labels, and the call
  // must then do nothing.
  TrackerInfoHandler::ui_controls_t controls;
  controls.trackerStatus = new wxStaticText(frame, wxID_ANY, "on");
  controls.exactPeriod = new wxStaticText(frame, wxID_ANY, "5 s");
  TrackerInfoHandler tracker(controls);
  tracker.ResetLabels();
  EXPECT_EQ(controls.trackerStatus->GetLabel(), "");
  EXPECT_EQ(controls.exactPeriod->GetLabel(), "");
  TrackerInfoHandler({}).ResetLabels();  // no labels: nothing to do
}

}  // namespace
