// The main frame's customisation load and save under a display, commands sent as menu events and the
// file dialogs and questions answered through the dialog hook: an adapter's parameters read through a
// scripted engine bridge that keeps them like a flash, a change saved back to that adapter alone and
// read again after the restart, each kind of file loaded and saved back to its kind, and the refusals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/filedlg.h>
#include <wx/statusbr.h>

#include "../custom/custom_container_support.h"
#include "../upgrade/upgrade_dialogs.h"
#include "BusyWait.h"
#include "ParamDescriptorLib.h"
#include "ParamFlash.h"
#include "frame_commands_fixture.h"
#include "qos_utils.h"
#include "support/tar_builder.h"
#include "support/unread_pipe.h"
#include "support/wx_test_support.h"
#include "viewFrame.h"

namespace {

using frametest::MacText;
using namespace customtest;

// An engine bridge whose authenticated adapter keeps K7 parameters like a flash: reads give what was
// written (zeros before), writes are recorded with the adapter they went to.
class FlashBridge : public frametest::ScriptedBridge {
 public:
  uint32_t revision = kK7Rev;
  std::map<t_param, std::vector<uint32_t>> flash;
  std::vector<std::pair<std::string, t_param>> writes;

  bool GetParamConfigSVNver(uint32_t& r) override {
    if (!authenticated) return false;
    r = revision;
    return true;
  }
  bool GetParam(const uint32_t& rev, const t_param& p, const t_param_channel& ch,
                engine_app::StaActions::tS_ParamRawResult* out) override {
    t_ParamDescriptorAttributes d;
    if (!authenticated || !out || !ParamDescriptorLibGetParamAttribs(ch, p, rev, d)) return false;
    out->element_size = static_cast<uint16_t>(d.elementSize);
    out->element_count = d.elementCount;
    auto it = flash.find(p);
    out->values = it != flash.end() ? it->second : std::vector<uint32_t>(d.elementCount, 0);
    return true;
  }
  bool SetParam(const t_param& p, const uint8_t& v) override { return Write(p, {v}); }
  bool SetParam(const t_param& p, const uint16_t& v) override { return Write(p, {v}); }
  bool SetParam(const t_param& p, const uint32_t& v) override { return Write(p, {v}); }
  bool SetParam(const t_param& p, const std::vector<uint8_t>& v) override { return Write(p, {v.begin(), v.end()}); }
  bool SetParam(const t_param& p, const std::vector<uint16_t>& v) override { return Write(p, {v.begin(), v.end()}); }
  bool SetParam(const t_param& p, const std::vector<uint32_t>& v) override { return Write(p, v); }

 private:
  bool Write(t_param p, std::vector<uint32_t> values) {
    if (!authenticated) return false;
    writes.emplace_back(authMac, p);
    flash[p] = std::move(values);
    return true;
  }
};

// File dialogs answered in turn with the given paths (an empty one cancels), message boxes and
// questions with the next answer (then OK).
class Dialogs : public upgradetest::ScriptedDialogs {
 public:
  Dialogs() : upgradetest::ScriptedDialogs(wxID_OK) {}
  std::deque<wxString> files;
  std::vector<wxString> defaultNames;  // each file dialog's default file name, as shown
  size_t boxesUnderBusyWindow = 0;     // boxes shown while a busy window was still up

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
      defaultNames.push_back(file->wxFileDialogBase::GetFilename());
      chosen = files.empty() ? wxString() : files.front();
      if (!files.empty()) files.pop_front();
    } else if (BusyWait::WindowForTesting()) {
      ++boxesUnderBusyWindow;
    }
    return upgradetest::ScriptedDialogs::Enter(dialog);
  }
};

class FrameCustom : public frametest::FrameCommandsWith<FlashBridge> {
 protected:
  void SetUp() override {
    FrameCommandsWith<FlashBridge>::SetUp();
    frametest::EraseRuleBlocks(bridge_.flash, PARAM_CHANNEL_K7, bridge_.revision);
    frame_->SetSaveRestartDelayForTesting(0);
    bridge_.chipKnown = true;
    bridge_.chip.chip_line = engine_app::CHIP_LINE_K7;
    bridge_.chip.chip_type = 8;
    bridge_.chipLineKnown = true;
    bridge_.chipLine = engine_app::CHIP_LINE_K7;
  }
  static wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }
  // Changes the first one-item parameter of the list that takes the value; the parameter changed.
  t_param ChangeOne(uint32_t value) {
    CustomParamContainer& c = frame_->GetContainer();
    std::vector<t_param> names;
    c.GetParamNames(names);
    for (t_param p : names) {
      uint32_t before = 0;
      if (p == flow_control_config || !c.GetParamValue(p, before) || before == value) continue;
      if (c.GetCustomParam(p)->GetParamNumOfItems() != 1) continue;
      if (c.SetParamValue(p, value)) return p;
    }
    ADD_FAILURE() << "no parameter took the value";
    return flow_control_config;
  }
};

TEST_F(FrameCustom, AdapterLoadSaveRestartAndReadBack) {
  Dialogs dialogs;
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  EXPECT_TRUE(dialogs.shown.empty());  // nothing modified: no question
  EXPECT_EQ(Status(1), "Customizing " + MacText(1));
  EXPECT_EQ(frame_->GetCustomState(), custom_rules::CUSTOM_STATE_ADAPTOR);
  EXPECT_EQ(viewFrame::GetCustomSourceNameLoaded(), MacText(1));
  EXPECT_EQ(viewFrame::GetCustomSourceTypeLoaded(), DATA_SOURCE_ADAPTER);
  ASSERT_TRUE(frame_->GetContainer().IsInit());

  const t_param changed = ChangeOne(7);
  ASSERT_EQ(frame_->GetContainer().GetNumParamsModified(), 1);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(dialogs.shown.empty());
  // Only the changed parameter went, to adapter 1; the adapter restarted and was read back.
  EXPECT_EQ(bridge_.writes, (std::vector<std::pair<std::string, t_param>>{{MacText(1), changed}}));
  EXPECT_EQ(restarts_, 1);
  uint32_t value = 0;
  ASSERT_TRUE(frame_->GetContainer().GetParamValue(changed, value));
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), 0);
  EXPECT_EQ(Status(1), "Customizing " + MacText(1));

  // Nothing modified: the save writes nothing, still restarts and reads back.
  bridge_.writes.clear();
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(bridge_.writes.empty());
  EXPECT_EQ(restarts_, 2);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FrameCustom, AdapterParametersAreNeverSavedToAnotherAdapter) {
  Dialogs dialogs;
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), MacText(1));
  ChangeOne(9);
  // The first adapter dropped out; the local one is logged in now.
  bridge_.authMac = MacText(2);
  EXPECT_FALSE(frame_->IsSaveToAdaptorPossible());
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].message, "Cannot save data to Adaptor");
  EXPECT_TRUE(bridge_.writes.empty());
  EXPECT_EQ(restarts_, 0);
  EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), 1);
  // Back on the adapter it came from, the save goes.
  bridge_.authMac = MacText(1);
  EXPECT_TRUE(frame_->IsSaveToAdaptorPossible());
  EXPECT_TRUE(frame_->SaveToAdaptor());
  EXPECT_EQ(bridge_.writes.size(), 1u);
}

TEST_F(FrameCustom, AdapterLoadFailuresKeepTheStateAndSayWhy) {
  struct Case {
    const char* what;
    std::function<void(FlashBridge&)> script;
    wxString box;
  };
  const Case cases[] = {
      {"no chip", [](FlashBridge& b) { b.chipKnown = false; }, "Cannot connect to the Adaptor"},
      {"no revision", [](FlashBridge& b) { b.revision = 1; }, "Cannot read parameters from Adaptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlashBridge& b = bridge_;
    b.chipKnown = true;
    b.revision = kK7Rev;
    c.script(b);
    frame_->GetStatusBar()->SetStatusText("before", 1);
    Dialogs dialogs;
    EXPECT_FALSE(frame_->LoadFromAdaptor());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].message, c.box);
    EXPECT_EQ(Status(1), "before");
    EXPECT_FALSE(frame_->GetContainer().IsInit());
  }
}

TEST_F(FrameCustom, EachFileKindLoadsThroughItsDialogAndSavesBackToItsKind) {
  // A parameter image, a full flash image and a package in a folder of their own.
  const std::string in = dir_.path() + "/in";
  ASSERT_EQ(::mkdir(in.c_str(), 0700), 0);
  WriteBytes(in + "/a.bin", ImageWithErasedRuleBlocks(FLASH_TYPE_K3_PARAMCONFIG));
  WriteBytes(in + "/full.bin", ImageWithErasedRuleBlocks(FLASH_TYPE_K7_FULL));
  const std::string package = testsupport::TarBuilder()
                                  .Add("hw_version.txt", "chip:K7\n")
                                  .Add("paramconfig.bin", AsString(ImageWithErasedRuleBlocks(FLASH_TYPE_K7_PARAMCONFIG)))
                                  .Finish();
  WriteBytes(in + "/p.tvk", std::vector<uint8_t>(package.begin(), package.end()));

  struct Case {
    const char* what;
    long load, save;
    std::string file;
    custom_rules::CustomState state;
    tE_dataSource kind;
    wxString loadTitle, loadWildcard, saveTitle, saveWildcard, saveName;
    const wxString& (viewFrame::*folder)() const;
  };
  const Case cases[] = {
      {"parameter image", viewFrame::ID_MENUITEM_LOADFROMPARAMCONFIG, viewFrame::ID_MENUITEM_SAVETOPARAMCONFIG, "a.bin",
       custom_rules::CUSTOM_STATE_PARAMCONFIG, DATA_SOURCE_PARAMCONFIG, "Choose a param_config bin file",
       "bin files (*.bin)|*.bin", "Save file", "bin files (*.bin)|*.bin", "paramconfig.bin", &viewFrame::GetBinDir},
      {"full flash image", viewFrame::ID_MENUITEM_LOADFROMCASTELOR, viewFrame::ID_MENUITEM_SAVETOCASTELOR, "full.bin",
       custom_rules::CUSTOM_STATE_CASTELOR, DATA_SOURCE_FULL_FLASH, "Choose a castelor bin file",
       "bin files (*.bin)|*.bin", "Save file", "bin files (*.bin)|*.bin", "castelor.bin", &viewFrame::GetBinDir},
      {"package", viewFrame::ID_MENUITEM_LOADFROMTVK, viewFrame::ID_MENUITEM_SAVETOTVK, "p.tvk",
       custom_rules::CUSTOM_STATE_TVK, DATA_SOURCE_TVK, "Choose a TVK file", "TVK files (*.tvk)|*.tvk", "Save file",
       "TVK files (*.tvk)|*.tvk", "", &viewFrame::GetTvkDir},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame_->UnloadCustomData();
    Dialogs dialogs;
    dialogs.files = {W(in + "/" + c.file), W(dir_.file("out-" + c.file))};
    Menu(c.load);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, c.loadTitle);
    EXPECT_EQ(dialogs.shown[0].wildcard, c.loadWildcard);
    EXPECT_TRUE(dialogs.shown[0].style & wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(Status(1), "Customizing " + W(c.file));
    EXPECT_EQ(frame_->GetCustomState(), c.state);
    EXPECT_EQ(viewFrame::GetCustomSourceTypeLoaded(), c.kind);
    EXPECT_EQ(viewFrame::GetCustomSourceNameLoaded(), "");
    EXPECT_EQ((frame_->*c.folder)(), W(in));
    const t_param changed = ChangeOne(3);

    Menu(c.save);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].title, c.saveTitle);
    EXPECT_EQ(dialogs.shown[1].wildcard, c.saveWildcard);
    ASSERT_EQ(dialogs.defaultNames.size(), 2u);
    EXPECT_EQ(dialogs.defaultNames[0], "");
    EXPECT_EQ(dialogs.defaultNames[1], c.saveName);
    EXPECT_EQ(dialogs.shown[1].directory, W(in));  // the save starts where the load was
    EXPECT_TRUE(dialogs.shown[1].style & wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ((frame_->*c.folder)(), W(dir_.path()));
    EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), 0);
    EXPECT_EQ(frame_->GetCustomState(), c.state);  // a save leaves the state

    // Read back: the same values, the change included.
    CustomParamContainer back;
    ASSERT_TRUE(back.Load(c.kind, dir_.file("out-" + c.file)));
    std::vector<t_param> names;
    frame_->GetContainer().GetParamNames(names);
    for (t_param p : names) back.AddParam(p);
    EXPECT_TRUE(back == frame_->GetContainer());
    uint32_t value = 0;
    ASSERT_TRUE(back.GetParamValue(changed, value));
    EXPECT_EQ(value, 3u);
  }

  // A script saved and applied back onto the image it came from gives equal values.
  Dialogs dialogs;
  const t_param changed = ChangeOne(5);
  dialogs.files = {W(dir_.file("session.xml"))};
  Menu(viewFrame::ID_MENUITEM_SAVETOSCRIPT);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "Save Script");
  EXPECT_EQ(dialogs.defaultNames.back(), "session.xml");
  ASSERT_TRUE(frame_->GetContainer().SetParamValue(changed, 6));
  dialogs.files = {W(dir_.file("session.xml"))};
  Menu(viewFrame::ID_MENUITEM_LOADFROMSCRIPT);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].title, "Run script");
  EXPECT_EQ(dialogs.shown[1].wildcard, "script files (*.xml)|*.xml");
  uint32_t value = 0;
  ASSERT_TRUE(frame_->GetContainer().GetParamValue(changed, value));
  EXPECT_EQ(value, 5u);
  EXPECT_EQ(frame_->GetScriptDir(), W(dir_.path()));
}

// A Binimg file is written only from a full flash image (else Load from Binimg file could not read it
// back), a TVK file only rebuilt from a package: after a load from the adapter or a paramconfig file
// such a save is refused before its file dialog, saying why and what to use, with no file written. A
// load of a file that is no full flash image then keeps what was loaded, edits included, and says why.
TEST_F(FrameCustom, BinimgSaveOfAnotherFormIsRefusedSayingWhyAndAFailedLoadKeepsTheData) {
  WriteBytes(dir_.file("a.bin"), ImageWithErasedRuleBlocks(FLASH_TYPE_K7_PARAMCONFIG));
  WriteBytes(dir_.file("bad.bin"), std::vector<uint8_t>(100, 0x55));
  std::vector<uint8_t> broken = ImageWithErasedRuleBlocks(FLASH_TYPE_K7_FULL);
  broken[0x9000 + 32 + 40] ^= 0xFF;  // inside the parameters' data
  WriteBytes(dir_.file("broken.bin"), broken);
  const wxString paramconfigInstead = "Save it to a Paramconfig file instead.";
  struct Case {
    const char* what;
    long load;
    std::deque<wxString> files;
    custom_rules::CustomState state;
    long save;
    wxString refusal;
    std::string notFullFlash;  // loaded as a Binimg file
    wxString why;
  };
  const Case cases[] = {
      {"adapter, Binimg", viewFrame::ID_MENUITEM_LOADFROMADAPTOR, {}, custom_rules::CUSTOM_STATE_ADAPTOR,
       viewFrame::ID_MENUITEM_SAVETOCASTELOR,
       "Cannot save data to binary image.\nThe data was loaded from the Adaptor: it is a paramconfig image, not a "
       "full flash image.\n" + paramconfigInstead,
       "bad.bin",
       "bad.bin is no full flash image: it holds 100 bytes, and a K7 full flash image holds its parameters from byte "
       "0x9000 on."},
      {"paramconfig file, Binimg", viewFrame::ID_MENUITEM_LOADFROMPARAMCONFIG, {W(dir_.file("a.bin"))},
       custom_rules::CUSTOM_STATE_PARAMCONFIG, viewFrame::ID_MENUITEM_SAVETOCASTELOR,
       "Cannot save data to binary image.\nThe data was loaded from a paramconfig file: it is a paramconfig image, "
       "not a full flash image.\n" + paramconfigInstead,
       "a.bin",
       "a.bin is a paramconfig image, not a full flash image: load it with \"Load from\" > \"Paramconfig file...\"."},
      {"paramconfig file, TVK", viewFrame::ID_MENUITEM_LOADFROMPARAMCONFIG, {W(dir_.file("a.bin"))},
       custom_rules::CUSTOM_STATE_PARAMCONFIG, viewFrame::ID_MENUITEM_SAVETOTVK,
       "Cannot save data to TVK.\nThe data was loaded from a paramconfig file, not from a TVK package: there is no "
       "package to rebuild.\n" + paramconfigInstead,
       "broken.bin",
       "broken.bin is no full flash image: the parameters of a K7 full flash image at byte 0x9000 fail their check "
       "(image data CRC does not match)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame_->UnloadCustomData();
    {
      Dialogs dialogs;
      dialogs.files = c.files;
      Menu(c.load);
      ASSERT_TRUE(frame_->GetContainer().IsInit());
    }
    const t_param changed = ChangeOne(3);
    const wxString status = Status(1);
    ASSERT_EQ(frame_->GetCustomState(), c.state);

    Dialogs dialogs;
    dialogs.files = {W(dir_.file("saved.bin"))};
    Menu(c.save);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.defaultNames.empty()) << "a file was asked for first";
    EXPECT_EQ(dialogs.shown[0].message, c.refusal);
    EXPECT_FALSE(testsupport::FileExists(dir_.file("saved.bin")));
    EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), 1);

    // A file that is no full flash image: refused saying why, and the data stays as it was.
    dialogs.shown.clear();
    dialogs.answers = {wxID_YES};  // lose the unsaved edit: yes
    dialogs.files = {W(dir_.file(c.notFullFlash))};
    Menu(viewFrame::ID_MENUITEM_LOADFROMCASTELOR);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].message, "Cannot load data from binary image\n" + c.why);
    ASSERT_TRUE(frame_->GetContainer().IsInit());
    EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), 1);
    uint32_t value = 0;
    ASSERT_TRUE(frame_->GetContainer().GetParamValue(changed, value));
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(frame_->GetCustomState(), c.state);
    EXPECT_EQ(Status(1), status);
    EXPECT_EQ(viewFrame::GetCustomSourceTypeLoaded(), c.state == custom_rules::CUSTOM_STATE_ADAPTOR ? DATA_SOURCE_ADAPTER
                                                                                                    : DATA_SOURCE_PARAMCONFIG);
  }
}

TEST_F(FrameCustom, DamagedPackageFailsWithStateZeroAndAnEmptyField) {
  std::vector<uint8_t> image = Image(FLASH_TYPE_K7_PARAMCONFIG);
  image[100] ^= 0xFF;  // the integrity check fails
  const std::string package = testsupport::TarBuilder().Add("paramconfig.bin", AsString(image)).Finish();
  WriteBytes(dir_.file("bad.tvk"), std::vector<uint8_t>(package.begin(), package.end()));
  frame_->GetStatusBar()->SetStatusText("Customizing x", 1);
  Dialogs dialogs;
  dialogs.files = {W(dir_.file("bad.tvk"))};
  Menu(viewFrame::ID_MENUITEM_LOADFROMTVK);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].message, "Cannot load data from TVK file");
  EXPECT_EQ(frame_->GetCustomState(), custom_rules::CUSTOM_STATE_NONE);
  EXPECT_EQ(Status(1), "");
  EXPECT_FALSE(frame_->GetContainer().IsInit());
}

TEST_F(FrameCustom, WithoutTheFlowControlParameterEverySaveStops) {
  ReadRuleBlocksAsEmpty();
  // An image of a revision no table knows: it has no flow_control_config.
  WriteBytes(dir_.file("old.bin"), paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 1));
  ASSERT_TRUE(frame_->LoadFromParamconfig(W(dir_.file("old.bin"))));
  struct Case {
    const char* what;
    std::function<bool()> save;
    bool otherForm;  // refused before: the target does not hold a paramconfig image
  };
  const Case cases[] = {
      {"adapter", [&] { return frame_->SaveToAdaptor(); }, false},
      {"package", [&] { return frame_->SaveToTVK(W(dir_.file("o.tvk"))); }, true},
      {"parameter image", [&] { return frame_->SaveToParamconfig(W(dir_.file("o.bin"))); }, false},
      {"full flash image", [&] { return frame_->SaveToCastelor(W(dir_.file("o2.bin"))); }, true},
      {"script", [&] { return frame_->SaveToScript(W(dir_.file("o.xml"))); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialogs dialogs;
    EXPECT_FALSE(c.save());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    if (c.otherForm)
      EXPECT_NE(dialogs.shown[0].message.find("The data was loaded from a paramconfig file"), wxString::npos);
    else
      EXPECT_EQ(dialogs.shown[0].message, "Cannot disable SW PAUSE bit.");
  }
  EXPECT_TRUE(bridge_.writes.empty());
  EXPECT_EQ(restarts_, 0);
  for (const char* f : {"o.tvk", "o.bin", "o2.bin", "o.xml"}) EXPECT_EQ(testsupport::ReadFile(dir_.file(f)), "") << f;
}

// "Save to" > "Script..." into a pipe. Whether the file exists is asked without opening it (opening a
// pipe to read it waits until some program writes into it, for good when none does), and the script goes
// through the shared writer while the busy window repaints: refused at once when no program reads the
// pipe, refused at the deadline when its reader takes nothing, read whole by a program that reads it. A
// refusal keeps the unsaved changes.
TEST_F(FrameCustom, ScriptSavedIntoAPipeNeverHoldsTheWindow) {
  WriteBytes(dir_.file("a.bin"), ImageWithErasedRuleBlocks(FLASH_TYPE_K7_PARAMCONFIG));
  ASSERT_TRUE(frame_->LoadFromParamconfig(W(dir_.file("a.bin"))));
  ChangeOne(4);
  const int modified = frame_->GetContainer().GetNumParamsModified();
  ASSERT_GT(modified, 0);
  // A reader that takes nothing never answers: its wait is shortened. Its deadline comes once the windows
  // have repainted twice while the script waited on that reader (its read end `watched`): a save that
  // waits on the GUI thread lets no repaint through, never reaches its deadline, and is released by the
  // stand-in reader.
  const int deadline = ParamFlashPipeDeadlineMs();
  ParamFlashSetPipeDeadlineMs(2000);
  int watched = -1;
  std::atomic<size_t> repaints{0};
  BusyWait::SetPumpObserverForTesting([&] {
    if (watched >= 0 && testsupport::UnreadPipe::WriterWaits(watched)) ++repaints;
  });
  ParamFlashSetPipeDeadlineReachedForTesting([&repaints] { return repaints >= 2; });
  enum Reader { kNobody, kTakesNothing, kReads };
  const struct {
    const char* what;
    Reader reader;
  } cases[] = {
      {"nobody reads it", kNobody}, {"its reader takes nothing", kTakesNothing}, {"a program reads it", kReads}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The stand-in reader comes after a minute: the save and its deadline take seconds on a loaded machine.
    testsupport::UnreadPipe pipe(dir_.file(std::string("script-") + std::to_string(c.reader) + ".xml"),
                                 std::chrono::seconds(60));
    ASSERT_TRUE(pipe.made());
    int reader = -1;
    if (c.reader != kNobody) {
      reader = ::open(pipe.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      // One page of room: the script does not fit in it.
      if (c.reader == kTakesNothing) {
        ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
      }
    }
    std::atomic<bool> saveDone{false};
    std::string got;
    std::thread drain;
    if (c.reader == kReads)
      drain = std::thread([&] {
        char chunk[65536];
        for (;;) {
          pollfd p{reader, POLLIN, 0};
          ::poll(&p, 1, 20);
          const ssize_t n = ::read(reader, chunk, sizeof chunk);
          if (n > 0) got.append(chunk, static_cast<size_t>(n));
          if (n == 0 && saveDone) break;  // the writer is gone and everything is read
          if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // no writer yet
        }
      });
    Dialogs dialogs;
    dialogs.files = {W(pipe.path())};
    repaints = 0;
    watched = c.reader == kTakesNothing ? reader : -1;
    Menu(viewFrame::ID_MENUITEM_SAVETOSCRIPT);
    watched = -1;
    saveDone = true;
    if (drain.joinable()) drain.join();
    if (reader >= 0) ::close(reader);
    // A save that waited to open the pipe, or for a reader past its deadline, is released by the stand-in.
    EXPECT_FALSE(pipe.Rescued()) << "the save waited";
    EXPECT_TRUE(pipe.StillAPipe());
    // The file dialog, and the failure box when the save fails.
    const size_t shown = c.reader == kReads ? 1 : 2;
    EXPECT_EQ(dialogs.shown.size(), shown);
    if (c.reader == kReads) {
      EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), 0);
      EXPECT_EQ(got.rfind("<session>", 0), 0u);
      EXPECT_GT(got.size(), 4096u);
      EXPECT_EQ(got.substr(got.size() - std::min<size_t>(got.size(), 12)), "</session>\r\n");
    } else {
      if (dialogs.shown.size() == shown) {
        EXPECT_EQ(dialogs.shown[1].message,
                  "Cannot save data to XML file:\ncannot write " + pipe.path() + ": " +
                      (c.reader == kNobody ? "no program reads from it"
                                           : "the program reading it did not take every byte within 2 s"));
      }
      EXPECT_EQ(dialogs.boxesUnderBusyWindow, 0u);
      EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), modified);
    }
  }
  BusyWait::SetPumpObserverForTesting(nullptr);
  ParamFlashSetPipeDeadlineReachedForTesting(nullptr);
  ParamFlashSetPipeDeadlineMs(deadline);
}

// A save to any kind of file that the file refuses says why, in the one box that tells the failure,
// once the busy window is gone: another user's link in a shared folder (sticky, every user may write to
// it) is not followed, a pipe nobody reads is refused at once, a pipe whose reader takes nothing is given
// up at the writer's deadline. The file the link names keeps its bytes, and the changes stay unsaved.
TEST_F(FrameCustom, RefusedFileSavesSayWhyOnceTheBusyWindowIsGone) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's link is planted by root";
  WriteBytes(dir_.file("a.bin"), ImageWithErasedRuleBlocks(FLASH_TYPE_K7_PARAMCONFIG));
  WriteBytes(dir_.file("full.bin"), ImageWithErasedRuleBlocks(FLASH_TYPE_K7_FULL));
  const std::string package = testsupport::TarBuilder()
                                  .Add("hw_version.txt", "chip:K7\n")
                                  .Add("paramconfig.bin", AsString(ImageWithErasedRuleBlocks(FLASH_TYPE_K7_PARAMCONFIG)))
                                  .Finish();
  WriteBytes(dir_.file("p.tvk"), std::vector<uint8_t>(package.begin(), package.end()));
  const std::string shared = dir_.file("shared"), victim = dir_.file("victim");
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  WriteBytes(victim, {'k', 'e', 'p', 't'});
  // A reader that takes nothing never answers: its wait is shortened.
  const int deadline = ParamFlashPipeDeadlineMs();
  ParamFlashSetPipeDeadlineMs(1000);
  enum Target { kOthersLink, kUnread, kTakesNothing };
  const struct {
    const char* what;
    bool (viewFrame::*load)(const wxString&);
    const char* file;
    long save;
    const char* failure;
    Target target;
  } cases[] = {
      {"paramconfig, another user's link", &viewFrame::LoadFromParamconfig, "a.bin",
       viewFrame::ID_MENUITEM_SAVETOPARAMCONFIG, "Cannot save data to paramconfig", kOthersLink},
      {"paramconfig, pipe nobody reads", &viewFrame::LoadFromParamconfig, "a.bin",
       viewFrame::ID_MENUITEM_SAVETOPARAMCONFIG, "Cannot save data to paramconfig", kUnread},
      {"script, another user's link", &viewFrame::LoadFromParamconfig, "a.bin", viewFrame::ID_MENUITEM_SAVETOSCRIPT,
       "Cannot save data to XML file", kOthersLink},
      {"script, pipe whose reader takes nothing", &viewFrame::LoadFromParamconfig, "a.bin",
       viewFrame::ID_MENUITEM_SAVETOSCRIPT, "Cannot save data to XML file", kTakesNothing},
      {"binimg, pipe whose reader takes nothing", &viewFrame::LoadFromCastelor, "full.bin",
       viewFrame::ID_MENUITEM_SAVETOCASTELOR, "Cannot save data to binary image", kTakesNothing},
      {"TVK, pipe nobody reads", &viewFrame::LoadFromTVK, "p.tvk", viewFrame::ID_MENUITEM_SAVETOTVK,
       "Cannot save data to TVK", kUnread},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE((frame_->*c.load)(W(dir_.file(c.file))));
    ChangeOne(static_cast<uint32_t>(7 + n));
    const int modified = frame_->GetContainer().GetNumParamsModified();
    const std::string name = "out" + std::to_string(++n);
    std::unique_ptr<testsupport::UnreadPipe> pipe;
    int reader = -1;
    std::string path, reason;
    if (c.target == kOthersLink) {
      path = shared + "/" + name;
      ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
      ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0);
      reason = "another user's link in the shared folder " + shared + " is not followed";
    } else {
      pipe = std::make_unique<testsupport::UnreadPipe>(dir_.file(name));
      ASSERT_TRUE(pipe->made());
      path = pipe->path();
      reason = "no program reads from it";
      if (c.target == kTakesNothing) {
        reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
        reason = "the program reading it did not take every byte within 1 s";
      }
    }
    Dialogs dialogs;
    dialogs.files = {W(path)};
    Menu(c.save);
    if (reader >= 0) ::close(reader);
    ASSERT_EQ(dialogs.shown.size(), 2u) << "the file dialog and the failure box";
    EXPECT_EQ(dialogs.shown[1].message, W(std::string(c.failure) + ":\ncannot write " + path + ": " + reason));
    EXPECT_EQ(dialogs.boxesUnderBusyWindow, 0u) << "the box was shown under the busy window";
    EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), modified);
    if (pipe) { EXPECT_TRUE(pipe->StillAPipe()); }
    EXPECT_EQ(testsupport::ReadFile(victim), "kept");
  }
  ParamFlashSetPipeDeadlineMs(deadline);
}

TEST_F(FrameCustom, ScriptOntoAnEmptyContainerAndSavesWithoutData) {
  WriteBytes(dir_.file("s.xml"), std::vector<uint8_t>{'<', 's', 'e', 's', 's', 'i', 'o', 'n', '/', '>'});
  Dialogs dialogs;
  EXPECT_FALSE(frame_->LoadFromScript(W(dir_.file("s.xml"))));
  EXPECT_FALSE(frame_->SaveToAdaptor());
  EXPECT_FALSE(frame_->SaveToTVK(W(dir_.file("o.tvk"))));
  EXPECT_FALSE(frame_->SaveToScript(W(dir_.file("o.xml"))));
  ASSERT_EQ(dialogs.shown.size(), 4u);
  EXPECT_EQ(dialogs.shown[0].message, "Cannot apply XML file. No data is loaded.");
  EXPECT_EQ(dialogs.shown[1].message, "Cannot save data to Adaptor. No data is loaded.");
  EXPECT_EQ(dialogs.shown[2].message, "Cannot save data to TVK. No data is loaded.");
  EXPECT_EQ(dialogs.shown[3].message, "Cannot save data to XML file. No data is loaded.");
  EXPECT_FALSE(frame_->GetContainer().IsInit());
  EXPECT_EQ(frame_->GetScriptDir(), W(dir_.file("s.xml")));
}

// "Run script" with a value that does not fit its parameter: nothing applied, and the box names it.
TEST_F(FrameCustom, ScriptWithAValueThatDoesNotFitIsRefusedNamingIt) {
  WriteBytes(dir_.file("a.bin"), Image(FLASH_TYPE_K3_PARAMCONFIG));
  ASSERT_TRUE(frame_->LoadFromParamconfig(W(dir_.file("a.bin"))));
  uint8_t before = 0;
  ASSERT_TRUE(frame_->GetContainer().GetParamValue(bridgefw_igmp_snooping, before));
  const int changes = frame_->GetContainer().GetNumParamsModified();
  const std::string script =
      "<session>\r\n<param>\r\n<id>bridgefw_igmp_snooping</id>\r\n<value>1FF</value>\r\n</param>\r\n</session>\r\n";
  WriteBytes(dir_.file("bad.xml"), std::vector<uint8_t>(script.begin(), script.end()));
  Dialogs dialogs;
  EXPECT_FALSE(frame_->LoadFromScript(W(dir_.file("bad.xml"))));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].message,
            "Cannot load data from XML file\nValue '1FF' of bridgefw_igmp_snooping does not fit: one hexadecimal "
            "number of 8 bits expected");
  uint8_t after = 0;
  ASSERT_TRUE(frame_->GetContainer().GetParamValue(bridgefw_igmp_snooping, after));
  EXPECT_EQ(after, before);
  EXPECT_FALSE(frame_->GetContainer().GetCustomParam(bridgefw_igmp_snooping)->IsAdaptorModified());
  EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), changes);
}

TEST_F(FrameCustom, CancelledDialogsAndDeclinedQuestionsChangeNothing) {
  WriteBytes(dir_.file("a.bin"), Image(FLASH_TYPE_K3_PARAMCONFIG));
  ASSERT_TRUE(frame_->LoadFromParamconfig(W(dir_.file("a.bin"))));
  const t_param changed = ChangeOne(4);
  const wxString status = Status(1);
  const wxString bin = frame_->GetBinDir(), tvk = frame_->GetTvkDir(), script = frame_->GetScriptDir();

  // Every dialog cancelled (the loads' questions answered yes first). The saves to a TVK and a Binimg
  // file, which this image cannot go to, open none (BinimgSaveOfAnotherFormIsRefusedSayingWhy...).
  for (long id : {viewFrame::ID_MENUITEM_LOADFROMTVK, viewFrame::ID_MENUITEM_LOADFROMPARAMCONFIG,
                  viewFrame::ID_MENUITEM_LOADFROMCASTELOR, viewFrame::ID_MENUITEM_LOADFROMSCRIPT,
                  viewFrame::ID_MENUITEM_SAVETOPARAMCONFIG, viewFrame::ID_MENUITEM_SAVETOSCRIPT}) {
    Dialogs dialogs;
    dialogs.answers = {wxID_YES};
    Menu(id);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().kind, "file");
  }
  // Each load asks with its own caption; No stops it before any dialog.
  struct Ask {
    long id;
    const char* caption;
  };
  for (Ask a : {Ask{viewFrame::ID_MENUITEM_LOADFROMADAPTOR, "Load from Adaptor"},
                Ask{viewFrame::ID_MENUITEM_LOADFROMTVK, "Load from TVK file"},
                Ask{viewFrame::ID_MENUITEM_LOADFROMPARAMCONFIG, "Load from Paramconfig file"},
                Ask{viewFrame::ID_MENUITEM_LOADFROMCASTELOR, "Load from Binimg file"}}) {
    SCOPED_TRACE(a.caption);
    Dialogs dialogs;
    dialogs.answers = {wxID_NO};
    Menu(a.id);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "message");
    EXPECT_EQ(dialogs.shown[0].title, a.caption);
    EXPECT_EQ(dialogs.shown[0].message, "Unsaved customization modifications will be lost.\n\nDo you want to continue?");
  }
  EXPECT_EQ(frame_->GetBinDir(), bin);
  EXPECT_EQ(frame_->GetTvkDir(), tvk);
  EXPECT_EQ(frame_->GetScriptDir(), script);
  EXPECT_EQ(Status(1), status);
  EXPECT_EQ(frame_->GetCustomState(), custom_rules::CUSTOM_STATE_PARAMCONFIG);
  EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), 1);
  uint32_t value = 0;
  ASSERT_TRUE(frame_->GetContainer().GetParamValue(changed, value));
  EXPECT_EQ(value, 4u);
  EXPECT_TRUE(bridge_.writes.empty());
}

}  // namespace
