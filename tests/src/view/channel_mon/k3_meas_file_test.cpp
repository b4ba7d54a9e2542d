// Reading saved K3 measurement files: what the live plot frame writes comes back whole; elements in
// any order; defaults of a file without band, type or gain; every refused document of the table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "K3MeasFile.h"
#include "k3_meas_file_cases.h"
#include "support/test_paths.h"

namespace {

bool Parse(const char* text, k3meas::SavedMeasure& out) {
  return k3meas::ParseSavedMeasure(text, std::strlen(text), out);
}

TEST(K3MeasFile, WhatTheLivePlotWritesIsReadWhole) {
  k3meas::SavedMeasure m;
  ASSERT_TRUE(Parse(k3meastest::kSavedSnrHpav, m));
  EXPECT_EQ(m.record.band, chmon::HPAV);
  EXPECT_EQ(m.record.type, chmon::SNR_MEASURE);
  EXPECT_EQ(m.record.MC, "02:5a:00:00:00:09");
  EXPECT_EQ(m.record.rx_gain, -6);
  EXPECT_EQ(m.authNode, "02:16:0c:00:00:02");
  EXPECT_EQ(m.date, "12/12/26 10:00:00");
  ASSERT_EQ(m.record.values.size(), 3u);
  EXPECT_DOUBLE_EQ(m.record.values[1].x, 1.8311);
  EXPECT_DOUBLE_EQ(m.record.values[2].y, -1.25);
  EXPECT_TRUE(m.minList.empty());
  EXPECT_TRUE(m.maxList.empty());
}

TEST(K3MeasFile, AcceptedDocuments) {
  k3meas::SavedMeasure m;
  // Children in any order, extremes kept in file order, any band text but "HPAV" is MX, comments and
  // blanks between elements, any chip text.
  ASSERT_TRUE(Parse("<?xml version=\"1.0\"?>\n<meas><val_max x=\"2\" y=\"9\"/><!-- c --> <val_min x=\"2\" y=\"-3\"/>"
                    "<val_min x=\"1\" y=\"-4\"/><val x=\" 1e1 \" y=\"+2.5\"/><band>mx</band><chip_id></chip_id>"
                    "<type>FFT_MEASURE</type><rx_gain> 44 </rx_gain></meas>",
                    m));
  EXPECT_EQ(m.record.band, chmon::MX);
  EXPECT_EQ(m.record.type, chmon::FFT_MEASURE);
  EXPECT_EQ(m.record.rx_gain, 44);
  ASSERT_EQ(m.minList.size(), 2u);
  EXPECT_EQ(m.minList[1].y, -4);
  ASSERT_EQ(m.maxList.size(), 1u);
  ASSERT_EQ(m.record.values.size(), 1u);
  EXPECT_EQ(m.record.values[0].x, 10);
  EXPECT_EQ(m.record.values[0].y, 2.5);

  // Without band, type and gain: HPAV, no type (drawn as unsupported), gain 0; an element given twice
  // counts as it is met last.
  ASSERT_TRUE(Parse("<meas><MC>a</MC><MC>b</MC></meas>", m));
  EXPECT_EQ(m.record.band, chmon::HPAV);
  EXPECT_EQ(m.record.type, chmon::kChannelMeasureTypeCount);
  EXPECT_EQ(m.record.rx_gain, 0);
  EXPECT_EQ(m.record.MC, "b");
  EXPECT_TRUE(m.record.values.empty());
}

TEST(K3MeasFile, RefusedDocuments) {
  for (const k3meastest::FileCase& c : k3meastest::Refused()) {
    k3meas::SavedMeasure m;
    EXPECT_FALSE(Parse(c.text, m)) << c.name;
  }
}

TEST(K3MeasFile, ReadFromAFile) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("snr.mea");
  std::ofstream(path) << k3meastest::kSavedSnrHpav;
  k3meas::SavedMeasure m;
  ASSERT_TRUE(k3meas::ReadSavedMeasure(path, m));
  EXPECT_EQ(m.record.values.size(), 3u);
  EXPECT_FALSE(k3meas::ReadSavedMeasure(dir.file("missing.mea"), m));
  EXPECT_FALSE(k3meas::ReadSavedMeasure(dir.path(), m));  // a folder
}

}  // namespace
