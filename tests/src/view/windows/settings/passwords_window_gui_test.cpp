// The "DPW/NPW/HFIDs" window on a real display, opened as the main frame opens it and driven from
// inside its loop: published HomePlug AV derivations in the read-outs and the image, the password
// length boxes and the derivation's refusals with what they leave written, no field taking a 65th
// character, HFID texts over 64 bytes refused, and the manufacturer HFIDs of a K4 block-A image
// disabled. Without a running engine the window derives nothing and starts no engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "UserManufacIDWnd.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "param_window_driver.h"
#include "settings_test_support.h"
#include "support/wx_test_support.h"

namespace {

using namespace settingstest;
using Rules = UserManufacIDRules;

// The window's boxes must read these texts word for word, since each case compares dialogs.Boxes()
// with them exactly.
const std::string kDpwLengthBox = "The length of a DPW shall be between 16 and 64 characters inclusive.";
const std::string kNpwLengthBox = "The length of a NPW shall be between 8 and 64 characters inclusive.";

// Each appended pair is one two-byte UTF-8 letter, so n letters are n characters but 2n bytes: 40
// letters pass a 16-to-64 character check while taking 80 bytes.
std::string TwoByteLetters(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += "\xC3\xA9";
  return s;
}

// The read-out text of a key.
wxString ReadOut(const std::string& hex) { return common_ui::FormatByteArray(Hex(hex)); }

// Each test gets a fresh fixture: a K7 image loaded into `box`, the window's key derivation routed
// to `keys`, and every dialog answered by `dialogs` for the fixture's whole life.
class PasswordsWindowGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before any window opens; TearDown sets it back to nullptr.
    UserManufacIDWnd::SetKeyDerivationForTesting(&keys);
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  }
  void TearDown() override {
    UserManufacIDWnd::SetKeyDerivationForTesting(nullptr);
    // A wx assertion raised anywhere in the test lifts the count above the one captured when the
    // fixture was built.
    EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert();
  }
  const int asserts = testsupport::WxAssertCount();
  // Unloading first lets a test call Load again, as the K4 and refusal tests do. Writing "stored"
  // into every text field lets a test tell a text the window kept from one it rewrote.
  void Load(t_flash_type kind, uint32_t revision) {
    box.Unload();
    ASSERT_TRUE(LoadInto(box, helper, kind, revision));
    for (const Rules::TextFieldInfo& t : Rules::kTexts) box.SetParamValue(t.param, TextBytes("stored"));
  }
  // Reads back what the window wrote into the container when OK was accepted.
  std::vector<uint8_t> Bytes(t_param p) {
    std::vector<uint8_t> b;
    box.GetParamValue(p, b);
    return b;
  }
  // Opens the window, runs the steps inside its loop, and answers Cancel if it is still open.
  int Open(const std::function<void(UserManufacIDWnd&)>& steps) {
    // A new window on each call, so a reopened window shows only what the container holds now;
    // UpdateView fills its controls from it.
    UserManufacIDWnd wnd(nullptr, &helper, -1, wxDefaultPosition, wxDefaultSize);
    helper.UpdateView();
    return RunModal(wnd, [&] {
      steps(wnd);
      // A refused OK leaves the window modal; Cancel then ends its loop, so RunModal returns
      // instead of waiting on its watchdog.
      if (wnd.IsModal()) Click(wnd.GetCancelButton());
    });
  }
  CustomParamContainer box;
  UserManufacIDHelper helper;
  LibraryKeys keys;
  ScriptedDialogs dialogs;
};

TEST_F(PasswordsWindowGuiTest, PublishedDerivationsReachTheImageAndTheReadOuts) {
  bool closed = false;
  wxString dak, nmkM, nidM, nmkU;
  Open([&](UserManufacIDWnd& w) {
    EXPECT_EQ(w.GetTitle(), "DPW/NPW/HFIDs");
    ASSERT_EQ(w.GetNotebook()->GetPageCount(), 4u);
    EXPECT_EQ(w.GetNotebook()->GetPageText(0), "DPW / DAK");
    EXPECT_EQ(w.GetNotebook()->GetPageText(3), "USER HFID");
    Type(w.GetDpw(), kDpw);
    Type(w.GetNpwManufacturer(), kNpw);
    Type(w.GetNpwUser(), kNpw2);
    Type(w.GetText(Rules::kUserStaHfid), "Kitchen");
    Click(w.GetOkButton());
    // The window is still alive after OK, so its read-outs can be read once it has hidden.
    closed = !w.IsShown();
    dak = w.GetDak()->GetValue();
    nmkM = w.GetNmkManufacturer()->GetValue();
    nidM = w.GetNidManufacturer()->GetValue();
    nmkU = w.GetNmkUser()->GetValue();
  });
  EXPECT_TRUE(closed);
  // No dialog at all: every password passed its length check and both derivations succeeded.
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(dak, ReadOut(kDpwDak));
  EXPECT_EQ(nmkM, ReadOut(kNpwNmk));
  EXPECT_EQ(nidM, ReadOut(kNpwNid));
  EXPECT_EQ(nmkU, ReadOut(kNpw2Nmk));
  EXPECT_EQ(Bytes(plconfig_manufacturer_nmk), Hex(kNpwNmk));
  EXPECT_EQ(Bytes(plconfig_manufacturer_nid), Hex(kNpwNid));
  EXPECT_EQ(Bytes(plconfig_user_nmk), Hex(kNpw2Nmk));
  uint32_t dak4 = 0;
  ASSERT_TRUE(box.GetParamValue(plconfig_manufacturer_dak_4, dak4));
  EXPECT_EQ(dak4, 0xb9367aa2u);
  EXPECT_EQ(Bytes(statinfo_user_sta_hfid), TextBytes("Kitchen"));
  // The read-out writes each byte as "0x", two upper-case hex digits and a space.
  EXPECT_TRUE(dak.StartsWith("0xAB 0xF5 0x25 0x80 "));

  // Reopened: the keys in the read-outs, the password fields empty, the texts as stored.
  Open([&](UserManufacIDWnd& w) {
    EXPECT_EQ(w.GetDak()->GetValue(), ReadOut(kDpwDak));
    EXPECT_EQ(w.GetNidManufacturer()->GetValue(), ReadOut(kNpwNid));
    EXPECT_EQ(w.GetNmkUser()->GetValue(), ReadOut(kNpw2Nmk));
    EXPECT_EQ(w.GetDpw()->GetValue(), "");
    EXPECT_EQ(w.GetNpwManufacturer()->GetValue(), "");
    EXPECT_EQ(w.GetNpwUser()->GetValue(), "");
    EXPECT_EQ(w.GetText(Rules::kUserStaHfid)->GetValue(), "Kitchen");
    // The screenshot is of page 1, not of the page the window opens on.
    w.GetNotebook()->SetSelection(1);
    KeepScreenshot(&w, "passwords_window_keys");
  });
}

TEST_F(PasswordsWindowGuiTest, NoFieldTakesA65thCharacter) {
  Open([&](UserManufacIDWnd& w) {
    // The three password fields plus every text field, indexes 0 to kTextFields - 1.
    std::vector<wxTextCtrl*> limited = {w.GetDpw(), w.GetNpwManufacturer(), w.GetNpwUser()};
    for (size_t i = 0; i < Rules::kTextFields; ++i) limited.push_back(w.GetText(i));
    // Polls through WaitFor for up to a minute, so a limit that takes effect only after later
    // events is still seen.
    const auto settles = [](wxTextCtrl* field, const wxString& expected) {
      return WaitFor([&] { return field->GetValue() == expected; });
    };
    for (wxTextCtrl* field : limited) {
      Type(field, wxString('a', 65));
      EXPECT_TRUE(settles(field, wxString('a', 64))) << field->GetId() << ": " << field->GetValue().length();
      // Appending to a field already at 64 characters must leave it unchanged.
      field->AppendText("b");
      EXPECT_TRUE(settles(field, wxString('a', 64))) << field->GetId() << ": " << field->GetValue().length();
      // Two-byte letters count as one character each.
      Type(field, Utf8(TwoByteLetters(70)));
      EXPECT_TRUE(settles(field, Utf8(TwoByteLetters(64)))) << field->GetId();
    }
    // The read-outs take the image's keys whatever their length.
    EXPECT_TRUE(w.GetDak()->IsEnabled());
  });
}

TEST_F(PasswordsWindowGuiTest, LengthBoxesAndRefusalsLeaveWhatCameBefore) {
  struct Case {
    const char* name;
    std::string dpw, manufNpw, userNpw;
    std::vector<std::string> boxes;
    bool dak, manuf;  // written and shown
  };
  // In the last case, the 16-character DPW and the manufacturer NPW derive and are written (both
  // flags true). The user NPW "short" has 5 characters, below 8, so the NPW length box shows, the
  // window stays open and the user NMK keeps its old bytes.
  const Case cases[] = {
      {"DPW of 15", std::string(15, 'd'), "", "", {kDpwLengthBox}, false, false},
      {"DPW of 40 two-byte letters", TwoByteLetters(40), "", "", {"Cannot generate DAK."}, false, false},
      {"user NPW of 7", "", "", "1234567", {kNpwLengthBox}, false, false},
      {"NPW of 40 two-byte letters", std::string(16, 'd'), TwoByteLetters(40), "",
       {"Cannot generate NMK."}, true, false},
      {"good manufacturer NPW, bad user NPW", std::string(16, 'd'), kNpw, "short",
       {kNpwLengthBox}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A reload for each case, so keys written by an earlier case do not count as this case's
    // change.
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    // Cleared so that Boxes() holds only this case's dialogs.
    dialogs.shown.clear();
    const std::vector<uint8_t> nmkBefore = Bytes(plconfig_manufacturer_nmk), userNmkBefore = Bytes(plconfig_user_nmk);
    uint32_t dakBefore = 0, dakAfter = 0;
    box.GetParamValue(plconfig_manufacturer_dak_1, dakBefore);
    bool open = false;
    wxString dpwLeft, nmkShown;
    Open([&](UserManufacIDWnd& w) {
      Type(w.GetText(Rules::kUserAvlnHfid), "Cellar");
      Type(w.GetDpw(), Utf8(c.dpw));
      Type(w.GetNpwManufacturer(), Utf8(c.manufNpw));
      Type(w.GetNpwUser(), Utf8(c.userNpw));
      Click(w.GetOkButton());
      // Every case is refused, so the window is still in its loop here, and Open's Cancel ends it.
      open = w.IsModal();
      dpwLeft = w.GetDpw()->GetValue();
      nmkShown = w.GetNmkManufacturer()->GetValue();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(dialogs.Boxes(), c.boxes);
    EXPECT_EQ(dpwLeft, Utf8(c.dpw));  // the typed password stays in its field
    // The HFID text is written even though a password is refused.
    EXPECT_EQ(Bytes(statinfo_user_avln_hfid), TextBytes("Cellar"));  // texts come first
    box.GetParamValue(plconfig_manufacturer_dak_1, dakAfter);
    EXPECT_EQ(dakAfter != dakBefore, c.dak);
    EXPECT_EQ(Bytes(plconfig_manufacturer_nmk) != nmkBefore, c.manuf);
    EXPECT_EQ(nmkShown == ReadOut(kNpwNmk), c.manuf);
    EXPECT_EQ(Bytes(plconfig_user_nmk), userNmkBefore);
  }
}

// The byte check runs before anything is written or derived: the changed STA HFID stays as loaded,
// and keys.calls stays 0.
TEST_F(PasswordsWindowGuiTest, ATextOver64BytesIsRefusedWithItsNameAndNothingIsWritten) {
  const std::vector<uint8_t> before = Bytes(statinfo_user_sta_hfid);
  bool open = false;
  Open([&](UserManufacIDWnd& w) {
    Type(w.GetText(Rules::kUserStaHfid), "Changed");
    Type(w.GetText(Rules::kOdmString), Utf8(TwoByteLetters(33)));  // 33 characters, 66 bytes
    Click(w.GetOkButton());
    open = w.IsModal();
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{"The ODM private string shall not take more than 64 bytes."}));
  EXPECT_EQ(Bytes(statinfo_user_sta_hfid), before);
  EXPECT_EQ(keys.calls, 0);
}

// The manufacturer HFID fields are disabled and empty, although Load wrote "stored" into every
// text field, while the user's fields keep theirs.
TEST_F(PasswordsWindowGuiTest, K4BlockAManufacturerHfidsDisabledAndLeftOut) {
  Load(FLASH_TYPE_K4_PARAMCONFIG_A, kK4Rev);
  bool closed = false;
  Open([&](UserManufacIDWnd& w) {
    EXPECT_FALSE(w.GetText(Rules::kManufStaHfid)->IsEnabled());
    EXPECT_FALSE(w.GetText(Rules::kManufAvlnHfid)->IsEnabled());
    EXPECT_EQ(w.GetText(Rules::kManufStaHfid)->GetValue(), "");
    EXPECT_TRUE(w.GetText(Rules::kUserStaHfid)->IsEnabled());
    EXPECT_EQ(w.GetText(Rules::kUserStaHfid)->GetValue(), "stored");
    EXPECT_TRUE(w.GetDpw()->IsEnabled());
    w.GetNotebook()->SetSelection(2);
    KeepScreenshot(&w, "passwords_window_k4_block_a");
    Type(w.GetText(Rules::kUserStaHfid), "Office");
    Type(w.GetDpw(), kDpw);
    Click(w.GetOkButton());
    closed = !w.IsShown();
  });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(Bytes(statinfo_user_sta_hfid), TextBytes("Office"));
  uint32_t dak1 = 0;
  ASSERT_TRUE(box.GetParamValue(plconfig_manufacturer_dak_1, dak1));
  EXPECT_EQ(dak1, 0xabf52580u);
}

TEST_F(PasswordsWindowGuiTest, StoredBytesThatAreNotUtf8StayUnlessEdited) {
  // Index 3 lies past the three letters, so this relies on TextBytes returning more than three
  // bytes; 0xE9 alone is not valid UTF-8.
  std::vector<uint8_t> latin1 = TextBytes("Caf");
  latin1[3] = 0xE9;
  ASSERT_TRUE(box.SetParamValue(statinfo_user_sta_hfid, latin1));
  Open([&](UserManufacIDWnd& w) {
    // The invalid byte shows as U+FFFD, the replacement character, encoded EF BF BD in UTF-8.
    EXPECT_EQ(w.GetText(Rules::kUserStaHfid)->GetValue(), Utf8("Caf\xEF\xBF\xBD"));
    Click(w.GetOkButton());
  });
  // OK without an edit writes the stored bytes back unchanged, not the replacement character.
  EXPECT_EQ(Bytes(statinfo_user_sta_hfid), latin1);
  Open([&](UserManufacIDWnd& w) {
    Type(w.GetText(Rules::kUserStaHfid), Utf8("Caf\xC3\xA9"));
    Click(w.GetOkButton());
  });
  EXPECT_EQ(Bytes(statinfo_user_sta_hfid), TextBytes("Caf\xC3\xA9"));
}

// With the test derivation removed and no current engine, a typed DPW brings only the DAK refusal,
// and Engine::Current is still null afterwards, so opening the window did not create one.
TEST_F(PasswordsWindowGuiTest, WithoutARunningEngineNothingIsDerivedAndNoEngineStarts) {
  UserManufacIDWnd::SetKeyDerivationForTesting(nullptr);
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  Open([&](UserManufacIDWnd& w) {
    Type(w.GetDpw(), kDpw);
    Click(w.GetOkButton());
  });
  EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{"Cannot generate DAK."}));
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);
}

}  // namespace
