// The information pages' rules without widgets: which visible stations each grid lists and with what
// texts, the K7 transmit-rate cache, and the Version page's firmware line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InfoPageRules.h"

namespace {

using Visible = engine_app::StaInfo::tS_VisibleStation;

// V builds one visible station for the rules: `first.rate` is its receive rate and `second.rate`
// its transmit rate, and `hfid` is the name the grids show in their first column.
Visible V(const std::string& mac, int source, bool alive, double rx, double tx, const std::string& hfid = "") {
  Visible v;
  v.mac = mac;
  v.hfid = hfid;
  v.source = source;
  v.alive = alive;
  v.first.rate = rx;
  v.second.rate = tx;
  return v;
}

// Each case pairs one station with what each grid does with it: `speedRates` says whether
// PhyRatesRows lists it, and `linkType` gives the third-column text VisibleNodesRows writes. By
// the table, source 1 is always "different network", even when the station is dead or has no
// rates, and PhyRatesRows skips it. Source 0 is mesh. Source 7 is treated like source 2.
TEST(InfoPageRulesTest, WhichStationsEachGridLists) {
  struct Case {
    const char* what;
    Visible station;
    bool speedRates;
    const char* linkType;  // null: not in the visible nodes
  };
  const Case cases[] = {
      {"statistics entry with both rates", V("a", 2, true, 853, 800), true, "Direct on the same network"},
      {"mesh entry", V("a", 0, true, 10, 20), true, "Mesh on the same network"},
      {"transmit rate 0", V("a", 2, true, 853, 0), false, nullptr},
      {"receive rate 0", V("a", 2, true, 0, 800), false, nullptr},
      {"not alive", V("a", 2, false, 853, 800), false, nullptr},
      {"new station with rates", V("a", 1, true, 853, 800), false, "Direct on a different network"},
      {"new station without rates, not alive", V("a", 1, false, 0, 0), false, "Direct on a different network"},
      {"unknown source", V("a", 7, true, 1, 1), true, "Direct on the same network"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh cache for each case, so no row can come from an earlier case's entry; passing no
    // adapter MAC also keeps the cache out of the rule.
    VyraTXPhyRatesHandler cache;
    EXPECT_EQ(info_pages::PhyRatesRows({c.station}, engine_app::CHIP_LINE_OLDER_0, nullptr, cache).size(),
              c.speedRates ? 1u : 0u);
    const auto nodes = info_pages::VisibleNodesRows({c.station});
    ASSERT_EQ(nodes.size(), c.linkType ? 1u : 0u);
    if (c.linkType) {
      EXPECT_EQ(nodes[0].third, c.linkType);
    }
  }
}

// The rate text is transmit then receive, each rate divided by ten to one decimal: tx 800 and rx
// 853 give "80.0 % / 85.3 %", and tx 5 gives "0.5 %". The rows keep the list's order, not the MAC
// order, and an empty hfid gives an empty name.
TEST(InfoPageRulesTest, SpeedRatesTextsAndOrder) {
  VyraTXPhyRatesHandler cache;
  const std::string auth = "00:b0:52:00:00:01";
  const std::vector<Visible> list = {V("00:b0:52:00:00:03", 2, true, 853, 800, "Hall"),
                                     V("00:b0:52:00:00:02", 2, true, 1000, 5)};
  for (engine_app::tE_ChipLine line : {engine_app::CHIP_LINE_OLDER_0, engine_app::CHIP_LINE_OLDER_1}) {
    const auto rows = info_pages::PhyRatesRows(list, line, &auth, cache);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (tS_InfoPageRow{"Hall", "00:b0:52:00:00:03", "80.0 % / 85.3 %"}));
    EXPECT_EQ(rows[1], (tS_InfoPageRow{"", "00:b0:52:00:00:02", "0.5 % / 100.0 %"}));
  }
  // Both older chip lines are given the adapter MAC, yet no entry is made.
  EXPECT_EQ(cache.Size(), 0u) << "older chip lines leave the cache alone";
}

// On both K7 lines, with an adapter MAC, the first station listed is cached, and its row shows its
// receive rate on both sides of the slash: rx 853 gives "85.3 % / 85.3 %". Later stations show tx
// 300 and rx 400 as "30.0 % / 40.0 %".
TEST(InfoPageRulesTest, K7TransmitRateCache) {
  const std::string auth = "00:b0:52:00:00:01";
  const std::string other = "00:b0:52:00:00:09";
  for (engine_app::tE_ChipLine line : {engine_app::CHIP_LINE_K7, engine_app::CHIP_LINE_K7_1216}) {
    VyraTXPhyRatesHandler cache;
    std::vector<Visible> list = {V("a", 2, true, 853, 800), V("b", 2, true, 400, 300)};
    auto rows = info_pages::PhyRatesRows(list, line, &auth, cache);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].third, "85.3 % / 85.3 %") << "the first station shown stays cached: its receive rate twice";
    EXPECT_EQ(rows[1].third, "30.0 % / 40.0 %") << "a second station shows its own rates";

    list[0].first.rate = 900;  // the cached record follows the station's receive rate
    rows = info_pages::PhyRatesRows(list, line, &auth, cache);
    EXPECT_EQ(rows[0].third, "90.0 % / 90.0 %");

    // Another authenticated adapter gets its own entry, made of its first listed station.
    rows = info_pages::PhyRatesRows({V("b", 2, true, 400, 300), V("a", 2, true, 853, 800)}, line, &other, cache);
    EXPECT_EQ(rows[0].third, "40.0 % / 40.0 %");
    EXPECT_EQ(rows[1].third, "80.0 % / 85.3 %");
    // Entries are keyed by adapter and station, as the Lookup calls below show: one entry for
    // (auth, "a") and one for (other, "b").
    EXPECT_EQ(cache.Size(), 2u);

    // The adapter's MAC unreadable: the cache is neither used nor changed.
    rows = info_pages::PhyRatesRows({V("c", 2, true, 100, 200)}, line, nullptr, cache);
    // Without an adapter MAC the station's own rates are shown: tx 200 and rx 100 give "20.0 % /
    // 10.0 %".
    EXPECT_EQ(rows[0].third, "20.0 % / 10.0 %");
    double rate = 0;
    EXPECT_FALSE(cache.Lookup(auth, "c", rate));
    EXPECT_TRUE(cache.Lookup(auth, "a", rate));
    // The entry holds 900, the receive rate given at the second call, not the 853 it was made
    // with.
    EXPECT_EQ(rate, 900);
    cache.Clear();
    EXPECT_FALSE(cache.Lookup(auth, "a", rate));
  }
}

// The firmware word splits at bit 20: the low 20 bits are the revision and the bits above are the
// branch. All ones gives 1048575 and 255, so the branch is read as 8 bits. With a feature word of
// 1 or all ones, the version word's three low bytes become "2.1.6" or "255.255.255", and the
// revision moves into "SVN Rev".
TEST(InfoPageRulesTest, FirmwareLine) {
  struct Case {
    uint32_t firmwareWord, featureWord, versionWord;
    const char* line;
  };
  const Case cases[] = {
      {(3u << 20) | 41394, 0, 0x020106, "Firmware Version: 41394 (branch: 3)"},
      {(3u << 20) | 41394, 1, 0x020106, "Firmware Version: 2.1.6 (SVN Rev: 41394 branch: 3)"},
      {0xFFFFFFFF, 0, 0, "Firmware Version: 1048575 (branch: 255)"},
      {0, 0xFFFFFFFF, 0xFFFFFFFF, "Firmware Version: 255.255.255 (SVN Rev: 0 branch: 0)"},
  };
  for (const Case& c : cases) {
    engine_app::StaInfo::tS_VersioningInfo info;
    info.word[2] = c.firmwareWord;
    info.firmware_kind_word = c.featureWord;
    info.option_word0 = c.versionWord;
    EXPECT_EQ(info_pages::FirmwareLine(info), c.line);
  }
  // The first value is divided by ten with no limit at 100 %. ChipModelName gives a name for 10
  // and an empty string for 14.
  EXPECT_EQ(info_pages::LinkQualityText(2047 * 10.0, 0), "2047.0 % / 0.0 %");
  EXPECT_STREQ(info_pages::ChipModelName(10), "HVTK7C");
  EXPECT_STREQ(info_pages::ChipModelName(14), "");
}

}  // namespace
