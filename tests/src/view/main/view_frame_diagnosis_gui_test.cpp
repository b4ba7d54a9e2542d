// The main frame's Read Core, Read Logs and Read Memory commands over a scripted engine bridge and
// scripted diagnosis actions, sent as the diagnostics menu's items send them: which action runs on
// which tree item with which arguments, what the frame then shows (each text and caption through the
// dialog hook), and when the core-dump capture follows. Also the About box and "View Temperature".
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include "FrameDiagnosisActions.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "frame_commands_fixture.h"
#include "support/wx_test_support.h"
#include "viewFrame.h"

namespace {

using frametest::MacText;

std::string MacOf(const unsigned char (&m)[6]) {
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

// Records every action with its arguments and answers scripted results.
class ScriptedDiagnosis : public IFrameDiagnosisActions {
 public:
  int readMem = 0, readLogs = 0, readCore = 0, capture = 0;
  std::string chosenPath = "/tmp/core.bin";                    // what the read-core action reports chosen
  unsigned char hostMac[6] = {0x02, 0, 0, 0, 0x16, 0x01};  // the interface it reports
  std::vector<std::string> calls;

  int ReadMem(TreeItem* item) override {
    calls.push_back("ReadMem " + Name(item));
    return readMem;
  }
  int ReadLogs(TreeItem* item) override {
    calls.push_back("ReadLogs " + Name(item));
    return readLogs;
  }
  int ReadCore(TreeItem* item, bool wait, unsigned char (&mac)[6], std::string& path) override {
    calls.push_back("ReadCore " + Name(item) + (wait ? " wait" : " no-wait"));
    for (int i = 0; i < 6; ++i) mac[i] = hostMac[i];
    path = chosenPath;
    return readCore;
  }
  int CaptureCoreDump(unsigned char (&mac)[6], const std::string& path) override {
    calls.push_back("Capture " + MacOf(mac) + " '" + path + "'");
    return capture;
  }

 private:
  static std::string Name(TreeItem* item) { return item ? item->GetMACAddr() : "none"; }
};

// A box as the user read it: its text and caption.
struct Box {
  std::string message, caption;
  bool operator==(const Box& o) const { return message == o.message && caption == o.caption; }
};
void PrintTo(const Box& b, std::ostream* os) { *os << "{\"" << b.message << "\", \"" << b.caption << "\"}"; }

const char kQuestion[] = "Core dump extraction requires restart the device.\nWould you like to continue?\n\n";
const Box kAsked = {kQuestion, "Read Core..."};
const Box kWritten = {"Coredump file has been created successfully", "Coredump"};
Box Failed(const char* text) { return {text, ""}; }  // the warning box of the status-bar helper

class FrameDiagnosis : public frametest::FrameCommands {
 protected:
  void SetUp() override {
    frametest::FrameCommands::SetUp();
    if (HasFatalFailure()) return;
    diagnosis = std::make_shared<ScriptedDiagnosis>();
    frame_->SetDiagnosisActionsForTesting(diagnosis);
    bridge_.chipLineKnown = true;
    bridge_.chipLine = engine_app::CHIP_LINE_K7;
  }
  // The command as the diagnostics menu's item sends it: the item is there and enabled.
  void Send(long id) {
    wxMenuItem* item = frame_->GetDiagnosticsMenu()->FindItem(static_cast<int>(id));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsEnabled());
    Menu(id);
  }
  // Runs the command under a fresh dialog hook answering `answer`; the boxes it showed.
  std::vector<Box> Run(long id, int answer = wxID_YES, std::vector<long>* styles = nullptr) {
    diagnosis->calls.clear();
    testsupport::DialogRecorder recorder;
    recorder.answer = answer;
    Send(id);
    std::vector<Box> out;
    for (const auto& s : recorder.shown) {
      out.push_back({s.message.ToStdString(), s.caption.ToStdString()});
      if (styles) styles->push_back(s.style);
    }
    return out;
  }
  void Select(bool on) {
    if (on)
      frame_->GetNetworksTree()->SelectItem(NodeOf(MacText(1)));
    else
      frame_->GetNetworksTree()->Unselect();
    ASSERT_EQ(frame_->GetTreeController()->GetSelectedItem() != nullptr, on);
  }

  std::shared_ptr<ScriptedDiagnosis> diagnosis;
};

TEST_F(FrameDiagnosis, ReadCoreOverChipLineMemorySelectionAnswerAndResults) {
  const std::string one = MacText(1);
  const std::string capture = "Capture 02:00:00:00:16:01 '/tmp/core.bin'";
  const std::string blindCapture = "Capture 00:00:00:00:00:00 ''";
  struct Case {
    const char* name;
    bool lineKnown;
    engine_app::tE_ChipLine line;
    bool extmemKnown;
    bool extmem;
    bool selected;
    int answer;
    int readCore;
    int capture;
    std::vector<std::string> calls;
    std::vector<Box> boxes;
  };
  const Box kNoAdapter = Failed("Cannot connect to the Adaptor");
  const auto K7 = engine_app::CHIP_LINE_K7, K7B = engine_app::CHIP_LINE_K7_1216, K3 = engine_app::CHIP_LINE_OLDER_1;
  const Case cases[] = {
      // The adapter cannot be asked: nothing runs.
      {"chip line unknown", false, K7, true, false, true, wxID_YES, 1, 1, {}, {kNoAdapter}},
      {"memory kind unknown", true, K7, false, false, true, wxID_YES, 1, 1, {}, {kNoAdapter}},
      // K3: the action writes both files; no question, no capture.
      {"K3 written", true, K3, true, false, true, wxID_YES, 1, 1, {"ReadCore " + one + " wait"}, {kWritten}},
      {"K3 external memory", true, K3, true, true, true, wxID_YES, 1, 1, {"ReadCore " + one + " no-wait"}, {kWritten}},
      {"K3 no file", true, K3, true, false, true, wxID_YES, 0, 1, {"ReadCore " + one + " wait"}, {}},
      {"K3 not supported", true, K3, true, false, true, wxID_YES, -1, 1, {"ReadCore " + one + " wait"},
       {Failed("Operation is not supported")}},
      {"K3 refused", true, K3, true, false, true, wxID_YES, -2, 1, {"ReadCore " + one + " wait"},
       {Failed("Cannot generate core dump")}},
      // K7: the restart question first; No ends it.
      {"K7 declined", true, K7, true, false, true, wxID_NO, 1, 1, {}, {kAsked}},
      {"K7B declined", true, K7B, true, true, true, wxID_NO, 1, 1, {}, {kAsked}},
      {"K7 captured", true, K7, true, false, true, wxID_YES, 1, 1, {"ReadCore " + one + " wait", capture},
       {kAsked, kWritten}},
      {"K7B captured", true, K7B, true, false, true, wxID_YES, 1, 1, {"ReadCore " + one + " wait", capture},
       {kAsked, kWritten}},
      {"K7 no session", true, K7, true, false, true, wxID_YES, 1, 2, {"ReadCore " + one + " wait", capture},
       {kAsked, Failed("Cannot establish connection with the adaptor")}},
      {"K7 nothing received", true, K7, true, false, true, wxID_YES, 1, 3, {"ReadCore " + one + " wait", capture},
       {kAsked, Failed("Did not receive any coredump packet")}},
      {"K7 packets lost", true, K7, true, false, true, wxID_YES, 1, 4, {"ReadCore " + one + " wait", capture},
       {kAsked, Failed("Coredump packets has been lost")}},
      {"K7 no capture file", true, K7, true, false, true, wxID_YES, 1, 5, {"ReadCore " + one + " wait", capture},
       {kAsked, Failed("Cannot create capture file")}},
      {"K7 read error", true, K7, true, false, true, wxID_YES, 1, -2, {"ReadCore " + one + " wait", capture},
       {kAsked, Failed("Error reading core dump")}},
      {"K7 capture not supported", true, K7, true, false, true, wxID_YES, 1, -1,
       {"ReadCore " + one + " wait", capture}, {kAsked, Failed("Operation is not supported")}},
      {"K7 capture cancelled", true, K7, true, false, true, wxID_YES, 1, 0, {"ReadCore " + one + " wait", capture},
       {kAsked}},
      {"K7 capture unknown result", true, K7, true, false, true, wxID_YES, 1, 6,
       {"ReadCore " + one + " wait", capture}, {kAsked}},
      // The activation did not succeed: no capture.
      {"K7 no file chosen", true, K7, true, false, true, wxID_YES, 0, 1, {"ReadCore " + one + " wait"}, {kAsked}},
      {"K7 refused", true, K7, true, false, true, wxID_YES, -2, 1, {"ReadCore " + one + " wait"},
       {kAsked, Failed("Cannot generate core dump")}},
      {"K7 not supported", true, K7, true, false, true, wxID_YES, -1, 1, {"ReadCore " + one + " wait"},
       {kAsked, Failed("Operation is not supported")}},
      // External memory keeps the dump on the adapter: activated without waiting, nothing captured or shown.
      {"K7 external memory", true, K7, true, true, true, wxID_YES, 1, 1, {"ReadCore " + one + " no-wait"}, {kAsked}},
      // Nothing selected: the capture alone, asking for the interface and the file itself.
      {"K7 nothing selected", true, K7, true, false, false, wxID_YES, 1, 1, {blindCapture}, {kWritten}},
      {"K7 nothing selected, lost", true, K7, true, false, false, wxID_YES, 1, 4, {blindCapture},
       {Failed("Coredump packets has been lost")}},
      {"K7 nothing selected, external memory", true, K7, true, true, false, wxID_YES, 1, 1, {}, {}},
      {"K3 nothing selected", true, K3, true, false, false, wxID_YES, 1, 1, {}, {}},
      // A chip line of neither family: the action answers for it.
      {"other line", true, engine_app::CHIP_LINE_UNKNOWN, true, false, true, wxID_YES, -1, 1,
       {"ReadCore " + one + " wait"}, {Failed("Operation is not supported")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bridge_.chipLineKnown = c.lineKnown;
    bridge_.chipLine = c.line;
    bridge_.extmemKnown = c.extmemKnown;
    bridge_.extmem = c.extmem;
    Select(c.selected);
    diagnosis->readCore = c.readCore;
    diagnosis->capture = c.capture;
    std::vector<long> styles;
    EXPECT_EQ(Run(viewFrame::ID_MENUITEM_READCORE, c.answer, &styles), c.boxes);
    EXPECT_EQ(diagnosis->calls, c.calls);
    // The question offers Yes and No; the failures are warnings.
    for (size_t i = 0; i < c.boxes.size() && i < styles.size(); ++i) {
      if (c.boxes[i] == kAsked) { EXPECT_TRUE(styles[i] & wxYES_NO); }
      if (c.boxes[i].caption.empty()) { EXPECT_TRUE(styles[i] & wxICON_WARNING); }
    }
  }
}

TEST_F(FrameDiagnosis, ReadCoreGivesTheActionNoNodeTheTreeDroppedWhileTheQuestionWasOpen) {
  bridge_.extmemKnown = true;
  bridge_.extmem = false;
  Select(true);
  diagnosis->readCore = -2;  // as the action answers a missing item
  // The adapter leaves the tree while the user reads the question.
  class DropWhileAsking : public wxModalDialogHook {
   public:
    explicit DropWhileAsking(std::function<void()> drop) : m_drop(std::move(drop)) { Register(); }
    ~DropWhileAsking() override { Unregister(); }
    std::vector<std::string> messages;

   protected:
    int Enter(wxDialog* dialog) override {
      auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
      messages.push_back(box ? box->GetMessage().ToStdString() : std::string());
      if (m_drop) std::exchange(m_drop, nullptr)();
      return wxID_YES;
    }
    void Exit(wxDialog*) override {}

   private:
    std::function<void()> m_drop;
  };
  DropWhileAsking hook([this] {
    bridge_.LogOut();
    bridge_.all = {frametest::Station(2, "Two")};
    for (int i = 0; i < 3 && NodeOf(MacText(1)).IsOk(); ++i) Tick();
  });
  Send(viewFrame::ID_MENUITEM_READCORE);
  EXPECT_FALSE(NodeOf(MacText(1)).IsOk()) << "the tree kept the node";
  EXPECT_EQ(diagnosis->calls, std::vector<std::string>{"ReadCore none wait"});
  EXPECT_EQ(hook.messages, (std::vector<std::string>{kQuestion, "Cannot generate core dump"}));
}

TEST_F(FrameDiagnosis, ReadLogsAndReadMemoryShowTheirFailuresOnly) {
  struct Case {
    long id;
    int* result;
    const char* action;
    int code;
    std::vector<Box> boxes;
  };
  const Case cases[] = {
      {viewFrame::ID_MENUITEM_READLOGS, &diagnosis->readLogs, "ReadLogs", -2, {Failed("Cannot generate core dump")}},
      {viewFrame::ID_MENUITEM_READLOGS, &diagnosis->readLogs, "ReadLogs", -1, {Failed("Operation is not supported")}},
      {viewFrame::ID_MENUITEM_READLOGS, &diagnosis->readLogs, "ReadLogs", 0, {}},
      {viewFrame::ID_MENUITEM_READLOGS, &diagnosis->readLogs, "ReadLogs", 1, {}},
      {viewFrame::ID_MENUITEM_READMEM, &diagnosis->readMem, "ReadMem", -2, {Failed("Cannot read memory")}},
      {viewFrame::ID_MENUITEM_READMEM, &diagnosis->readMem, "ReadMem", -1, {}},
      {viewFrame::ID_MENUITEM_READMEM, &diagnosis->readMem, "ReadMem", 0, {}},
      {viewFrame::ID_MENUITEM_READMEM, &diagnosis->readMem, "ReadMem", 1, {}},
  };
  for (bool selected : {true, false}) {
    Select(selected);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.code) + (selected ? "" : " nothing selected"));
      *c.result = c.code;
      std::vector<long> styles;
      EXPECT_EQ(Run(c.id, wxID_OK, &styles), c.boxes);
      for (long style : styles) EXPECT_TRUE(style & wxICON_WARNING);
      // The selected item (none when nothing is selected); no chip query of the frame's own.
      const std::string target = selected ? MacText(1) : "none";
      EXPECT_EQ(diagnosis->calls, std::vector<std::string>{std::string(c.action) + " " + target});
    }
  }
}

TEST_F(FrameDiagnosis, AboutShowsTheNameAndVersionAndViewTemperatureDoesNothing) {
  {
    testsupport::DialogRecorder recorder;
    Menu(viewFrame::ID_MENUITEM_ABOUT);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].message, "Orvanto Configuration Tool v1.0");
    EXPECT_EQ(recorder.shown[0].caption, "About");
    EXPECT_TRUE(recorder.shown[0].style & wxOK);
  }
  testsupport::DialogRecorder recorder;
  const wxString status = Status();
  Send(viewFrame::ID_MENUITEM_VIEWTEMP);
  EXPECT_TRUE(recorder.shown.empty());
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(diagnosis->calls.empty());
  EXPECT_EQ(Status(), status);
}

}  // namespace
