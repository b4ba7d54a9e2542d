// Session scripts over fixture images: the files written compared byte for byte, the list save that
// must leave no file behind, the change counts of the two saves, and scripts applied as a table of
// cases (names in either case, hexadecimal values, lists with empty fields, repeated elements, files
// that are refused as a whole).
#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <string>
#include <vector>

#include "SessionScript.h"
#include "custom_container_support.h"
#include "support/small_disk.h"

namespace {

using namespace customtest;

// Returns the whole file as a string, so the saves below are compared to the exact text including
// CR and LF.
std::string Read(const std::string& path) { return testsupport::ReadFile(path); }

// Copies the text's bytes unchanged, so a script's line ends reach ApplyXML as written.
void Write(const std::string& path, const std::string& text) { WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end())); }

// The value is read as a list of uint32_t, one per item, so single and list parameters compare
// alike. GetCustomParam is used without a null check, so the parameter must have been added.
std::vector<uint32_t> Items(const CustomParamContainer& c, t_param p) {
  std::vector<uint32_t> v;
  c.GetCustomParam(p)->GetValue(v);
  return v;
}

// Element lines end in CR LF, but the comment's inner lines end in a bare LF, and only its closing
// " -->" carries CR LF. The comment lists the flags of 0x05 (binary 0101), with the first and
// third set to 1.
TEST(SessionScriptSave, OptionClassCommentJoinedByLineFeedsOnlyItsEndCarriesCrLf) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  // A parameter must be added before its value can be set or saved.
  ASSERT_TRUE(k7.container.AddParam(bridgefw_igmp_snooping));
  ASSERT_TRUE(k7.container.SetParamValue(bridgefw_igmp_snooping, 0x05));
  const std::string path = k7.dir.file("session.xml");
  ASSERT_TRUE(k7.container.SaveContentToXML(path, {bridgefw_igmp_snooping}));
  EXPECT_EQ(Read(path),
            "<session>\r\n"
            "<param>\r\n"
            "<id>bridgefw_igmp_snooping</id>\r\n"
            "<value>05</value>\r\n"
            "<!-- \n"
            "\tIGMP_SNOOPING_ENABLE: 1\n"
            "\tIGMP_SNOOPING_LEAVE_SUPPR: 0\n"
            "\tIGMP_SNOOPING_JOIN_SUPPR: 1\n"
            "\tIGMP_SNOOPING_IOTJOIN_SUPPR: 0\n"
            " -->\r\n"
            "</param>\r\n"
            "</session>\r\n");
}

TEST(SessionScriptSave, ListParameterAsCommaSeparatedItemsWithoutComment) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  ASSERT_TRUE(k7.container.AddParam(classifier_rules_matching_order));
  // Five one-byte items are written below as two-digit hex joined by commas, with no comment
  // element.
  ASSERT_TRUE(k7.container.SetParamValue(classifier_rules_matching_order, std::vector<uint8_t>{1, 2, 3, 4, 5}));
  const std::string path = k7.dir.file("session.xml");
  ASSERT_TRUE(k7.container.SaveContentToXML(path));
  EXPECT_EQ(Read(path),
            "<session>\r\n<param>\r\n<id>classifier_rules_matching_order</id>\r\n<value>01,02,03,04,05</value>\r\n"
            "</param>\r\n</session>\r\n");
}

TEST(SessionScriptSave, WideSingleItemsAreUpperCaseHexOfAtLeastTwoDigits) {
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(k3.loaded);
  ASSERT_TRUE(k3.container.AddParam(hardware_code));
  // A 16-bit value is written as upper-case hex, so 0x12ab appears as "12AB".
  ASSERT_TRUE(k3.container.SetParamValue(hardware_code, 0x12ab));
  const std::string path = k3.dir.file("s.xml");
  ASSERT_TRUE(k3.container.SaveContentToXML(path, {hardware_code}));
  EXPECT_EQ(Read(path), "<session>\r\n<param>\r\n<id>hardware_code</id>\r\n<value>12AB</value>\r\n</param>\r\n</session>\r\n");
}

TEST(SessionScriptSave, WholeSaveResetsTheChangeCountAWindowsScriptDoesNot) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  ASSERT_TRUE(k7.container.AddParam(bridgefw_igmp_snooping));
  ASSERT_TRUE(k7.container.AddParam(global_att));
  ASSERT_TRUE(k7.container.SetParamValue(bridgefw_igmp_snooping, 0x03));
  ASSERT_TRUE(k7.container.SetParamValue(global_att, 0x09));
  // Both setters count as changes.
  ASSERT_EQ(k7.container.GetNumParamsModified(), 2);
  ASSERT_TRUE(k7.container.SaveContentToXML(k7.dir.file("window.xml"), {global_att}));
  // A save of a window list leaves the change count alone, even for the parameter it wrote.
  EXPECT_EQ(k7.container.GetNumParamsModified(), 2);
  // Only the listed parameters are written.
  EXPECT_EQ(Read(k7.dir.file("window.xml")).find("bridgefw"), std::string::npos);
  ASSERT_TRUE(k7.container.SaveContentToXML(k7.dir.file("all.xml")));
  // Only the whole save clears the count.
  EXPECT_EQ(k7.container.GetNumParamsModified(), 0);
  const std::string all = Read(k7.dir.file("all.xml"));
  // bridgefw_igmp_snooping, added first, is written before global_att.
  EXPECT_LT(all.find("<id>bridgefw_igmp_snooping</id>"), all.find("<id>global_att</id>"));
}

// A failed list save keeps the user's older script of that name; a file the save itself created is
// not left behind.
TEST(SessionScriptSave, ListNamingAParameterTheContainerLacksKeepsTheOlderFile) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  ASSERT_TRUE(k7.container.AddParam(global_att));
  const std::string path = k7.dir.file("session.xml");
  Write(path, "older script");
  // bridgefw_igmp_snooping was never added, so the list save fails, and it must fail without
  // touching the existing file.
  EXPECT_FALSE(k7.container.SaveContentToXML(path, {global_att, bridgefw_igmp_snooping}));
  EXPECT_EQ(Read(path), "older script");
  const std::string fresh = k7.dir.file("fresh.xml");
  EXPECT_FALSE(k7.container.SaveContentToXML(fresh, {global_att, bridgefw_igmp_snooping}));
  // Where no file existed, the failed save leaves none.
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

// On a full disk and in a folder that refuses files, both saves fail and leave the older script byte
// for byte, with no temporary file beside it; where there was no script, none is left.
TEST(SessionScriptSave, FailedWriteKeepsTheOlderScript) {
  // Two ways of spoiling the disk, times whole or list save, times with or without an older
  // script, gives eight runs.
  for (bool (testsupport::SmallDisk::*spoil)() : {&testsupport::SmallDisk::Fill, &testsupport::SmallDisk::MakeReadOnly}) {
    for (bool whole : {true, false}) {
      for (bool hadOne : {true, false}) {
        LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
        ASSERT_TRUE(k7.loaded);
        ASSERT_TRUE(k7.container.AddParam(global_att));
        ASSERT_TRUE(k7.container.SetParamValue(global_att, 0x09));
        testsupport::SmallDisk disk;
        // GTEST_SKIP returns from the test, so every remaining combination is skipped too.
        if (!disk.ok()) GTEST_SKIP() << disk.why();
        const std::string path = disk.file("session.xml");
        // The older script's exact content, compared whole after the failed save.
        const std::string older(4053, 'o');
        if (hadOne) Write(path, older);
        // The disk is spoiled only after the older script is written, so that file is already in
        // place.
        ASSERT_TRUE((disk.*spoil)());
        SCOPED_TRACE(std::string(spoil == &testsupport::SmallDisk::Fill ? "full disk, " : "read-only, ") +
                     (whole ? "whole container, " : "window list, ") + (hadOne ? "older script" : "no script"));
        EXPECT_FALSE(whole ? k7.container.SaveContentToXML(path) : k7.container.SaveContentToXML(path, {global_att}));
        if (hadOne) {
          EXPECT_EQ(Read(path), older);
        }
        // Files() lists what is left on the small disk. Only session.xml may remain, and only when
        // it was there before.
        EXPECT_EQ(disk.Files(), hadOne ? "session.xml" : "");
        EXPECT_EQ(k7.container.GetNumParamsModified(), 1);  // not saved: still a change
      }
    }
  }
}

TEST(SessionScriptSave, ParametersTheImageLacksAreSkipped) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  // The K7 image gives this parameter's descriptor an empty name.
  ASSERT_FALSE(Descriptor(FLASH_TYPE_K7_PARAMCONFIG, pbo_rx_linearity_table_index).name.size());
  ASSERT_TRUE(k7.container.AddParam(pbo_rx_linearity_table_index));
  ASSERT_TRUE(k7.container.AddParam(global_att));
  ASSERT_TRUE(k7.container.SetParamValue(global_att, 0x02));
  const std::string path = k7.dir.file("s.xml");
  // Unlike a parameter missing from the container, which fails the save, a parameter the image
  // lacks is skipped, and the save succeeds.
  ASSERT_TRUE(k7.container.SaveContentToXML(path, {pbo_rx_linearity_table_index, global_att}));
  EXPECT_EQ(Read(path), "<session>\r\n<param>\r\n<id>global_att</id>\r\n<value>02</value>\r\n</param>\r\n</session>\r\n");
}

// A default container has no image, so both saves and the apply fail.
TEST(SessionScriptSave, NothingWithoutAnImage) {
  testsupport::ScratchDir dir;
  CustomParamContainer empty;
  EXPECT_FALSE(empty.SaveContentToXML(dir.file("a.xml")));
  EXPECT_FALSE(empty.SaveContentToXML(dir.file("b.xml"), {}));
  EXPECT_FALSE(empty.ApplyXML(dir.file("a.xml")));
  // The failed saves created no file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.xml")));
}

TEST(SessionScriptSave, ScriptWrittenAppliesBackToAnotherImage) {
  LoadedContainer from(FLASH_TYPE_K3_PARAMCONFIG), to(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(from.loaded && to.loaded);
  for (CustomParamContainer* c : {&from.container, &to.container}) {
    ASSERT_TRUE(c->AddParam(led_control));
    ASSERT_TRUE(c->AddParam(plconfig_alternate_mgmt_oui));
  }
  // The value uses all four bytes, including the top bit.
  ASSERT_TRUE(from.container.SetParamValue(led_control, 0x80402011u));
  ASSERT_TRUE(from.container.SetParamValue(plconfig_alternate_mgmt_oui, std::vector<uint8_t>{0x0A, 0x00, 0xFF}));
  const std::string path = from.dir.file("s.xml");
  ASSERT_TRUE(from.container.SaveContentToXML(path));
  ASSERT_TRUE(to.container.ApplyXML(path));
  EXPECT_EQ(Items(to.container, led_control), (std::vector<uint32_t>{0x80402011u}));
  EXPECT_EQ(Items(to.container, plconfig_alternate_mgmt_oui), (std::vector<uint32_t>{0x0A, 0x00, 0xFF}));
  // The zero item is written as "00".
  EXPECT_NE(Read(path).find("<value>0A,00,FF</value>"), std::string::npos);
}

// One script applied to a K3 image holding hardware_code (16 bits), bridgefw_igmp_snooping (8 bits)
// and the three-item plconfig_alternate_mgmt_oui.
struct ApplyCase {
  // Becomes the test's name through the naming lambda of INSTANTIATE_TEST_SUITE_P, so it must be
  // unique.
  const char* name;
  std::string body;  // the script's text; "<session>" is not added
  // The parameter whose value and flag are checked after the apply.
  t_param param;
  std::vector<uint32_t> expected;  // empty: the value stays as it was and is not flagged
  bool refused = false;            // the file is refused as a whole
};

class SessionScriptApply : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(SessionScriptApply, Case) {
  const ApplyCase& c = GetParam();
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(k3.loaded);
  // Every case starts from the same three parameters, whichever one it checks.
  for (t_param p : {hardware_code, bridgefw_igmp_snooping, plconfig_alternate_mgmt_oui}) ASSERT_TRUE(k3.container.AddParam(p));
  // Snapshots the value and the change count so a case can tell whether ApplyXML changed anything.
  const std::vector<uint32_t> before = Items(k3.container, c.param);
  const int changes = k3.container.GetNumParamsModified();
  const std::string path = k3.dir.file("script.xml");
  Write(path, c.body);
  EXPECT_EQ(k3.container.ApplyXML(path), !c.refused);
  const CustomParam* p = k3.container.GetCustomParam(c.param);
  // An empty expectation covers both refused scripts and scripts that never name the parameter.
  if (c.expected.empty()) {
    EXPECT_EQ(Items(k3.container, c.param), before);
    EXPECT_FALSE(p->IsAdaptorModified());
  } else {
    EXPECT_EQ(Items(k3.container, c.param), c.expected);
    EXPECT_TRUE(p->IsAdaptorModified());
  }
  // A value the script changed counts as a change of the file-loaded container.
  EXPECT_EQ(k3.container.GetNumParamsModified(), changes + (Items(k3.container, c.param) != before ? 1 : 0));
}

// Wraps entries in a session root whose lines end in CR LF.
std::string Script(const std::string& params) { return "<session>\r\n" + params + "</session>\r\n"; }
// Builds one entry in the same shape that SaveContentToXML writes.
std::string Param(const std::string& id, const std::string& value) {
  return "<param>\r\n<id>" + id + "</id>\r\n<value>" + value + "</value>\r\n</param>\r\n";
}

// Values are read as hex without 0x ("1234" gives 0x1234). A name matches only in all upper or all
// lower case. An empty list field is 0, and a trailing comma adds nothing. The first matching
// entry counts, and within one entry the last id and last value count. A script is applied all or
// nothing. Values for parameters the image lacks are not checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionScriptApply,
    ::testing::Values(
        ApplyCase{"UpperCaseName", Script(Param("HARDWARE_CODE", "1234")), hardware_code, {0x1234}},
        ApplyCase{"LowerCaseName", Script(Param("hardware_code", "0x0042")), hardware_code, {0x42}},
        ApplyCase{"MixedCaseNameIgnored", Script(Param("Hardware_Code", "1234")), hardware_code, {}},
        ApplyCase{"LowerCaseHexDigits", Script(Param("bridgefw_igmp_snooping", "1f")), bridgefw_igmp_snooping, {0x1F}},
        ApplyCase{"FirstOfTwoEntriesCounts", Script(Param("plconfig_alternate_mgmt_oui", "01,02,03") +
                                                  Param("plconfig_alternate_mgmt_oui", "04,05,06")),
                  plconfig_alternate_mgmt_oui, {1, 2, 3}},
        ApplyCase{"EmptyFieldIsZero", Script(Param("plconfig_alternate_mgmt_oui", "01,,03")), plconfig_alternate_mgmt_oui, {1, 0, 3}},
        ApplyCase{"TrailingCommaAddsNothing", Script(Param("plconfig_alternate_mgmt_oui", "07,08,09,")),
                  plconfig_alternate_mgmt_oui, {7, 8, 9}},
        // Values that do not fit their parameter refuse the whole script (they were applied as 0, cut
        // or clamped).
        ApplyCase{"LongerListIsRefused", Script(Param("plconfig_alternate_mgmt_oui", "1,2,3,4,5")),
                  plconfig_alternate_mgmt_oui, {}, true},
        ApplyCase{"ShorterListIsRefused", Script(Param("plconfig_alternate_mgmt_oui", "01,02")), plconfig_alternate_mgmt_oui, {}, true},
        ApplyCase{"NotHexIsRefused", Script(Param("bridgefw_igmp_snooping", " 3zz")), bridgefw_igmp_snooping, {}, true},
        ApplyCase{"NoDigitsIsRefused", Script(Param("bridgefw_igmp_snooping", "zz")), bridgefw_igmp_snooping, {}, true},
        ApplyCase{"EmptyValueIsRefused", Script("<param><id>bridgefw_igmp_snooping</id><value/></param>"),
                  bridgefw_igmp_snooping, {}, true},
        ApplyCase{"WiderThanTheItemIsRefused", Script(Param("hardware_code", "10000")), hardware_code, {}, true},
        ApplyCase{"WidestItemFits", Script(Param("hardware_code", " 0xFFFF ")), hardware_code, {0xFFFF}},
        ApplyCase{"ListItemWiderThanTheItemIsRefused", Script(Param("plconfig_alternate_mgmt_oui", "01,100,03")),
                  plconfig_alternate_mgmt_oui, {}, true},
        // A good value is not applied when a later one of the script does not fit.
        ApplyCase{"GoodValueBeforeABadOneIsNotApplied",
                  Script(Param("hardware_code", "1234") + Param("bridgefw_igmp_snooping", "100")), hardware_code, {}, true},
        // A value for a parameter the image does not hold is never applied, so it is not checked.
        ApplyCase{"BadValueOfAnotherParameterIsIgnored",
                  Script(Param("unknown_parameter", "zz") + Param("hardware_code", "0042")), hardware_code, {0x42}},
        ApplyCase{"LastIdAndLastValueCount",
                  Script("<param><id>nothing_here</id><id>bridgefw_igmp_snooping</id><value>01</value><value>02</value></param>"),
                  bridgefw_igmp_snooping, {2}},
        ApplyCase{"FirstMatchingParamCounts", Script(Param("bridgefw_igmp_snooping", "0A") + Param("bridgefw_igmp_snooping", "0B")),
                  bridgefw_igmp_snooping, {0x0A}},
        // Whichever form of the name comes first counts, upper or lower case.
        ApplyCase{"LowerCaseBeforeUpperCaseCounts",
                  Script(Param("bridgefw_igmp_snooping", "0A") + Param("BRIDGEFW_IGMP_SNOOPING", "0B")),
                  bridgefw_igmp_snooping, {0x0A}},
        ApplyCase{"UpperCaseBeforeLowerCaseCounts",
                  Script(Param("BRIDGEFW_IGMP_SNOOPING", "0C") + Param("bridgefw_igmp_snooping", "0D")),
                  bridgefw_igmp_snooping, {0x0C}},
        // An entry matched by an earlier id that a later id of the same entry overrides is not the match.
        ApplyCase{"EntryWhoseLastIdIsAnotherDoesNotMatch",
                  Script("<param><id>bridgefw_igmp_snooping</id><id>other</id><value>01</value></param>" +
                         Param("bridgefw_igmp_snooping", "02")),
                  bridgefw_igmp_snooping, {2}},
        ApplyCase{"OtherParametersKeepTheirValues", Script(Param("unknown_parameter", "01")), bridgefw_igmp_snooping, {}},
        ApplyCase{"NotASessionRoot", "<script>" + Param("bridgefw_igmp_snooping", "1f") + "</script>", bridgefw_igmp_snooping, {}, true},
        ApplyCase{"DoesNotParse", Script(Param("bridgefw_igmp_snooping", "1f")) + "<broken", bridgefw_igmp_snooping, {}, true},
        ApplyCase{"Truncated", "<session><param><id>bridgefw_igmp_snooping</id><value>1f</val", bridgefw_igmp_snooping, {}, true},
        ApplyCase{"EmptyFile", "", bridgefw_igmp_snooping, {}, true}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

TEST(SessionScriptApply, EqualValueIsWrittenAndFlaggedWithoutCountingAChange) {
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(k3.loaded);
  ASSERT_TRUE(k3.container.AddParam(bridgefw_igmp_snooping));
  uint8_t current = 0;
  // Reads the image's own value so the script can write it back unchanged.
  ASSERT_TRUE(k3.container.GetParamValue(bridgefw_igmp_snooping, current));
  char text[8];
  // "%.2X" gives at least two upper-case hex digits, the form a save writes for an 8-bit item.
  std::snprintf(text, sizeof text, "%.2X", current);
  const std::string path = k3.dir.file("s.xml");
  Write(path, Script(Param("BRIDGEFW_IGMP_SNOOPING", text)));
  ASSERT_TRUE(k3.container.ApplyXML(path));
  EXPECT_TRUE(k3.container.GetCustomParam(bridgefw_igmp_snooping)->IsAdaptorModified());
  // Writing an equal value sets the adaptor flag but does not count as a change.
  EXPECT_EQ(k3.container.GetNumParamsModified(), 0);
}

TEST(SessionScriptApply, MissingFileIsRefused) {
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(k3.loaded);
  EXPECT_FALSE(k3.container.ApplyXML(k3.dir.file("nowhere.xml")));
}

// Scripts are refused from their size before they are read: a file of exactly the limit is read, one
// byte more is refused with a reason naming the limit, and so is a device that never ends.
TEST(SessionScriptApply, SizeLimit) {
  // A complete, valid script; the padding after it keeps the script itself unchanged.
  const std::string head = Script(Param("bridgefw_igmp_snooping", "1f"));
  const std::string tail = "-->";
  // `size` bytes: the script, then a comment padded to the size.
  auto scriptOf = [&](uint64_t size) {
    // Builds exactly `size` bytes: the head, "<!--", blanks, then "-->". The size must be at least
    // the head plus 7 bytes.
    std::string text = head + "<!--";
    text.append(static_cast<size_t>(size) - text.size() - tail.size(), ' ');
    return text + tail;
  };
  struct Case {
    const char* name;
    uint64_t size;  // 0: the path is a device, not a file
    bool applied;
  };
  const Case cases[] = {
      {"AtTheLimit", kSessionScriptMaxSize, true},
      {"OneBytePastTheLimit", kSessionScriptMaxSize + 1, false},
      {"DeviceWithoutEnd", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
    ASSERT_TRUE(k3.loaded);
    ASSERT_TRUE(k3.container.AddParam(bridgefw_igmp_snooping));
    // /dev/zero yields zero bytes without end and is used when the case size is 0.
    std::string path = "/dev/zero";
    if (c.size) {
      path = k3.dir.file("big.xml");
      Write(path, scriptOf(c.size));
      // Confirms the file is exactly the case size, so the two boundary cases test the limit
      // itself.
      ASSERT_EQ(std::filesystem::file_size(path), c.size);
    }
    std::string why;
    // The reason is printed when the outcome differs from the expectation.
    EXPECT_EQ(k3.container.ApplyXML(path, &why), c.applied) << why;
    // The flag is set only when the script was applied, so a refused script changed nothing.
    EXPECT_EQ(k3.container.GetCustomParam(bridgefw_igmp_snooping)->IsAdaptorModified(), c.applied);
    // A refused script's reason must state the limit in both megabytes and bytes.
    if (!c.applied) { EXPECT_NE(why.find("limited to 2 MB (2000000 bytes)"), std::string::npos) << why; }
  }
}

// Reads the value text of an id from a script file without applying it.
TEST(SessionScriptRead, ValueOfAnIdWithoutRegardToCase) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("s.xml");
  Write(path, Script(Param("Global_Att", "0A") + Param("global_att", "0B")));
  std::string value;
  // The match ignores case, unlike ApplyXML, so "Global_Att" matches and, coming first, gives the
  // raw text "0A".
  EXPECT_TRUE(CustomParamContainer::GetParamValueFromXML(path, "GLOBAL_ATT", value));
  EXPECT_EQ(value, "0A");
  // An id no entry holds gives false.
  EXPECT_FALSE(CustomParamContainer::GetParamValueFromXML(path, "other", value));
  Write(path, "<other>" + Param("global_att", "0A") + "</other>");
  // Under a root other than session, no value is found.
  EXPECT_FALSE(CustomParamContainer::GetParamValueFromXML(path, "global_att", value));
}

}  // namespace
