// The main frame as start-up and shutdown use it, the device-password prompt of the main-frame
// holder, the measurement event and the fatal-error text; under the GUI tests' own application object.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/statusbr.h>

#include "AuthHelper.h"
#include "SettingsStore.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"
#include "viewApp.h"
#include "viewFrame.h"
#include "wxCHMeasEvent.h"

namespace {

// One scripted answer to the password prompt: the button the recorder presses, the text it reports
// as typed, what AskPassword must return, and the expected output. The output starts as "keep", so
// a case that must leave it untouched expects "keep".
struct PromptCase {
  int answer;
  const char* typed;
  bool result;
  const char* out;  // what the output holds afterwards ("keep" = unchanged)
};

// Names each instantiation by its position in the Values list, so these four names must match the
// cases in order and count.
std::string PromptCaseName(const ::testing::TestParamInfo<PromptCase>& info) {
  static const char* const names[] = {"OkWithText", "OkWithUtf8Text", "OkEmpty", "Cancelled"};
  return names[info.index];
}

class ViewPasswordPrompt : public ::testing::TestWithParam<PromptCase> {};

// Each case builds its own holder, whose prompt is the one AskPassword reaches, and ends with
// AuthHelper::Destroy so the next case starts from a new instance.
TEST_P(ViewPasswordPrompt, OkWithTextGivesTheTextAsUtf8) {
  const PromptCase& c = GetParam();
  viewApp_MainFrame holder;
  testsupport::DialogRecorder dialogs;
  dialogs.answer = c.answer;
  dialogs.entered = wxString::FromUTF8(c.typed);
  // Seeded with "keep" so a false result that writes nothing shows as the unchanged string.
  std::string out = "keep";
  // The device-login object asks through the prompt the holder registered (the recorder sees the
  // caption and the default text of a text-entry dialog).
  EXPECT_EQ(AuthHelper::GetInstance()->AskPassword(out), c.result);
  EXPECT_EQ(out, c.out);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption.ToStdString(), "Device Password");
  // The dialog opens with an empty default text; the returned text comes only from the recorder's
  // entered value.
  EXPECT_EQ(dialogs.shown[0].value.ToStdString(), "");
  AuthHelper::Destroy();
}

// OK with nothing typed counts as a refusal, like Cancel, and leaves the output alone. The UTF-8
// case checks that the bytes come back unchanged after passing through wxString.
INSTANTIATE_TEST_SUITE_P(Answers, ViewPasswordPrompt,
                         ::testing::Values(PromptCase{wxID_OK, "device-secret-16", true, "device-secret-16"},
                                           PromptCase{wxID_OK, "p\xC3\xA4sswort-\xE2\x82\xAC", true,
                                                      "p\xC3\xA4sswort-\xE2\x82\xAC"},
                                           PromptCase{wxID_OK, "", false, "keep"},
                                           PromptCase{wxID_CANCEL, "typed-then-cancelled", false, "keep"}),
                         PromptCaseName);

// The first call comes before any holder exists, so no prompt is registered and it fails. With a
// holder and recorder in place, a call from a worker thread must also fail without any dialog. The
// join comes before the checks so result and out are not read while the thread may still write
// them.
TEST(ViewPasswordPromptThreads, NoDialogOffTheGuiThreadAndNoneWithoutAPrompt) {
  std::string out = "keep";
  EXPECT_FALSE(AuthHelper::GetInstance()->AskPassword(out));  // no prompt registered
  viewApp_MainFrame holder;
  testsupport::DialogRecorder dialogs;
  bool result = true;
  std::thread login([&] { result = AuthHelper::GetInstance()->AskPassword(out); });
  login.join();
  EXPECT_FALSE(result);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(out, "keep");
  AuthHelper::Destroy();
}

// The expected text is a fixed header, then the file, the line and the message. The UTF-8 check
// compares against FromUTF8, so the file name must be decoded as UTF-8. Null file and message give
// empty fields.
TEST(ViewFatalErrorText, FileLineAndMessageInThatOrder) {
  EXPECT_EQ(viewApp::FatalErrorText("a.cpp", 7, "<ASSERT> file: 'a.cpp' line: '7'\n"),
            "\nOrvanto Configuration Tool has encountered a problem.\n"
            "Please tell KVQ Tessalune about this problem. We are very sorry for the inconvenience.\n\n"
            "File: a.cpp\nLine: 7\n\nError Message: <ASSERT> file: 'a.cpp' line: '7'\n");
  // UTF-8 in, the same characters out.
  EXPECT_NE(viewApp::FatalErrorText("m\xC3\xBC.cpp", 1, "\xE2\x82\xAC").find(wxString::FromUTF8("File: m\xC3\xBC.cpp")),
            wxString::npos);
  EXPECT_NE(viewApp::FatalErrorText(nullptr, 0, nullptr).find("File: \nLine: 0"), wxString::npos);
}

// A large record: 3454 values, each (i, i/8), 64 SACK entries and one interval field at index 7,
// so a shallow or truncated copy shows in the comparisons. For example, values[5].y is 0.625.
chmon::tS_MeasData FullRecord() {
  chmon::tS_MeasData m;
  m.family = 2;
  m.type = chmon::SNR_MEASURE;
  m.auth_node = "02:5e:00:00:00:01";
  m.values.resize(3454);
  for (size_t i = 0; i < m.values.size(); ++i) m.values[i] = chmon::tS_MeasSingleValue{double(i), double(i) / 8};
  m.estimatedLostSACK.assign(64, 0.25);
  m.remoteMacIntervalInfo[7].TMIBPS = 11;
  return m;
}

// An event with no record gives empty values. After SetMeas, writing -99 into the source at index
// 5 must not reach the event or its clone, which still reads 5/8.
TEST(ViewMeasEvent, CloneCarriesADeepCopyOfTheRecord) {
  wxCHMeasEvent event(wxEVT_CH_MEAS_RECV_ACTION, 42);
  EXPECT_TRUE(event.IsAllowed());
  chmon::tS_MeasData empty;
  event.GetMeas(empty);
  EXPECT_TRUE(empty.values.empty());

  chmon::tS_MeasData record = FullRecord();
  event.SetMeas(record);
  record.values[5].y = -99;  // the event holds its own copy from SetMeas on
  std::unique_ptr<wxEvent> clone(event.Clone());
  auto* copy = dynamic_cast<wxCHMeasEvent*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetEventType(), wxEVT_CH_MEAS_RECV_ACTION);
  EXPECT_EQ(copy->GetId(), 42);
  chmon::tS_MeasData a, b;
  event.GetMeas(a);
  copy->GetMeas(b);
  EXPECT_EQ(a.values, b.values);
  EXPECT_EQ(b.values[5].y, 5.0 / 8);
  EXPECT_EQ(b.estimatedLostSACK, FullRecord().estimatedLostSACK);
  EXPECT_EQ(b.remoteMacIntervalInfo[7].TMIBPS, 11u);
  EXPECT_EQ(b.auth_node, "02:5e:00:00:00:01");
}

// Settings files go to a scratch directory before the frame is built, so options the frame writes
// at teardown land there. TearDown destroys the frame and runs pending events a few times while
// the paths still point there, then resets them.
class ViewMainFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::SetPathsForTesting(dir_.file("user.conf"), dir_.file("machine.conf"));
    frame_ = new viewFrame(nullptr, 1234);
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
    SettingsStore::SetPathsForTesting("", "");
  }
  testsupport::ScratchDir dir_;
  viewFrame* frame_ = nullptr;
};

// The id given to the constructor is not kept as the window id. Widths -1 and -2 are variable
// widths, the second field twice the first.
TEST_F(ViewMainFrame, TitleStatusBarAndMinimumSize) {
  EXPECT_EQ(frame_->GetTitle(), "Orvanto Configuration Tool v1.0");
  EXPECT_FALSE(frame_->IsShown());
  EXPECT_NE(frame_->GetId(), 1234);
  wxStatusBar* bar = frame_->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetFieldsCount(), 2);
  EXPECT_EQ(bar->GetStatusWidth(0), -1);
  EXPECT_EQ(bar->GetStatusWidth(1), -2);
  EXPECT_EQ(frame_->GetMinSize(), frame_->GetSize());
  EXPECT_EQ(frame_->GetMenuItemsState(), TREE_ITEM_NONE);
  frame_->SetMenuItemsState(TREE_ITEM_AUTHENTICATED);
  EXPECT_EQ(frame_->GetMenuItemsState(), TREE_ITEM_AUTHENTICATED);
}

// A call from another thread only queues the record. The receiver runs during ProcessPendingEvents
// on the test thread and gets its own copy, with a different data pointer. A record queued before
// Dealloc is dropped when processed afterwards.
TEST_F(ViewMainFrame, MeasurementsFromAnotherThreadArriveOnTheGuiThreadUntilTheFrameCloses) {
  std::vector<chmon::tS_MeasData> got;
  std::vector<std::thread::id> on;
  frame_->SetMeasurementReceiver([&](const chmon::tS_MeasData& m) {
    got.push_back(m);
    on.push_back(std::this_thread::get_id());
  });
  const chmon::tS_MeasData record = FullRecord();
  std::thread engine([&] { frame_->OnChannelMeasureRecv(record); });
  engine.join();
  EXPECT_TRUE(got.empty());  // queued, not handled on the engine thread
  wxTheApp->ProcessPendingEvents();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(on[0], std::this_thread::get_id());
  EXPECT_EQ(got[0].values, record.values);
  EXPECT_NE(got[0].values.data(), record.values.data());

  // Queued before the teardown, handled after it: ignored.
  std::thread late([&] { frame_->OnChannelMeasureRecv(record); });
  late.join();
  frame_->Dealloc();
  EXPECT_TRUE(frame_->IsClosing());
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(got.size(), 1u);
  // The teardown wrote the temperature option (no engine: no interface list to save).
  EXPECT_NE(testsupport::ReadFile(dir_.file("user.conf")).find("Temperature=FALSE"), std::string::npos);
}

}  // namespace
