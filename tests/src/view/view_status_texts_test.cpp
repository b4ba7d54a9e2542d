// The status-bar wording of every result code: device actions, upgrades, authorisation and the
// simple-connect key exchange, with the failure-box rule of each.
#include <gtest/gtest.h>

#include "StatusTexts.h"

namespace {

using status_texts::tS_StatusReport;

// The code is an int so that a single struct can serve both the tree-action and the upgrade
// tables.
struct Expected {
  int code;
  const char* text;  // null: nothing is written
  bool box;
};

class ViewTreeActionTextTest : public testing::TestWithParam<Expected> {};

// For codes without a text, both write and box must be false.
TEST_P(ViewTreeActionTextTest, TextAndBox) {
  tS_StatusReport r = status_texts::TreeActionReport(GetParam().code);
  if (!GetParam().text) {
    EXPECT_FALSE(r.write);
    EXPECT_FALSE(r.box);
    return;
  }
  EXPECT_TRUE(r.write);
  EXPECT_EQ(r.text, GetParam().text);
  EXPECT_EQ(r.box, GetParam().box);
}

// Codes 0 to 3 are known. Only failure (1) and "not supported" (3) open a box; 4 and -1 write
// nothing.
INSTANTIATE_TEST_SUITE_P(Codes, ViewTreeActionTextTest,
                         testing::Values(Expected{0, "Operation done", false}, Expected{1, "Operation failed", true},
                                         Expected{2, "Operation cancelled by the user", false},
                                         Expected{3, "Operation not supported by this device type", true},
                                         Expected{4, nullptr, false}, Expected{-1, nullptr, false}));

class ViewUpgradeTextTest : public testing::TestWithParam<Expected> {};

// For unknown codes only write is checked here, not box.
TEST_P(ViewUpgradeTextTest, TextAndBox) {
  tS_StatusReport r = status_texts::UpgradeReport(GetParam().code);
  if (!GetParam().text) {
    EXPECT_FALSE(r.write);
    return;
  }
  EXPECT_TRUE(r.write);
  EXPECT_EQ(r.text, GetParam().text);
  EXPECT_EQ(r.box, GetParam().box) << GetParam().code;
}

// Codes 0 to 24 have texts; 0, 2 and 15 are the ones without a box, and 25 and -3 write nothing.
INSTANTIATE_TEST_SUITE_P(
    Codes, ViewUpgradeTextTest,
    testing::Values(
        Expected{0, "Operation done", false}, Expected{1, "Error: Cannot extract files from TVK package", true},
        Expected{2, "Operation cancelled by the user", false},
        Expected{3, "Error: Cannot download a single binary image file to the adaptor", true},
        Expected{4, "Error: TVK package is not correct for the adaptor", true},
        Expected{5, "Error: Cannot finish the upgrade process successfully", true},
        Expected{6, "Error: Cannot connect to adaptor once restarted", true},
        Expected{7, "Error: Other adaptor was authenticated while downloading files to the first adaptor", true},
        Expected{8, "Warning: Cannot upgrade this type of device with Corvanta", true},
        Expected{9, "Warning: TR-069 entity it is not found.\nPlease try again.", true},
        Expected{10, "Warning: Cannot read TR-069 settings.\nPlease try again.", true},
        Expected{11, "Warning: Cannot read PLC settings.\nPlease try again.", true},
        Expected{12, "Warning: Cannot connect to TR-069 entity.\nPlease try again.", true},
        Expected{13, "Warning: Cannot upgrade this type of device through PLC interface", true},
        Expected{14, "Error: Cannot invalidate flash before do the upgrade", true},
        Expected{15, "Operation done", false}, Expected{16, "Error: Cannot download mips_reset.bin file", true},
        Expected{17, "Error: Local upgrades are not allowed (UPGRADES_MANAGED param is set to 0)", true},
        Expected{18, "Error: Cannot read adaptor's chip version", true},
        Expected{19, "Error: Cannot read adaptor's paramconfig version", true},
        Expected{20, "Error: Adaptor's paramconfig version not supported by Corvanta", true},
        Expected{21, "Error: Cannot read adaptor's parameter", true},
        Expected{22, "Error: Cannot update loaded paramconfig file", true},
        Expected{23, "Error: Cannot save modified paramconfig file", true},
        Expected{24, "Error: Files downloaded, but the adaptor could not be restarted", true}, Expected{25, nullptr, false},
        Expected{-3, nullptr, false}));

// Codes 0 to 5 index the texts in order. Codes 6, 9 and 255 give an empty text, which matches the
// cleared field in the GUI test.
TEST(ViewResultTextTest, AuthorisationTexts) {
  const char* texts[] = {"Authorization Complete", "No Response",        "Protocol Aborted",
                         "Authorization Started",  "Authorization Busy", "Authorization Failed"};
  for (int code = 0; code < 6; ++code) EXPECT_EQ(status_texts::AuthorizeText(code), texts[code]) << code;
  EXPECT_EQ(status_texts::AuthorizeText(6), "");
  EXPECT_EQ(status_texts::AuthorizeText(9), "");
  EXPECT_EQ(status_texts::AuthorizeText(255), "");
}

// Codes 1 and 4 share one text. Codes 5 and 255 give an empty text.
TEST(ViewResultTextTest, KeyExchangeTexts) {
  const char* texts[] = {"Operation Success", "Operation Failed", "Operation Timeout", "Operation Ongoing",
                         "Operation Failed"};
  for (int code = 0; code < 5; ++code) EXPECT_EQ(status_texts::UkeText(code), texts[code]) << code;
  EXPECT_EQ(status_texts::UkeText(5), "");
  EXPECT_EQ(status_texts::UkeText(255), "");
}

TEST(ViewResultTextTest, StationTexts) {
  EXPECT_EQ(status_texts::ConnectedText("0a:1b:2c:3d:4e:5f"), "Adapter 0a:1b:2c:3d:4e:5f connected");
  EXPECT_EQ(status_texts::AuthenticatedText("00:13:d7:00:00:01"), "Adapter 00:13:d7:00:00:01 authenticated");
  // "x" shows that the address is placed into the text unchanged, without checking its format.
  EXPECT_EQ(status_texts::DisconnectedText("x"), "Adapter x disconnected");
}

}  // namespace

// The first field's width for the texts shown: the 1:2 share while the status fits it, more (taken from
// the customisation field, never below what that field's text needs) for a longer status.
TEST(StatusFieldWidth, TheStatusTakesWhatItNeedsFromTheCustomisationField) {
  struct Case {
    const char* what;
    // need0 and need1 are the widths that the status text and the customisation text need, and
    // expected is the first field's width.
    int total, need0, need1, expected;
  };
  // These cases agree with max(total / 3, min(need0, total - need1)). For example, 900, 560, 400
  // gives min(560, 500) = 500, which is above the share of 300. The 942 case has a share of 314,
  // so its 563 stays whole.
  const Case cases[] = {
      {"fits its share", 900, 200, 0, 300},
      {"exactly its share", 900, 300, 600, 300},
      {"the first start's hint, nothing customised", 942, 563, 0, 563},
      {"a long status beside a customisation source", 900, 560, 400, 500},
      {"the source needs more than the rest: the share stays", 900, 560, 700, 300},
      {"longer than the bar: the whole bar", 900, 1000, 0, 900},
      {"an empty bar", 0, 0, 0, 0},
  };
  // Each failure names its case.
  for (const Case& c : cases)
    EXPECT_EQ(status_texts::StatusFieldWidth(c.total, c.need0, c.need1), c.expected) << c.what;
}
