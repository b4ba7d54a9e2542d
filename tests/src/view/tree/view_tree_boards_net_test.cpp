// The device actions that depend on what the adapter is, against simulated adapters of those kinds in
// a private network namespace, through the running engine, every question answered as the user would:
// the network password by firmware release and kind (the older firmware without diagnostics has its
// password written to flash and is restarted, every other one gets the network key), the TR-069
// entity's MAC address on a TR-069 power-line board, the IP address of a K7 board with external
// memory, the station authorisation and the two key-exchange commands, and what follows each result of
// a firmware upgrade (the restart question, the silent restart, the notice).
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "ChangeNPW.h"
#include "MeasHandlerVyra.h"
#include "PersistenceHelper.h"
#include "RestartHelper.h"
#include "SettingsStore.h"
#include "TreeItem.h"
#include "TreeItemActionsHandler.h"
#include "main.h"
#include "tree_helpers_release.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "src/view/custom/paramflash_image_support.h"
#include "support/netns_wx_main.h"
#include "support/simadapter/sim_restart.h"
#include "support/simadapter/sim_station_services.h"
#include "support/simadapter/sim_upgrade.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "viewMeasuresManager.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using simadapter::Bytes;

constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;
constexpr uint32_t kNoDiagnostics = 1, kWithDiagnostics = 2;  // firmware kind words

// Older releases with and without diagnostics, a newer one, the release 2.1.10 taken as older, a TR-069
// power-line board and its TR-069 entity, and a K7 board with external memory.
const Mac kOld = {0x02, 0x28, 0x0B, 0, 0, 0x01};
const Mac kOldDiag = {0x02, 0x28, 0x0B, 0, 0, 0x02};
const Mac kNew = {0x02, 0x28, 0x0B, 0, 0, 0x03};
const Mac kOld10 = {0x02, 0x28, 0x0B, 0, 0, 0x04};
const Mac kPlc = {0x02, 0x28, 0x0B, 0, 0, 0x05};
const Mac kEntity = {0x02, 0x28, 0x0B, 0, 0, 0x06};
const Mac kExtMem = {0x02, 0x28, 0x0B, 0, 0, 0x07};
const Mac kNowhere = {0x02, 0x28, 0x0B, 0, 0, 0x7F};  // answers nothing

std::string Text(const Mac& m) {
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

// Answers every common dialog from a queue (button, and the text typed or the file chosen); records
// the captions, messages and styles shown. An empty queue answers Cancel, or No to a message box.
class Answers : public wxModalDialogHook {
 public:
  // The typed text doubles as the path chosen in a file dialog.
  struct Answer {
    int button;
    std::string typed;
  };
  Answers() { Register(); }
  ~Answers() override { Unregister(); }
  std::deque<Answer> queue;
  std::vector<std::string> captions, messages;
  std::vector<long> styles;

 protected:
  // Besides the captions and messages, the style of each message box is recorded, so a test can
  // check its icon bit, such as wxICON_INFORMATION.
  int Enter(wxDialog* dialog) override {
    captions.push_back(dialog->GetTitle().ToStdString());
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      messages.push_back(box->GetMessage().ToStdString());
      styles.push_back(box->GetMessageDialogStyle());
    }
    Answer a{wxID_CANCEL, ""};
    if (!queue.empty()) {
      a = queue.front();
      queue.pop_front();
    } else if (dynamic_cast<wxMessageDialog*>(dialog)) {
      a.button = wxID_NO;
    }
    if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog))
      if (a.button == wxID_OK) entry->SetValue(wxString::FromUTF8(a.typed.c_str()));
    // SetPath makes the GetPath() that follows ShowModal return the scripted package or image
    // path.
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog))
      if (a.button == wxID_OK) file->SetPath(wxString::FromUTF8(a.typed.c_str()));
    return a.button;
  }
  void Exit(wxDialog*) override {}
};

// The network password window is a frame run modally, which the dialog hook does not see: this fills
// it once it is shown (password, security level) and presses one of its buttons with a button event.
class NpwAnswer {
 public:
  // A wxTimer polls every 20 ms. Its events are handled by the event loop that the modal frame
  // runs, so the frame is found and answered while ChangeNetwork is still waiting on it.
  NpwAnswer(std::string password, bool secure, int button)
      : m_password(std::move(password)), m_secure(secure), m_button(button) {
    m_timer.Bind(wxEVT_TIMER, &NpwAnswer::OnTimer, this);
    m_timer.Start(20);
  }
  // Stopping the timer means no tick reaches an object that is already destroyed. The tests keep
  // each NpwAnswer in braces, so it is stopped before the next call.
  ~NpwAnswer() { m_timer.Stop(); }
  // The number of windows filled in. Because OnTimer skips everything once this is above 0, at
  // most one window is answered per NpwAnswer, and a test can check that the window appeared
  // exactly once.
  int shown = 0;

 private:
  void OnTimer(wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* npw = dynamic_cast<ChangeNPW*>(w);
      // Only a ChangeNPW that is already running modally is filled in; a frame that exists but is
      // not yet modal is left for a later tick.
      if (!npw || !npw->IsModal() || shown > 0) continue;
      ++shown;
      npw->PasswordBox()->SetValue(wxString::FromUTF8(m_password.c_str()));
      // Selection 1 stands for the secure level and 0 for the other. In the test, the same flag
      // chooses 1 or 0 for l2driver_GenerateNID.
      npw->SecurityBox()->SetSelection(m_secure ? 1 : 0);
      // Searching with npw as the parent keeps wxID_OK or wxID_CANCEL from matching a button in
      // some other window.
      wxWindow* button = wxWindow::FindWindowById(m_button, npw);
      // An ASSERT in a void handler only returns from OnTimer: the failure is recorded, and the
      // modal frame is left unanswered.
      ASSERT_NE(button, nullptr);
      wxCommandEvent click(wxEVT_BUTTON, m_button);
      click.SetEventObject(button);
      // The click is handled synchronously by the button's handler chain, as a press would be, and
      // that ends the modal frame.
      button->GetEventHandler()->ProcessEvent(click);
      return;
    }
  }
  std::string m_password;
  bool m_secure;
  int m_button;
  wxTimer m_timer;
};

// A sealed K3-format parameter image of the revision, large enough for every parameter of the layout.
std::string ParamImage(t_param_channel channel, uint32_t revision) {
  // The image is at least 4096 bytes, or longer so that the farthest parameter fits (offset +
  // elementCount * elementSize). It is then rounded up to a multiple of 16: a farthest byte at
  // 5000 gives (5015 / 16) * 16 = 5008.
  size_t end = 4096;
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision)) {
    t_ParamDescriptorAttributes a;
    if (ParamDescriptorLibGetParamAttribs(channel, p, revision, a))
      end = std::max<size_t>(end, a.offset + size_t(a.elementCount) * a.elementSize);
  }
  end = (end + 15) / 16 * 16;
  std::vector<uint8_t> b(end, 0);
  // Each byte is i * 3 truncated to 8 bits (byte 100 holds 44), so every parameter gets varied,
  // mostly non-zero contents instead of zeros.
  for (size_t i = 0; i < end; ++i) b[i] = static_cast<uint8_t>(i * 3);
  // The length passed to SealK3 leaves the last 16 bytes of the image out.
  paramflashtest::SealK3(b, 0, revision, uint32_t(end - 16));
  return std::string(b.begin(), b.end());
}

simadapter::DeviceProfile Profile(uint32_t chip, uint32_t revision, t_param_channel channel, uint32_t release = 0,
                                  uint32_t kind = 0, uint32_t hardware = 0x00000100) {
  simadapter::DeviceProfile p;
  p.chip_word = chip;
  p.revision = revision;
  p.release_word = release;
  p.kind_word = kind;
  p.hardware_word = hardware;
  // The layout is taken from the same channel and revision that StoredAt later passes to
  // DescriptorOf, so the flash indexes match.
  p.layout = txntest::LayoutOf(channel, revision);
  return p;
}

class ViewTreeBoardsNet : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    // HasFatalFailure is checked as well: after a failed base SetUp, the environment and the
    // segment are not set up.
    if (IsSkipped() || HasFatalFailure()) return;
    fs::create_directories(dir.file("tmp"));
    fs::create_directories(dir.file("home"));
    ::setenv("TMPDIR", dir.file("tmp").c_str(), 1);
    ::setenv("HOME", dir.file("home").c_str(), 1);
    SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
    env = AppEnv::GetInstance();
    // The entity uses the last revision that the descriptor library lists for the TR-069 channel.
    entityRev = ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K4_TR069).back();

    auto seg = std::make_unique<Segment>();
    seg->host = "vtbh0";
    seg->adapter = "vtba0";
    seg->pair = std::make_unique<testsupport::VethPair>(seg->host, seg->adapter);
    seg->hostMac = {0x02, 0, 0, 0, 0x28, 1};
    // This text address is the same as hostMac just above: 02:00:00:00:28:01.
    testsupport::VethPair::SetMac(seg->host, "02:00:00:00:28:01");
    seg->sim = std::make_unique<simadapter::SimAdapter>(seg->adapter);
    seg->discovery = std::make_unique<simadapter::DiscoveryResponder>(seg->adapter);
    // Seven stations on one segment, each with its own profile. The release words give 2.1.5
    // (0x020105), 2.2.0 and 2.1.10 (0x02010A). The hardware words mark the TR-069 board and the
    // external-memory K7 board.
    const std::vector<std::pair<Mac, simadapter::DeviceProfile>> stations = {
        {kOld, Profile(simadapter::kChipWordK3, kK3Rev, PARAM_CHANNEL_K3, 0x020105, kNoDiagnostics)},
        {kOldDiag, Profile(simadapter::kChipWordK3, kK3Rev, PARAM_CHANNEL_K3, 0x020105, kWithDiagnostics)},
        {kNew, Profile(simadapter::kChipWordK7, kK7Rev, PARAM_CHANNEL_K7, 0x020200, kNoDiagnostics)},
        {kOld10, Profile(simadapter::kChipWordK3, kK3Rev, PARAM_CHANNEL_K3, 0x02010A, kNoDiagnostics)},
        {kPlc, Profile(simadapter::kChipWordK3, kK3Rev, PARAM_CHANNEL_K3, 0, 0, simadapter::kHwWordTR069Board)},
        {kEntity, Profile(simadapter::kChipWordTR069Entity, entityRev, PARAM_CHANNEL_K4_TR069)},
        {kExtMem, Profile(simadapter::kChipWordK7, kK7Rev, PARAM_CHANNEL_K7, 0, 0, simadapter::kHwWordK7ExtMem)},
    };
    std::vector<Mac> members;
    for (const auto& s : stations) {
      devices_.AddDevice(*seg->sim, s.first, AuthHelper::kFixedDefaultPassword, s.second);
      simadapter::DiscoveryResponder::RespondingStation r;
      r.mac = s.first;
      r.hfid = "board-" + Text(s.first).substr(15);
      r.mmv = 2;
      seg->discovery->AddStation(r);
      members.push_back(s.first);
    }
    seg->network = std::make_unique<simadapter::EngineNetwork>(Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x01},
                                                               members, std::vector<Mac>{});
    // Every handler is installed on the simulator before the services, the simulator and the
    // discovery responder are started. A failed start stops SetUp with the reason it gave.
    devices_.Install(*seg->sim);
    services = std::make_unique<simadapter::SimStationServices>(seg->adapter);
    services->Install(*seg->sim);
    seg->network->Install(*seg->sim);
    upgrade.Install(*seg->sim);
    restarts = std::make_unique<simadapter::SimRestarts>(*seg->sim, *seg->discovery, 300ms);
    restarts->Install();
    std::string why;
    ASSERT_TRUE(services->Start(&why)) << why;
    ASSERT_TRUE(seg->sim->Start(&why)) << why;
    ASSERT_TRUE(seg->discovery->Start(&why)) << why;
    // The segment is added to segments_ only once it has started, so Sim() and the base fixture's
    // TearDown see a running segment.
    segments_.push_back(std::move(seg));
    StartEngine(nullptr);
    // Every station must be reported connected within 10 s. The failure message names the station
    // that was not.
    for (const auto& s : stations) ASSERT_TRUE(sink_.WaitFor("connected", s.first, 10s)) << Text(s.first);
    actions = std::make_unique<TreeItemActionsHandler>(*engine_app::Engine::Current());
  }
  void TearDown() override {
    if (env) {
      actions.reset();
      treetest::ReleaseTreeActionHelpers();
    }
    EngineNetBase::TearDown();  // the captures stop before the answers below go
    if (services) services->Stop();
    SettingsStore::SetPathsForTesting("", "");
    ::unsetenv("TMPDIR");
  }

  simadapter::SimAdapter& Sim() { return *segments_[0]->sim; }
  int Login(const Mac& m) { return actions->ConnectToDevice(Text(m)); }
  // The stations the requests of one type went to.
  std::vector<Mac> StationsAsked(uint16_t type) {
    std::vector<Mac> out;
    for (const simadapter::Seen& s : Sim().Log())
      if (s.type == type && !s.repeat) out.push_back(s.station);
    return out;
  }
  // A value missing from the simulated flash fails the test through EXPECT_TRUE but still returns,
  // giving empty bytes. Older-firmware values are looked up in the K3 layout by default.
  Bytes StoredAt(const Mac& m, t_param p, unsigned revision, t_param_channel channel = PARAM_CHANNEL_K3) {
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(m, txntest::DescriptorOf(channel, p, revision).flashIndex, &raw));
    return raw;
  }
  // The TR-069 entity's MAC address that the board keeps in its flash header.
  void SetSlaveMac(const Mac& plc, const Mac& slave) {
    // The header bytes 56 to 61 are overwritten with the entity's six-byte address.
    services->Configure(plc, [&](simadapter::SimStationState& s) { std::copy(slave.begin(), slave.end(), s.header.begin() + 56); });
  }
  // The file is written into the scratch directory in binary mode. The returned path is what the
  // tests answer the file dialog with.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // The named members are packed into a tar archive, which is written as a file with WriteFile.
  std::string Package(const std::string& name, const std::vector<std::pair<std::string, std::string>>& members) {
    testsupport::TarBuilder tar;
    for (const auto& m : members) tar.Add(m.first, m.second);
    return WriteFile(name, tar.Finish());
  }
  std::vector<std::string> Targets() {
    std::vector<std::string> out;
    // The upload targets in the order the simulated upgrade exchange received them.
    for (const simadapter::UpgradeExchange::File& f : upgrade.Files()) out.push_back(f.target);
    return out;
  }
  int Upgrade(const Mac& m) {
    // The record is zero-initialised, and only the MAC address is filled in before the TreeItem is
    // built from it.
    engine_app::tS_DiscoveredSTA record{};
    std::copy(m.begin(), m.end(), record.mac);
    TreeItem item(record);
    wxString unused;
    return actions->Upgrade(&item, unused);
  }

  testsupport::ScratchDir dir;
  AppEnv* env = nullptr;
  uint32_t entityRev = 0;
  simadapter::UpgradeExchange upgrade;
  std::unique_ptr<simadapter::SimStationServices> services;
  std::unique_ptr<simadapter::SimRestarts> restarts;
  std::unique_ptr<TreeItemActionsHandler> actions;
};

TEST_F(ViewTreeBoardsNet, NetworkPasswordByFirmwareReleaseAndKind) {
  const std::string password = "network-pw-for-the-boards";
  uint8_t nmk[16], nid[7];
  // The 16-byte NMK derived from the password; every case expects this key, either in flash or in
  // the set-key request.
  ASSERT_TRUE(l2driver_GenerateNMK(password.c_str(), nmk));
  const Bytes key(nmk, nmk + 16);
  struct Case {
    const char* what;
    Mac mac;
    bool secure;
    bool flashAndRestart;  // else the network key
  };
  // One release, 2.1.5, appears both with and without diagnostics, and only the one without goes
  // to flash. 2.1.10 goes to flash as well, while 2.2.0 gets the key.
  const std::vector<Case> cases = {
      {"2.1.5 without diagnostics", kOld, false, true},
      {"2.1.5 with diagnostics", kOldDiag, true, false},
      {"2.2.0 without diagnostics", kNew, false, false},
      {"2.1.10 without diagnostics", kOld10, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Login(c.mac), 1);
    Sim().ClearLog();
    const size_t writesBefore = devices_.Writes(c.mac);
    // Any message box would land in boxes. The network password window itself is a frame, answered
    // by NpwAnswer instead.
    Answers boxes;
    {
      NpwAnswer window(password, c.secure, wxID_OK);
      EXPECT_EQ(actions->ChangeNetwork(), 0);
      EXPECT_EQ(window.shown, 1);
    }
    EXPECT_TRUE(boxes.captions.empty()) << "no question";
    const simadapter::SimStationState state = services->State(c.mac);
    if (c.flashAndRestart) {
      EXPECT_TRUE(state.set_key_requests.empty());
      EXPECT_EQ(StoredAt(c.mac, plconfig_user_nmk, kK3Rev), key);
      // The NID is derived from the NMK and the security level that NpwAnswer selected, so the
      // secure case writes a different NID.
      l2driver_GenerateNID(nmk, c.secure ? 1 : 0, nid);
      EXPECT_EQ(StoredAt(c.mac, plconfig_user_nid, kK3Rev), Bytes(nid, nid + 7));
      // Exactly two flash writes: the NMK and the NID.
      EXPECT_EQ(devices_.Writes(c.mac), writesBefore + 2);
      EXPECT_EQ(restarts->Restarts(c.mac), 1u);
    } else {
      ASSERT_EQ(state.set_key_requests.size(), 1u);
      EXPECT_EQ(Bytes(state.set_key_requests[0].begin(), state.set_key_requests[0].begin() + 16), key);
      EXPECT_EQ(devices_.Writes(c.mac), writesBefore) << "nothing written to flash";
      EXPECT_EQ(restarts->Restarts(c.mac), 0u);
    }
    // Every set-key, set-parameter and restart request went to the adapter being changed, and to
    // no other station.
    for (uint16_t type : {simadapter::SimStationServices::kSetKey, simadapter::SimFlashDevices::kSetParam,
                          simadapter::SimRestarts::kRestart})
      for (const Mac& asked : StationsAsked(type)) EXPECT_EQ(asked, c.mac) << std::hex << type;
  }

  // Cancelled, or a password too short (its length box, then nothing): 2 and nothing sent.
  ASSERT_EQ(Login(kNew), 1);
  Sim().ClearLog();
  Answers boxes;
  {
    NpwAnswer window(password, false, wxID_CANCEL);
    EXPECT_EQ(actions->ChangeNetwork(), 2);
  }
  {
    NpwAnswer window("short", false, wxID_OK);
    EXPECT_EQ(actions->ChangeNetwork(), 2);
  }
  // Only the short password produced a box. The cancelled window produced none, and both calls
  // give 2.
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0], "The length of a NPW shall be between 8 and 64 characters inclusive.");
  EXPECT_TRUE(StationsAsked(simadapter::SimStationServices::kSetKey).empty());
  EXPECT_TRUE(StationsAsked(simadapter::SimFlashDevices::kSetParam).empty());
}

TEST_F(ViewTreeBoardsNet, EntityMacOnTheTR069PowerLineBoard) {
  ASSERT_EQ(Login(kPlc), 1);
  // The TR-069 power-line board has no external memory, so it is not offered the IP address: 3.
  EXPECT_EQ(actions->SetIPAddress(), 3) << "no external memory";
  Answers answers;
  answers.queue = {{wxID_CANCEL, ""}};
  EXPECT_EQ(actions->SetSlaveMACAddr(), 2);
  for (const char* typo : {"abc", "02:28:0b:00:00", "02:28:0b:00:00:0g"}) {
    SCOPED_TRACE(typo);
    answers.queue = {{wxID_OK, typo}};
    EXPECT_EQ(actions->SetSlaveMACAddr(), 1);
  }
  EXPECT_TRUE(services->State(kPlc).header_sets.empty()) << "nothing written";
  // The address entry dialog has an empty caption.
  EXPECT_EQ(answers.captions.front(), "");

  // Typed in upper case: written lower-cased to the entity's place in the header, read back, confirmed.
  answers.captions.clear();
  const Bytes headerBefore = services->State(kPlc).header;
  // The address is typed in upper case, then the restart question is answered No.
  answers.queue = {{wxID_OK, "02:28:0B:00:00:6A"}, {wxID_NO, ""}};
  EXPECT_EQ(actions->SetSlaveMACAddr(), 0);
  const simadapter::SimStationState state = services->State(kPlc);
  ASSERT_EQ(state.header_sets.size(), 1u);
  // The header write carries the offset 56 and the length 6, each as a little-endian 32-bit word,
  // followed by the six lower-cased address bytes.
  EXPECT_EQ(state.header_sets[0], (Bytes{56, 0, 0, 0, 6, 0, 0, 0, 0x02, 0x28, 0x0b, 0x00, 0x00, 0x6a}));
  EXPECT_EQ(Bytes(state.header.begin() + 56, state.header.begin() + 62), (Bytes{0x02, 0x28, 0x0b, 0x00, 0x00, 0x6a}));
  Bytes rest = state.header;
  // Bytes 56 to 61 are copied back from the old header. An exact match then proves that only those
  // six bytes changed.
  std::copy(headerBefore.begin() + 56, headerBefore.begin() + 62, rest.begin() + 56);
  EXPECT_EQ(rest, headerBefore) << "nothing else in the header changes";
  ASSERT_EQ(answers.captions.size(), 2u);
  // The second dialog is the restart question, under the caption "Setting MAC Address...".
  EXPECT_EQ(answers.captions[1], "Setting MAC Address...");
  EXPECT_EQ(answers.messages.back(), "Would you like to restart the adapter now?\n\n");
  EXPECT_EQ(restarts->Restarts(kPlc), 0u);
  answers.queue = {{wxID_OK, "02:28:0b:00:00:6b"}, {wxID_YES, ""}};
  EXPECT_EQ(actions->SetSlaveMACAddr(), 0);
  EXPECT_EQ(restarts->Restarts(kPlc), 1u);
  for (const Mac& asked : StationsAsked(simadapter::SimStationServices::kHdrSet)) EXPECT_EQ(asked, kPlc);
}

TEST_F(ViewTreeBoardsNet, IPAddressOfTheExternalMemoryBoard) {
  ASSERT_EQ(Login(kExtMem), 1);
  EXPECT_EQ(actions->SetSlaveMACAddr(), 3) << "not a TR-069 board";
  Answers answers;
  answers.queue = {{wxID_CANCEL, ""}};
  EXPECT_EQ(actions->SetIPAddress(), 2);
  ASSERT_EQ(answers.captions.size(), 1u);
  // 300 is out of range for an address byte, so the result is 1 and no event is sent.
  answers.queue = {{wxID_OK, "192.168.1.300"}};
  EXPECT_EQ(actions->SetIPAddress(), 1) << "not an address: nothing sent";
  EXPECT_TRUE(services->State(kExtMem).events.empty());
  answers.queue = {{wxID_OK, "10.20.30.40"}};
  EXPECT_EQ(actions->SetIPAddress(), 0);
  const std::vector<Bytes> events = services->State(kExtMem).events;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Bytes(events[0].begin(), events[0].begin() + 6), (Bytes{1, 4, 10, 20, 30, 40}));
  for (const Mac& asked : StationsAsked(simadapter::SimStationServices::kSetEvent)) EXPECT_EQ(asked, kExtMem);

  // A K7 board without external memory is not offered it.
  ASSERT_EQ(Login(kNew), 1);
  // The other K7 board, kNew, has no external memory and gets 3.
  EXPECT_EQ(actions->SetIPAddress(), 3);
}

TEST_F(ViewTreeBoardsNet, AuthorisationAndKeyExchange) {
  ASSERT_EQ(Login(kNew), 1);
  Answers answers;
  // cnf starts at a value that no outcome sets, so the test can see that a cancel leaves it
  // untouched.
  engine_app::tE_AUTHORIZE_CNF cnf = static_cast<engine_app::tE_AUTHORIZE_CNF>(77);
  answers.queue = {{wxID_CANCEL, ""}};
  EXPECT_EQ(actions->AuthorizeRedezoZazizod(cnf), 2);
  EXPECT_EQ(cnf, static_cast<engine_app::tE_AUTHORIZE_CNF>(77));
  EXPECT_TRUE(services->State(kNew).authorize_requests.empty());
  ASSERT_EQ(answers.captions.size(), 1u);
  EXPECT_EQ(answers.captions[0], "Authorize");

  // Started, then the indication's outcome.
  const std::string devicePassword = "station-to-authorise-pw";
  // The simulated station is set up to give the value 3 and the indication 0, and this case
  // expects AUTHORIZE_CNF_SUCCESS in cnf.
  services->Configure(kNew, [](simadapter::SimStationState& s) {
    s.authorize_value = 3;
    s.authorize_indication = 0;
  });
  answers.queue = {{wxID_OK, devicePassword}};
  EXPECT_EQ(actions->AuthorizeRedezoZazizod(cnf), 0);
  EXPECT_EQ(cnf, engine_app::AUTHORIZE_CNF_SUCCESS);
  // A refusal is still 0: the status tells.
  services->Configure(kNew, [](simadapter::SimStationState& s) {
    s.authorize_value = 1;
    s.authorize_indication = -1;
  });
  answers.queue = {{wxID_OK, devicePassword}};
  // This time the station gives the value 1 and the indication -1. The call still returns 0, and
  // cnf holds 1.
  EXPECT_EQ(actions->AuthorizeRedezoZazizod(cnf), 0);
  EXPECT_EQ(cnf, static_cast<engine_app::tE_AUTHORIZE_CNF>(1));
  const std::vector<Bytes> requests = services->State(kNew).authorize_requests;
  ASSERT_EQ(requests.size(), 2u);
  uint8_t dak[16];
  ASSERT_TRUE(l2driver_GenerateDAK(devicePassword.c_str(), dak));
  // Both requests start with the DAK derived from the typed device password.
  for (const Bytes& r : requests) EXPECT_EQ(Bytes(r.begin(), r.begin() + 16), Bytes(dak, dak + 16));

  // status starts at 9, which no case sets, so each call is seen to write it.
  engine_app::tE_uke_cmd_status status = 9;
  services->Configure(kNew, [](simadapter::SimStationState& s) { s.uke_status = 0; });
  EXPECT_EQ(actions->UKEStart(status), 0);
  EXPECT_EQ(status, 0);
  services->Configure(kNew, [](simadapter::SimStationState& s) { s.uke_status = 3; });
  EXPECT_EQ(actions->UKERandomize(status), 0);
  EXPECT_EQ(status, 3);
  services->Configure(kNew, [](simadapter::SimStationState& s) { s.uke_status = 1; });
  // The results are 0 for the statuses 0 and 3 but 1 for the status 1.
  EXPECT_EQ(actions->UKEStart(status), 1);
  EXPECT_EQ(status, 1);
  const std::vector<Bytes> uke = services->State(kNew).uke_requests;
  ASSERT_EQ(uke.size(), 3u);
  EXPECT_EQ(uke[0][0], 0) << "start pairing";
  EXPECT_EQ(uke[1][0], 1) << "randomise the network key";
  EXPECT_EQ(uke[2][0], 0);
  for (uint16_t type : {simadapter::SimStationServices::kAuthorize, simadapter::SimStationServices::kUke})
    for (const Mac& asked : StationsAsked(type)) EXPECT_EQ(asked, kNew);
}

TEST_F(ViewTreeBoardsNet, UpgradeDoneThenTheRestartQuestion) {
  ASSERT_EQ(Login(kOldDiag), 1);
  const std::string package =
      Package("k3.tvk", {{"paramconfig.bin", ParamImage(PARAM_CHANNEL_K3, kK3Rev)}, {"fw_upgrade.bin", "F"}, {"bin_upgrade.bin", "M"}});
  Answers answers;
  // The file, No to keeping the settings, No to the restart.
  answers.queue = {{wxID_OK, package}, {wxID_NO, ""}, {wxID_NO, ""}};
  EXPECT_EQ(Upgrade(kOldDiag), 0);
  // binimage is uploaded twice, first and last, with the parameter image and the microcode in
  // between.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"binimage", "paramconfig00", "microcode", "binimage"}));
  // The three dialogs: the file choice, the keep-the-settings question, and the restart question
  // under the caption "Upgrade".
  ASSERT_EQ(answers.captions.size(), 3u);
  EXPECT_EQ(answers.captions[2], "Upgrade");
  EXPECT_EQ(answers.messages.back(), "Files downloaded successfully.\nWould you like to restart the adapter?");
  EXPECT_EQ(restarts->Restarts(kOldDiag), 0u);
  // Yes restarts that adapter.
  upgrade.Clear();
  answers.queue = {{wxID_OK, package}, {wxID_NO, ""}, {wxID_YES, ""}};
  EXPECT_EQ(Upgrade(kOldDiag), 0);
  EXPECT_EQ(restarts->Restarts(kOldDiag), 1u);
  for (const simadapter::UpgradeRequest& r : upgrade.Log()) EXPECT_EQ(r.station, kOldDiag);
  for (const Mac& asked : StationsAsked(simadapter::SimRestarts::kRestart)) EXPECT_EQ(asked, kOldDiag);
}

TEST_F(ViewTreeBoardsNet, LinuxImageEndsWithTheNotice) {
  ASSERT_EQ(Login(kNew), 1);
  // The memory word is set before the upgrade so that the upgrade reads it from the simulator.
  services->Configure(kNew, [](simadapter::SimStationState& s) { s.memory[0x1800002C] = 0xAD0A0000; });  // fixed
  const std::string image = WriteFile("hvt_flash_image.bin", std::string(3000, 'L'));
  Answers answers;
  answers.queue = {{wxID_OK, image}, {wxID_OK, ""}};
  // A raw image gives 15, and a single upload to the target "raw".
  EXPECT_EQ(Upgrade(kNew), 15);
  EXPECT_EQ(Targets(), std::vector<std::string>{"raw"});
  ASSERT_EQ(answers.captions.size(), 2u);
  EXPECT_EQ(answers.captions[1], "Upgrade");
  EXPECT_EQ(answers.messages.back(), "Partial Linux image downloaded. Switch off adaptor and continue the upgrade process.");
  EXPECT_TRUE(answers.styles.back() & wxICON_INFORMATION);
  EXPECT_EQ(restarts->Restarts(kNew), 0u) << "no restart after a partial image";
}

TEST_F(ViewTreeBoardsNet, TR069BoardFailuresRestartWithoutAsking) {
  const std::string package = Package("tr069.tvk", {{"paramconfig.bin", ParamImage(PARAM_CHANNEL_K3, kK3Rev)},
                                                    {"tr069cfg.bin", ParamImage(PARAM_CHANNEL_K4_TR069, entityRev)},
                                                    {"fw_upgrade.bin", "F"},
                                                    {"bin_upgrade.bin", "M"}});
  // A copy of the normal parameter-read handler, used both to answer the stations that are not
  // failing and to restore reads after each case.
  const simadapter::Handler reads = devices_.ParamReads();
  // Parameter reads of one station fail (the others are answered as before).
  auto failReadsOf = [&](const Mac& failing) {
    // Reads from the failing station are answered with an error confirm carrying the payload 0, 0,
    // 3, 0. Every other station is answered by the saved handler.
    Sim().SetHandler(simadapter::SimFlashDevices::kGetParam, [reads, failing](simadapter::Station& st,
                                                                              const simadapter::Request& q,
                                                                              simadapter::Reply& r) {
      if (st.mac != failing) return reads(st, q, r);
      r.type = simadapter::kErrorConfirm;
      r.payload = {0, 0, 3, 0};
      return true;
    });
  };
  struct Case {
    const char* what;
    Mac slave;
    Mac failing;
    int result;
  };
  // The three cases give 10, 11 and 12. In the last one, Mac{} matches none of the seven stations,
  // so every read is answered and only the missing entity fails.
  const std::vector<Case> cases = {
      {"the entity's settings unreadable", kEntity, kEntity, 10},
      {"the board's settings unreadable", kEntity, kPlc, 11},
      {"no entity answers", kNowhere, Mac{}, 12},
  };
  // Each case restarts the board once more without asking, so the expected count grows by one per
  // case, while the entity is never restarted.
  size_t expectedRestarts = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Login(kPlc), 1);
    SetSlaveMac(kPlc, c.slave);
    failReadsOf(c.failing);
    upgrade.Clear();
    Sim().ClearLog();
    Answers answers;
    answers.queue = {{wxID_OK, package}, {wxID_YES, ""}};  // the file; keep the settings
    EXPECT_EQ(Upgrade(kPlc), c.result);
    EXPECT_EQ(answers.captions.size(), 2u) << "no question after the result";
    EXPECT_TRUE(upgrade.Log().empty()) << "nothing sent";
    EXPECT_EQ(restarts->Restarts(kPlc), ++expectedRestarts);
    EXPECT_EQ(restarts->Restarts(kEntity), 0u);
    // The normal read handler is put back, so that the next case's login and reads are not
    // affected by this case's failure.
    Sim().SetHandler(simadapter::SimFlashDevices::kGetParam, reads);
  }
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
