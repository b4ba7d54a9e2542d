// The rules beside the parameter windows, without a display: the readers of typed numbers and stored
// texts, what the weak-sister boxes show and write per image family and revision, and what the
// passwords window derives and writes, in which order, and what a refusal leaves written.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "TypedTextRules.h"
#include "UserManufacIDRules.h"
#include "WeakSisterRules.h"
#include "settings_test_support.h"

namespace {

using namespace settingstest;
using namespace settings_rules;

// --- typed numbers

struct NumberCase {
  const char* text;
  bool strict;       // a signed 32-bit decimal
  int32_t value;     // when strict
  bool fits16;       // and within 0 to 65535
};
// gtest finds this overload by argument-dependent lookup and prints a failing case as its quoted
// text instead of the struct's raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Each NumberCase row runs WholeTextIsADecimalNumber once.
class TypedNumbers : public testing::TestWithParam<NumberCase> {};

// Both readers get the same text, so one row fixes the signed 32-bit outcome and the 0 to 65535
// outcome together. For example, "65536" is a strict number but does not fit 16 bits.
TEST_P(TypedNumbers, WholeTextIsADecimalNumber) {
  const NumberCase& c = GetParam();
  // Sentinel value that no row expects, so a reader that wrote its output while refusing the text
  // would be caught.
  int32_t value = -12345;
  EXPECT_EQ(ReadStrictDecimal(c.text, value), c.strict);
  EXPECT_EQ(value, c.strict ? c.value : -12345);  // untouched when refused
  // The same sentinel check for the 16-bit reader.
  uint16_t v16 = 777;
  EXPECT_EQ(ReadU16Decimal(c.text, v16), c.fits16);
  // The cast matters only when fits16 holds; for example, "65535" gives 65535. Otherwise the
  // expected value is the untouched 777.
  EXPECT_EQ(v16, c.fits16 ? static_cast<uint16_t>(c.value) : 777);
}

// The rows accept leading whitespace (" 25", "\t\n25") and refuse anything after the digits ("25
// ", "25ab", "1e3", "0x19"). A sign alone is refused, "+7" gives 7, and "-0" gives 0. At the
// edges, "2147483648" and "-2147483649" fall outside int32 and are refused, while "-2147483648"
// gives INT32_MIN.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedNumbers,
    testing::Values(NumberCase{"25", true, 25, true}, NumberCase{" 25", true, 25, true},
                    NumberCase{"\t\n25", true, 25, true}, NumberCase{"25 ", false, 0, false},
                    NumberCase{"25ab", false, 0, false}, NumberCase{"0x19", false, 0, false},
                    NumberCase{"", false, 0, false}, NumberCase{"   ", false, 0, false},
                    NumberCase{"-", false, 0, false}, NumberCase{"+", false, 0, false},
                    NumberCase{"+7", true, 7, true}, NumberCase{"- 7", false, 0, false},
                    NumberCase{"0", true, 0, true}, NumberCase{"-0", true, 0, true},
                    NumberCase{"00050", true, 50, true}, NumberCase{"65535", true, 65535, true},
                    NumberCase{"65536", true, 65536, false}, NumberCase{"-1", true, -1, false},
                    NumberCase{"2147483647", true, 2147483647, false},
                    NumberCase{"2147483648", false, 0, false},
                    NumberCase{"-2147483648", true, INT32_MIN, false},
                    NumberCase{"-2147483649", false, 0, false},
                    NumberCase{"99999999999999999999999", false, 0, false}, NumberCase{"1e3", false, 0, false},
                    NumberCase{"\xD9\xA3", false, 0, false}));  // an Arabic-Indic digit is no decimal digit

// --- texts

TEST(TypedTexts, Utf8FormsLengthsAndPrefixes) {
  const std::string e = "\xC3\xA9";  // é, two bytes
  // The empty string counts as well-formed.
  EXPECT_TRUE(IsWellFormedUtf8(""));
  // A mix of ASCII and multi-byte sequences passes as a whole.
  EXPECT_TRUE(IsWellFormedUtf8("abc" + e + "\xE2\x82\xAC" + "\xF0\x9F\x98\x80"));
  // Each listed byte string must be refused. The streamed text names the failing one, because the
  // loop gives no name of its own.
  for (const char* bad : {"\xFF", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"})
    EXPECT_FALSE(IsWellFormedUtf8(bad)) << testing::PrintToString(std::string(bad));
  // For ASCII, characters and bytes agree: 40 bytes give 40.
  EXPECT_EQ(Utf8Length(std::string(40, 'x')), 40u);
  std::string forty;
  // Forty two-byte letters make 80 bytes, so Utf8Length counts characters, not bytes.
  for (int i = 0; i < 40; ++i) forty += e;
  EXPECT_EQ(forty.size(), 80u);
  EXPECT_EQ(Utf8Length(forty), 40u);
  EXPECT_EQ(Utf8Length("a\xFF" "b"), 3u);  // a stray byte counts as one
  // The prefix is measured in characters: 3 letters take 6 bytes, and no two-byte letter is split.
  EXPECT_EQ(Utf8Prefix(forty, 3), e + e + e);
  // Asking for more characters than the text holds returns the whole text.
  EXPECT_EQ(Utf8Prefix("ab", 5), "ab");
  // The limit is in bytes: 40 characters in 80 bytes are refused, 64 ASCII bytes fit, and 65 do
  // not.
  EXPECT_FALSE(FitsTextParam(forty));
  EXPECT_TRUE(FitsTextParam(std::string(64, 'h')));
  EXPECT_FALSE(FitsTextParam(std::string(65, 'h')));
  EXPECT_FALSE(FitsTextParam(std::string(63, 'h') + e));  // 63 characters, 65 bytes
}

// Each buffer is read up to its first zero byte, or to its end when it has none. Bytes that are
// not UTF-8 are replaced and reported through wellFormed, so the shown text is well-formed either
// way.
TEST(TypedTexts, StoredTextEndsAtTheFirstZeroAndMarksBytesThatAreNotUtf8) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::string text;
    bool wellFormed;
  };
  // A full 64-byte parameter with no zero, read to its end.
  const std::vector<uint8_t> full(64, 'Q');
  const Case cases[] = {
      {TextBytes("Living room"), "Living room", true},
      {full, std::string(64, 'Q'), true},  // no terminating zero
      {{'a', 'b', 0, 'c', 'd'}, "ab", true},
      {std::vector<uint8_t>(64, 0), "", true},
      {{'A', 0xFF, 'B', 0}, "A\xEF\xBF\xBD" "B", false},
      {{0xC3, 0xA9, 0}, "\xC3\xA9", true},
      {{0xC3, 0}, "\xEF\xBF\xBD", false},  // a character cut by the zero
      {std::vector<uint8_t>(64, 0xFF), [] {
         // Expects one replacement sequence per erased byte: 64 bytes become 64 sequences, 192
         // bytes in all.
         std::string s;
         for (int i = 0; i < 64; ++i) s += "\xEF\xBF\xBD";
         return s;
       }(), false},  // erased flash
  };
  for (const Case& c : cases) {
    const StoredText shown = ReadStoredText(c.bytes);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.wellFormed, c.wellFormed);
    // Whatever the stored bytes, the shown text itself passes the UTF-8 check.
    EXPECT_TRUE(IsWellFormedUtf8(shown.text));
  }
}

// The folder is everything before the last slash. A file at the root keeps "/", and a bare name
// gives an empty folder.
TEST(TypedTexts, FolderOfAChosenFile) {
  EXPECT_EQ(FolderOf("/home/ann/scripts/session.xml"), "/home/ann/scripts");
  EXPECT_EQ(FolderOf("/session.xml"), "/");
  EXPECT_EQ(FolderOf("session.xml"), "");
}

// --- weak sister

struct ImageCase {
  // Used as the test's name through the instantiation's name generator and PrintTo.
  const char* name;
  // Together with revision, selects the image that LoadInto builds.
  t_flash_type kind;
  uint32_t revision;
};
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

// The images listed below, each of which is expected to show the threshold boxes disabled.
class WeakSisterWithoutThresholds : public testing::TestWithParam<ImageCase> {};

TEST_P(WeakSisterWithoutThresholds, BoxesDisabledAndOkWritesNothing) {
  CustomParamContainer box;
  WeakSisterHelper helper;
  // Asserted, so a failed load ends the case instead of testing an empty container.
  ASSERT_TRUE(LoadInto(box, helper, GetParam().kind, GetParam().revision));
  // The revision itself is supported, so the disabled boxes are not explained by an image the
  // container rejects.
  ASSERT_TRUE(box.IsFlashSVNRevisionSupported());
  const WeakSisterRules::View view = WeakSisterRules::Show(box);
  EXPECT_FALSE(view.low.enabled);
  EXPECT_FALSE(view.avg.enabled);
  EXPECT_EQ(view.low.text, "");
  // Nothing is read from the boxes: bad text is no refusal, good text no write.
  EXPECT_TRUE(WeakSisterRules::Save(box, "not a number", ""));
  EXPECT_TRUE(WeakSisterRules::Save(box, "7", "8"));
  // Neither Save call modified any parameter.
  EXPECT_EQ(box.GetNumParamsModified(), 0);
}

INSTANTIATE_TEST_SUITE_P(Images, WeakSisterWithoutThresholds,
                         testing::Values(ImageCase{"K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev},
                                         ImageCase{"K4_block_A", FLASH_TYPE_K4_PARAMCONFIG_A, kK4Rev},
                                         ImageCase{"K7_before_10101", FLASH_TYPE_K7_PARAMCONFIG, kK7RevOld},
                                         ImageCase{"K7_10290", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev10290}),
                         [](const testing::TestParamInfo<ImageCase>& i) { return std::string(i.param.name); });

// A K7 image with thresholds 50 and 100. `changes` holds the modification count after those
// presets, because the presets themselves count.
class WeakSisterK7 : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadInto(box, helper, FLASH_TYPE_K7_PARAMCONFIG, kK7Rev));
    // Written as uint16_t, the same width that Value reads back.
    ASSERT_TRUE(box.SetParamValue(weak_syster_low_thr, uint16_t{50}));
    ASSERT_TRUE(box.SetParamValue(weak_syster_avg_thr, uint16_t{100}));
    changes = box.GetNumParamsModified();
  }
  // Reads a threshold as 16 bits. A failed read is reported by the EXPECT, and 0 is returned.
  uint16_t Value(t_param p) {
    uint16_t v = 0;
    EXPECT_TRUE(box.GetParamValue(p, v));
    return v;
  }
  CustomParamContainer box;
  WeakSisterHelper helper;
  int changes = 0;
};

TEST_F(WeakSisterK7, ShowsTheStoredThresholdsAndWritesOnlyChanges) {
  const WeakSisterRules::View view = WeakSisterRules::Show(box);
  EXPECT_TRUE(view.low.enabled);
  EXPECT_TRUE(view.avg.enabled);
  EXPECT_EQ(view.low.text, "50");
  EXPECT_EQ(view.avg.text, "100");
  // Typing back the stored values writes nothing: the count stays at the baseline.
  EXPECT_TRUE(WeakSisterRules::Save(box, "50", "100"));
  EXPECT_EQ(box.GetNumParamsModified(), changes);
  // 0 switches the function off; a blank before the number is allowed.
  EXPECT_TRUE(WeakSisterRules::Save(box, "0", " 25"));
  EXPECT_EQ(Value(weak_syster_low_thr), 0);
  EXPECT_EQ(Value(weak_syster_avg_thr), 25);
  // Two changed values add exactly two modifications.
  EXPECT_EQ(box.GetNumParamsModified(), changes + 2);
  // 65535, the top of the 16-bit range, is accepted.
  EXPECT_TRUE(WeakSisterRules::Save(box, "65535", "65535"));
  EXPECT_EQ(Value(weak_syster_low_thr), 65535);
}

// Both boxes are checked before either is written, so one bad box leaves both values and the count
// as SetUp left them.
TEST_F(WeakSisterK7, OneBadBoxWritesNeither) {
  // Each pair has one bad box, in either position. 4294967346 equals 50 modulo 2^32, so a reader
  // that wrapped around would have passed it as the stored value.
  const std::pair<const char*, const char*> refused[] = {
      {"25 ", "60"}, {"60", "25ab"}, {"0x19", "60"}, {"", "60"}, {"60", ""},
      {"65536", "60"}, {"60", "-1"}, {"70000", "60"}, {"-65536", "60"}, {"4294967346", "60"}};
  for (const auto& r : refused) {
    EXPECT_FALSE(WeakSisterRules::Save(box, r.first, r.second)) << r.first << " / " << r.second;
    EXPECT_EQ(Value(weak_syster_low_thr), 50);
    EXPECT_EQ(Value(weak_syster_avg_thr), 100);
    EXPECT_EQ(box.GetNumParamsModified(), changes);
  }
}

// --- passwords and identifiers

class PasswordsRules : public testing::Test {
 protected:
  // An ASSERT inside a void helper ends only the helper; the calling test goes on.
  void Load(t_flash_type kind, uint32_t revision) {
    ASSERT_TRUE(LoadInto(box, helper, kind, revision));
    ASSERT_TRUE(box.IsFlashSVNRevisionSupported());
  }
  // Every test starts on K7 at kK7Rev. Tests that need another family call Unload and then Load.
  void SetUp() override { Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev); }
  // The read's result is ignored, so a failed read shows up as an empty vector.
  std::vector<uint8_t> Bytes(t_param p) {
    std::vector<uint8_t> b;
    box.GetParamValue(p, b);
    return b;
  }
  // Reads the four 32-bit DAK words and joins them into 16 bytes with WordsToDak, in the order
  // WordsAreBigEndianKeyBytes pins down.
  std::vector<uint8_t> Dak() {
    std::array<uint32_t, 4> w{};
    const t_param ps[4] = {plconfig_manufacturer_dak_1, plconfig_manufacturer_dak_2, plconfig_manufacturer_dak_3,
                           plconfig_manufacturer_dak_4};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(box.GetParamValue(ps[i], w[i]));
    return UserManufacIDRules::WordsToDak(w);
  }
  // Every key parameter as stored.
  struct Keys {
    std::vector<uint8_t> dak, mNmk, mNid, uNmk, uNid;
    // Compares all five parameters, so "nothing changed" is a single check. Tests use EXPECT_TRUE
    // because Keys has no printer.
    bool operator==(const Keys& o) const {
      return dak == o.dak && mNmk == o.mNmk && mNid == o.mNid && uNmk == o.uNmk && uNid == o.uNid;
    }
  };
  Keys Stored() {
    return {Dak(), Bytes(plconfig_manufacturer_nmk), Bytes(plconfig_manufacturer_nid), Bytes(plconfig_user_nmk),
            Bytes(plconfig_user_nid)};
  }
  // The view is taken fresh from the box, as an opened window would take it. Passing &keys lets
  // tests count derivation calls.
  UserManufacIDRules::Outcome Save(const UserManufacIDRules::Typed& typed) {
    return UserManufacIDRules::Save(box, UserManufacIDRules::Show(box), typed, &keys);
  }
  // What the window shows, as typed back unchanged.
  UserManufacIDRules::Typed Unchanged() {
    // Only the texts are copied from the view. The password fields keep what a default Typed
    // holds, which the tests treat as empty passwords.
    UserManufacIDRules::Typed t;
    const UserManufacIDRules::View v = UserManufacIDRules::Show(box);
    for (size_t i = 0; i < UserManufacIDRules::kTextFields; ++i) t.texts[i] = v.texts[i].text;
    return t;
  }
  CustomParamContainer box;
  UserManufacIDHelper helper;
  LibraryKeys keys;
};

TEST_F(PasswordsRules, PublishedDerivationsReachTheKeyParametersAndTheReadOuts) {
  for (t_flash_type kind : {FLASH_TYPE_K7_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG}) {
    SCOPED_TRACE(kind);
    // Unload comes first, so the second family starts from a fresh container.
    box.Unload();
    Load(kind, kind == FLASH_TYPE_K3_PARAMCONFIG ? kK3Rev : kK7Rev);
    UserManufacIDRules::Typed typed = Unchanged();
    typed.dpw = kDpw;
    typed.manufNpw = kNpw;
    typed.userNpw = kNpw2;
    const UserManufacIDRules::Outcome out = Save(typed);
    ASSERT_EQ(out.refusal, UserManufacIDRules::Refusal::kNone);
    EXPECT_EQ(out.dak, Hex(kDpwDak));
    EXPECT_EQ(out.manufNmk, Hex(kNpwNmk));
    EXPECT_EQ(out.manufNid, Hex(kNpwNid));
    EXPECT_EQ(out.userNmk, Hex(kNpw2Nmk));
    ASSERT_EQ(out.userNid.size(), 7u);
    // The mask keeps bits 4 and 5 of the NID's last byte.
    EXPECT_EQ(out.userNid[6] & 0x30, 0);  // security level 0
    // Stored: the DAK big-endian in 10 to 13 (byte 0 the most significant byte of 10).
    uint32_t dak1 = 0;
    ASSERT_TRUE(box.GetParamValue(plconfig_manufacturer_dak_1, dak1));
    // Hex(kDpwDak) begins with ab f5 25 80; read most significant byte first, these give
    // 0xabf52580.
    EXPECT_EQ(dak1, 0xabf52580u);
    const Keys stored = Stored();
    EXPECT_EQ(stored.dak, Hex(kDpwDak));
    EXPECT_EQ(stored.mNmk, Hex(kNpwNmk));
    EXPECT_EQ(stored.mNid, Hex(kNpwNid));
    EXPECT_EQ(stored.uNmk, Hex(kNpw2Nmk));
    // The user NID is compared with the outcome, because no published NID for kNpw2 is given.
    EXPECT_EQ(stored.uNid, out.userNid);
    // The read-outs of the next opening.
    const UserManufacIDRules::View again = UserManufacIDRules::Show(box);
    EXPECT_EQ(again.dak, Hex(kDpwDak));
    EXPECT_EQ(again.manufNmk, Hex(kNpwNmk));
    EXPECT_EQ(again.manufNid, Hex(kNpwNid));
    EXPECT_EQ(again.userNmk, Hex(kNpw2Nmk));
  }
}

TEST_F(PasswordsRules, SamePasswordGivesTheSameKeysInBothPlaces) {
  UserManufacIDRules::Typed typed = Unchanged();
  // The same network password for both owners must give identical NMK and NID bytes.
  typed.manufNpw = typed.userNpw = kNpw;
  ASSERT_EQ(Save(typed).refusal, UserManufacIDRules::Refusal::kNone);
  EXPECT_EQ(Bytes(plconfig_manufacturer_nmk), Bytes(plconfig_user_nmk));
  EXPECT_EQ(Bytes(plconfig_manufacturer_nid), Bytes(plconfig_user_nid));
}

TEST_F(PasswordsRules, EmptyPasswordsLeaveTheKeysAndWriteOnlyChangedTexts) {
  // Distinct stored texts first, so Unchanged carries non-empty texts back.
  for (size_t i = 0; i < UserManufacIDRules::kTextFields; ++i)
    box.SetParamValue(UserManufacIDRules::kTexts[i].param, TextBytes("name " + std::to_string(i)));
  const Keys before = Stored();
  const int settled = box.GetNumParamsModified();
  // Unchanged: nothing written, nothing derived.
  ASSERT_EQ(Save(Unchanged()).refusal, UserManufacIDRules::Refusal::kNone);
  EXPECT_EQ(box.GetNumParamsModified(), settled);
  EXPECT_TRUE(Stored() == before);
  // With empty passwords, no derivation runs at all.
  EXPECT_EQ(keys.calls, 0);
  UserManufacIDRules::Typed typed = Unchanged();
  typed.texts[UserManufacIDRules::kUserAvlnHfid] = "Upstairs";
  ASSERT_EQ(Save(typed).refusal, UserManufacIDRules::Refusal::kNone);
  // One edited text gives exactly one modification.
  EXPECT_EQ(box.GetNumParamsModified(), settled + 1);
  EXPECT_EQ(Bytes(statinfo_user_avln_hfid), TextBytes("Upstairs"));
  EXPECT_TRUE(Stored() == before);
}

struct LengthCase {
  const char* name;
  size_t chars;
  bool twoByte;  // letters that take two bytes in UTF-8
  int field;     // 0 DPW, 1 manufacturer NPW, 2 user NPW
  UserManufacIDRules::Refusal refusal;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

// The PasswordsRules fixture with a LengthCase parameter on top.
class PasswordLengths : public PasswordsRules, public testing::WithParamInterface<LengthCase> {};

TEST_P(PasswordLengths, AtTheBoundaries) {
  const LengthCase& c = GetParam();
  std::string password;
  // Two-byte letters double the byte count: for example, 40 letters take 80 bytes.
  for (size_t i = 0; i < c.chars; ++i) password += c.twoByte ? "\xC3\xA9" : "k";
  UserManufacIDRules::Typed typed = Unchanged();
  (c.field == 0 ? typed.dpw : c.field == 1 ? typed.manufNpw : typed.userNpw) = password;
  const Keys before = Stored();
  const UserManufacIDRules::Outcome out = Save(typed);
  EXPECT_EQ(out.refusal, c.refusal);
  if (c.refusal != UserManufacIDRules::Refusal::kNone) {
    EXPECT_TRUE(Stored() == before) << "a refused password wrote keys";
    return;
  }
  const Keys after = Stored();
  // An accepted password changes the key of its own owner.
  if (c.field == 0) { EXPECT_NE(after.dak, before.dak); }
  if (c.field == 1) { EXPECT_NE(after.mNmk, before.mNmk); }
  if (c.field == 2) { EXPECT_NE(after.uNmk, before.uNmk); }
}

using R = UserManufacIDRules::Refusal;
// Lengths are counted in characters: a DPW needs 16 to 64 and an NPW 8 to 64. "dpw8TwoByte" is 16
// bytes but only 8 characters and is still refused. The 40-letter two-byte rows pass the length
// rule and are refused at the derivation step.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordLengths,
    testing::Values(LengthCase{"dpw15", 15, false, 0, R::kDpwLength}, LengthCase{"dpw16", 16, false, 0, R::kNone},
                    LengthCase{"dpw64", 64, false, 0, R::kNone}, LengthCase{"dpw65", 65, false, 0, R::kDpwLength},
                    LengthCase{"dpw40TwoByte", 40, true, 0, R::kDakRefused},
                    LengthCase{"dpw8TwoByte", 8, true, 0, R::kDpwLength},
                    LengthCase{"manufNpw7", 7, false, 1, R::kNpwLength}, LengthCase{"manufNpw8", 8, false, 1, R::kNone},
                    LengthCase{"manufNpw64", 64, false, 1, R::kNone},
                    LengthCase{"manufNpw65", 65, false, 1, R::kNpwLength},
                    LengthCase{"manufNpw40TwoByte", 40, true, 1, R::kNmkRefused},
                    LengthCase{"userNpw7", 7, false, 2, R::kNpwLength}, LengthCase{"userNpw64", 64, false, 2, R::kNone},
                    LengthCase{"userNpw40TwoByte", 40, true, 2, R::kNmkRefused}),
    [](const testing::TestParamInfo<LengthCase>& i) { return std::string(i.param.name); });

TEST_F(PasswordsRules, ARefusalLeavesWrittenWhatCameBeforeIt) {
  struct Step {
    const char* name;
    std::string dpw, manufNpw, userNpw;
    R refusal;
    bool dak, manuf, user;  // written
  };
  // 16 characters, the shortest DPW the length table accepts.
  const std::string good16(16, 'd');
  std::string forty;  // 40 letters, 80 bytes
  for (int i = 0; i < 40; ++i) forty += "\xC3\xA9";
  // The rows fix the order DPW, manufacturer NPW, user NPW. A refusal leaves earlier keys written
  // and later ones untouched.
  const Step steps[] = {
      {"bad DPW", "short", kNpw, kNpw, R::kDpwLength, false, false, false},
      {"bad manufacturer NPW", good16, "short", kNpw, R::kNpwLength, true, false, false},
      {"bad user NPW", good16, kNpw, "short", R::kNpwLength, true, true, false},
      {"manufacturer NPW refused by the derivation", good16, forty, kNpw, R::kNmkRefused, true, false, false},
      {"user NPW refused by the derivation", good16, kNpw, forty, R::kNmkRefused, true, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // A fresh image for each step, so one step's writes do not show up in the next.
    box.Unload();
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    const Keys before = Stored();
    UserManufacIDRules::Typed typed = Unchanged();
    // A text is edited in every step, to show that texts are written even when a password is
    // refused.
    typed.texts[UserManufacIDRules::kUserStaHfid] = "Kitchen";
    typed.dpw = s.dpw;
    typed.manufNpw = s.manufNpw;
    typed.userNpw = s.userNpw;
    const UserManufacIDRules::Outcome out = Save(typed);
    EXPECT_EQ(out.refusal, s.refusal);
    EXPECT_EQ(Bytes(statinfo_user_sta_hfid), TextBytes("Kitchen"));  // texts come first
    const Keys after = Stored();
    // An owner's NMK and NID change together or not at all.
    EXPECT_EQ(after.dak != before.dak, s.dak);
    EXPECT_EQ(after.mNmk != before.mNmk, s.manuf);
    EXPECT_EQ(after.mNid != before.mNid, s.manuf);
    EXPECT_EQ(after.uNmk != before.uNmk, s.user);
    EXPECT_EQ(after.uNid != before.uNid, s.user);
    // The outcome carries for the read-outs exactly what was written.
    EXPECT_EQ(!out.dak.empty(), s.dak);
    EXPECT_EQ(!out.manufNmk.empty(), s.manuf);
    EXPECT_EQ(!out.userNmk.empty(), s.user);
  }
}

TEST_F(PasswordsRules, TextsTheWayTheyAreStoredAndShown) {
  // 64 ASCII characters: no terminating zero, shown again in full.
  UserManufacIDRules::Typed typed = Unchanged();
  typed.texts[UserManufacIDRules::kUserStaHfid] = std::string(64, 'S');
  // Cleared: 64 zero bytes, shown empty.
  typed.texts[UserManufacIDRules::kUserAvlnHfid] = "";
  ASSERT_EQ(Save(typed).refusal, R::kNone);
  EXPECT_EQ(Bytes(statinfo_user_sta_hfid), std::vector<uint8_t>(64, 'S'));
  // Clearing writes 64 zero bytes.
  EXPECT_EQ(Bytes(statinfo_user_avln_hfid), std::vector<uint8_t>(64, 0));
  UserManufacIDRules::View view = UserManufacIDRules::Show(box);
  EXPECT_EQ(view.texts[UserManufacIDRules::kUserStaHfid].text, std::string(64, 'S'));
  EXPECT_EQ(view.texts[UserManufacIDRules::kUserAvlnHfid].text, "");

  // Bytes after the first zero: the text before it shows; the next OK zeroes the rest.
  std::vector<uint8_t> tail = TextBytes("Hall");
  // "Hall" fills 4 bytes, so index 10 lies in the zero padding, after the terminating zero.
  tail[10] = 'x';
  ASSERT_TRUE(box.SetParamValue(odm_private_string, tail));
  view = UserManufacIDRules::Show(box);
  EXPECT_EQ(view.texts[UserManufacIDRules::kOdmString].text, "Hall");
  // The typed text equals the shown "Hall", yet the stored bytes differ from TextBytes("Hall").
  // The expected result has the stray 'x' zeroed.
  ASSERT_EQ(Save(Unchanged()).refusal, R::kNone);
  EXPECT_EQ(Bytes(odm_private_string), TextBytes("Hall"));

  // Bytes that are not UTF-8 stay unless the user edits the field.
  std::vector<uint8_t> latin1 = TextBytes("Caf");
  // Puts 0xE9 in place of the first padding zero, right after "Caf".
  latin1[3] = 0xE9;
  ASSERT_TRUE(box.SetParamValue(statinfo_manufacturer_sta_hfid, latin1));
  view = UserManufacIDRules::Show(box);
  EXPECT_FALSE(view.texts[UserManufacIDRules::kManufStaHfid].wellFormed);
  EXPECT_EQ(view.texts[UserManufacIDRules::kManufStaHfid].text, "Caf\xEF\xBF\xBD");
  ASSERT_EQ(Save(Unchanged()).refusal, R::kNone);
  // Unedited, the field keeps its original bytes rather than its replaced display form.
  EXPECT_EQ(Bytes(statinfo_manufacturer_sta_hfid), latin1);
  typed = Unchanged();
  typed.texts[UserManufacIDRules::kManufStaHfid] = "Caf\xC3\xA9";
  ASSERT_EQ(Save(typed).refusal, R::kNone);
  // An edited field is written as its UTF-8 bytes padded with zeros.
  EXPECT_EQ(Bytes(statinfo_manufacturer_sta_hfid), TextBytes("Caf\xC3\xA9"));
}

TEST_F(PasswordsRules, ATextOver64BytesIsRefusedBeforeAnythingIsWritten) {
  const std::vector<uint8_t> userSta = Bytes(statinfo_user_sta_hfid);
  const Keys before = Stored();
  std::string e32;
  for (int i = 0; i < 33; ++i) e32 += "\xC3\xA9";  // 33 characters, 66 bytes
  UserManufacIDRules::Typed typed = Unchanged();
  typed.texts[UserManufacIDRules::kUserStaHfid] = "Changed";
  // Another text and the DPW also changed, so the refusal must come before any of them is written.
  typed.texts[UserManufacIDRules::kOdmString] = e32;
  typed.dpw = kDpw;
  const UserManufacIDRules::Outcome out = Save(typed);
  EXPECT_EQ(out.refusal, R::kTextTooLong);
  // textField is the index of the field that was too long.
  EXPECT_EQ(out.textField, static_cast<size_t>(UserManufacIDRules::kOdmString));
  EXPECT_EQ(Bytes(statinfo_user_sta_hfid), userSta);
  EXPECT_TRUE(Stored() == before);
  EXPECT_EQ(keys.calls, 0);
  // 64 bytes of two-byte letters fit.
  typed.texts[UserManufacIDRules::kOdmString] = e32.substr(0, 64);
  EXPECT_EQ(Save(typed).refusal, R::kNone);
  EXPECT_EQ(Bytes(odm_private_string), std::vector<uint8_t>(e32.begin(), e32.begin() + 64));
}

TEST_F(PasswordsRules, K4BlockAManufacturerHfidsAreOutOfReachAndLeftOut) {
  box.Unload();
  Load(FLASH_TYPE_K4_PARAMCONFIG_A, kK4Rev);
  // A block-A image reports the TR-069 channel.
  ASSERT_EQ(box.GetFlashChannel(), PARAM_CHANNEL_K4_TR069);
  // Described by the tables, but kept in block B.
  ASSERT_TRUE(box.IsParamSupportedInTheFlash(statinfo_manufacturer_sta_hfid));
  const UserManufacIDRules::View view = UserManufacIDRules::Show(box);
  // The manufacturer HFIDs are described but shown disabled on this image.
  EXPECT_FALSE(view.texts[UserManufacIDRules::kManufStaHfid].enabled);
  EXPECT_FALSE(view.texts[UserManufacIDRules::kManufAvlnHfid].enabled);
  EXPECT_TRUE(view.texts[UserManufacIDRules::kUserStaHfid].enabled);
  EXPECT_TRUE(view.texts[UserManufacIDRules::kUserAvlnHfid].enabled);
  EXPECT_TRUE(view.texts[UserManufacIDRules::kOdmString].enabled);
  EXPECT_TRUE(view.dpwEnabled);
  EXPECT_TRUE(view.manufNpwEnabled);
  EXPECT_TRUE(view.userNpwEnabled);
  UserManufacIDRules::Typed typed = Unchanged();
  typed.texts[UserManufacIDRules::kManufStaHfid] = "never written";
  typed.texts[UserManufacIDRules::kUserStaHfid] = "Office";
  typed.dpw = kDpw;
  // Saved with the view taken before the edits, as the open window holds it.
  const UserManufacIDRules::Outcome out = UserManufacIDRules::Save(box, view, typed, &keys);
  EXPECT_EQ(out.refusal, R::kNone);
  EXPECT_EQ(Bytes(statinfo_user_sta_hfid), TextBytes("Office"));
  EXPECT_EQ(Dak(), Hex(kDpwDak));
}

// Word 0 takes bytes 0 to 3 with byte 0 most significant: 00 01 02 03 gives 0x00010203. Converting
// back restores the 16 bytes.
TEST(PasswordsRulesDak, WordsAreBigEndianKeyBytes) {
  const std::vector<uint8_t> dak = Hex("000102030405060708090a0b0c0d0e0f");
  const std::array<uint32_t, 4> words = UserManufacIDRules::DakToWords(dak);
  EXPECT_EQ(words[0], 0x00010203u);
  EXPECT_EQ(words[3], 0x0C0D0E0Fu);
  EXPECT_EQ(UserManufacIDRules::WordsToDak(words), dak);
}

}  // namespace
