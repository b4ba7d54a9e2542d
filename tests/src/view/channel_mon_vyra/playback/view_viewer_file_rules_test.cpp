// File-menu rules of the viewers without a display: the screenshot name from a fixed clock, which
// records "Save as" writes, saving and loading one record in both file forms, and the hold texts.
#include <gtest/gtest.h>

#include <fstream>

#include "ViewerFileRules.h"
#include "support/chmon/stats_records.h"
#include "support/small_disk.h"
#include "support/test_paths.h"

using namespace vyra_view;

TEST(ViewerFileRules, ScreenshotName) {
  std::tm when{};
  when.tm_year = 2021 - 1900;
  // tm_mon counts from zero and tm_year from 1900, so 2 and 2021 - 1900 appear as "03" and "2021"
  // in the name's date part "20210305".
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 14;
  when.tm_min = 7;
  when.tm_sec = 9;
  EXPECT_EQ(ScreenshotFileName("/shots", chmon::SNR_MEASURE, when), "/shots/screenshot_SNR_MEASURE_20210305_140709.jpg");
  // A folder given with a trailing slash yields the same single separator as one without.
  EXPECT_EQ(ScreenshotFileName("/shots/", chmon::AMAP_MEASURE, when),
            "/shots/screenshot_AMAP_MEASURE_20210305_140709.jpg");
}

TEST(ViewerFileRules, WhichRecordsSaveAsWrites) {
  // Every type value from 0 to 23 is cast to the enum and tried, first with an empty values list
  // and then with one point.
  for (int t = 0; t <= 23; ++t) {
    chmon::tS_MeasData r;
    r.type = static_cast<chmon::ChannelMeasureType>(t);
    // Only these four types count as savable with no points.
    bool withoutPoints = t == chmon::BLER_MEASURE || t == chmon::OVERVIEW_MEASURE || t == chmon::SNIFFER_MEASURE ||
                         t == chmon::FLR_STATS_MEASURE;
    EXPECT_EQ(IsRecordSavable(r), withoutPoints) << t;
    // After a single point is added, every type in the range must be savable.
    r.values.push_back({1, 2});
    EXPECT_TRUE(IsRecordSavable(r)) << t;
  }
}

TEST(ViewerFileRules, SaveAndLoadOneRecordInBothForms) {
  testsupport::ScratchDir dir;
  // Both the saved record and the one read back start from LoadStartRecord, so fields the test
  // leaves alone match on both sides.
  chmon::tS_MeasData r = LoadStartRecord();
  r.type = chmon::SNR_MEASURE;
  r.MC = "00:11:22:33:44:55";
  r.rx_gain = -6;
  r.interval = 3;
  r.SNRType = chmon::SNR_TYPE_BLIND_PAYLOAD;
  r.values = {{1.5, 10.25}, {2.25, 12.5}};  // values the text forms keep exactly
  // The same record is written and read through each file form, chosen by the filter.
  for (int filter : {kFilterCsv, kFilterMea}) {
    SCOPED_TRACE(filter);
    std::string path = dir.file(filter == kFilterCsv ? "a.csv" : "a.mea");
    std::string error;
    ASSERT_TRUE(SaveRecordToPath(path, filter, r, error)) << error;
    ASSERT_TRUE(SaveRecordToPath(path, filter, r, error)) << error;  // replaces, does not append
    chmon::tS_MeasData back = LoadStartRecord();
    // The record read back starts from a fresh start record, so the matching fields can only come
    // from the file.
    ASSERT_TRUE(LoadSingleRecord(path, filter, back, error)) << error;
    EXPECT_EQ(back.type, r.type);
    EXPECT_EQ(back.MC, r.MC);
    EXPECT_EQ(back.rx_gain, -6);
    EXPECT_EQ(back.interval, 3);
    EXPECT_EQ(back.SNRType, chmon::SNR_TYPE_BLIND_PAYLOAD);
    EXPECT_EQ(back.values, r.values);
  }
  std::string error;
  // A path under folders that do not exist must fail and leave a non-empty reason in error.
  EXPECT_FALSE(SaveRecordToPath(dir.file("no/such/folder/a.csv"), kFilterCsv, r, error));
  EXPECT_FALSE(error.empty());
}

TEST(ViewerFileRules, LoadFailuresAndFirstRecordOnly) {
  testsupport::ScratchDir dir;
  // Writes the text to a scratch file and returns its path, so each case can build its file
  // inline.
  auto write = [&](const char* name, const char* text) {
    FILE* f = std::fopen(dir.file(name).c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
    return dir.file(name);
  };
  struct Case {
    const char* what;
    std::string path;
    int filter;
    bool ok;
    std::string error;
    size_t points;
  };
  // The first case's file holds two records, each starting at a "type" line; only the first is
  // loaded, so MC is "aa" and there is one point, not the second record's two.
  const Case cases[] = {
      {"csv of several records: the first", write("two.csv", "type;SNR_MEASURE\nMC;aa\nval;1;2\ntype;SNR_MEASURE\nMC;bb\nval;1;2\nval;3;4\n"),
       kFilterCsv, true, "", 1},
      {"missing csv", dir.file("none.csv"), kFilterCsv, false, "Could not open file", 0},
      {"csv without a type", write("notype.csv", "MC;aa\n"), kFilterCsv, false,
       "File empty or No type label found at beginning", 0},
      {"mea of another root", write("root.mea", "<other><type>SNR_MEASURE</type></other>\n"), kFilterMea, false,
       "No meas label found", 0},
      {"missing mea", dir.file("none.mea"), kFilterMea, false, "Could not load XML file", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chmon::tS_MeasData r = LoadStartRecord();
    std::string error;
    EXPECT_EQ(LoadSingleRecord(c.path, c.filter, r, error), c.ok);
    // Successful cases check the loaded contents; failing ones compare the exact error text, which
    // tells a missing file from a malformed one.
    if (c.ok) {
      EXPECT_EQ(r.values.size(), c.points);
      EXPECT_EQ(r.MC, "aa");
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(ViewerFileRules, HoldTexts) {
  EXPECT_STREQ(HoldStatusText(true), "On hold..");
  EXPECT_STREQ(HoldStatusText(false), "Listening..");
}

// The files keep no 60 Hz flag: a BLER record read back takes it from its number of averages, whatever
// flag the record had when it was saved; other records keep what was read.
TEST(ViewerFileRules, BlerRecordReadBackTakesItsMainsFromItsAverages) {
  struct Case {
    chmon::ChannelMeasureType type;
    size_t averages;
    uint8_t before, after;
  };
  // Six averages give 1, and 8, 0 and 7 give 0, whatever the flag was before; the FLR_STATS and
  // SNR records keep their own flag even with six averages.
  const Case cases[] = {{chmon::BLER_MEASURE, 6, 0, 1},      {chmon::BLER_MEASURE, 8, 1, 0},
                        {chmon::BLER_MEASURE, 0, 1, 0},      {chmon::BLER_MEASURE, 7, 1, 0},
                        {chmon::FLR_STATS_MEASURE, 6, 0, 0}, {chmon::SNR_MEASURE, 6, 1, 1}};
  for (const Case& c : cases) {
    chmon::tS_MeasData r;
    r.type = c.type;
    r.is60Hz = c.before;
    r.BLERData.BLERAverage.assign(c.averages, 1.0);
    SetFlagsOfFileRecord(r);
    EXPECT_EQ(r.is60Hz, c.after) << c.type << " with " << c.averages;
  }
  // The same rule is then checked end to end, through a save and a load in both forms.
  testsupport::ScratchDir dir;
  for (bool is60Hz : {false, true})
    for (int filter : {kFilterCsv, kFilterMea}) {
      SCOPED_TRACE(std::string(is60Hz ? "60 Hz " : "50 Hz ") + (filter == kFilterCsv ? "csv" : "mea"));
      chmon::tS_MeasData r = statstest::BlerRecord(is60Hz, "00:11:22:33:44:55");
      r.is60Hz = !is60Hz;  // what was saved with the record does not count
      const std::string path = dir.file(filter == kFilterCsv ? "b.csv" : "b.mea");
      std::string error;
      ASSERT_TRUE(SaveRecordToPath(path, filter, r, error)) << error;
      chmon::tS_MeasData back = LoadStartRecord();
      // The record is preset to the opposite flag, so the expected value cannot come from its
      // starting state.
      back.is60Hz = !is60Hz;
      ASSERT_TRUE(LoadSingleRecord(path, filter, back, error)) << error;
      EXPECT_EQ(back.is60Hz, is60Hz ? 1 : 0);
      // The block counts, 720 for 60 Hz and 1280 for 50 Hz, show the data read back matches the
      // mains the record was built with.
      EXPECT_EQ(back.BLERData.NbAllBlocks.size(), is60Hz ? 720u : 1280u);
    }
}

// "Save as" on a full disk and into a folder that refuses files (a read-only mount: root passes over
// permission bits): false with the reason, the user's older file byte for byte, no temporary file.
TEST(ViewerFileRules, FailedSaveKeepsTheOlderFile) {
  chmon::tS_MeasData r = LoadStartRecord();
  r.type = chmon::SNR_MEASURE;
  r.MC = "00:11:22:33:44:55";
  for (int i = 0; i < 400; ++i) r.values.push_back({1.0 + i, 2.0});  // a record larger than a page
  struct Spoil {
    const char* what;
    // The SmallDisk member that spoils the disk; it is called through .* once the older file is in
    // place.
    bool (testsupport::SmallDisk::*make)();
  };
  for (const Spoil& spoil : {Spoil{"full disk", &testsupport::SmallDisk::Fill},
                             Spoil{"read-only folder", &testsupport::SmallDisk::MakeReadOnly}})
    for (int filter : {kFilterCsv, kFilterMea}) {
      SCOPED_TRACE(std::string(spoil.what) + (filter == kFilterCsv ? ", csv" : ", mea"));
      testsupport::SmallDisk disk;
      // The test is skipped, with its reason, where a small disk cannot be set up.
      if (!disk.ok()) GTEST_SKIP() << disk.why();
      const std::string path = disk.file("old.csv");
      // The user's older file: 4053 bytes that the failed save must leave as they are.
      const std::string older(4053, 'o');
      std::ofstream(path, std::ios::binary) << older;
      // The disk is spoiled only after the older file exists, so the save is the only write that
      // meets the full or read-only disk.
      ASSERT_TRUE((disk.*spoil.make)());
      std::string error;
      EXPECT_FALSE(SaveRecordToPath(path, filter, r, error));
      EXPECT_NE(error.find("Could not write file"), std::string::npos) << error;
      // A byte-for-byte comparison shows the failed save neither truncated nor partly overwrote
      // the file.
      EXPECT_EQ(testsupport::ReadFile(path), older);
      // A listing of only "old.csv" shows no temporary or partial file was left behind.
      EXPECT_EQ(disk.Files(), "old.csv");
    }
}
