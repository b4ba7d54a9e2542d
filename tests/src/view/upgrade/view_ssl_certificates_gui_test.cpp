// The "SSL Certificates" window under a display against a scripted engine: its texts; each "Load"
// button opens the certificate dialog (answered through the dialog hook), builds the certificate bin
// beside the certificate and sends it as the ACS root certificate (TR-069 SSL configuration) or the
// client-side certificate, each on its own; a refused certificate or transfer shows the failure box;
// OK, Cancel and the close box end the modal run. The window's screenshot is kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>

#include "HVTK4SSLManagementWnd.h"
#include "StatusBarHelper.h"
#include "support/test_paths.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "upgrade_dialogs.h"
#include "upgrade_scripted_engine.h"
#include "utils.h"
#include "support/wx_wait.h"

namespace {

namespace fs = std::filesystem;
using upgradetest::ScriptedEngine;

// Answers the file dialog with `chosen` (cancelled when empty) and every message box with OK;
// records what was shown.
using CertificateDialogs = upgradetest::ScriptedDialogs;

// The status-bar helper's calls.
class RecordingStatusBar : public IStatusBarHelper {
 public:
  void SetStatusText(const wxString& text) override { texts.push_back(text); }
  void SetCustomStatusText(const wxString&) override {}
  void ConnectToDevice(TreeItem*) override {}
  void ConnectToDevice(const std::string&) override {}
  void DiscoveredDevice(const std::string&) override {}
  void MsgBoxFailed(const wxString& text) override { failures.push_back(text); }
  std::vector<wxString> texts, failures;
};

std::string ArtefactDir() {
  const std::string dir = CORVANTA_ARTEFACT_DIR;
  fs::create_directories(dir);
  return dir;
}

class ViewSslCertificatesGuiTest : public testing::Test {
 protected:
  void SetUp() override { window = new HVTK4SSLManagementWnd(nullptr, &bridge, &status); }
  void TearDown() override {
    window->Destroy();
    wxTheApp->ProcessIdle();
  }

  void Click(long id) {
    auto* button = dynamic_cast<wxButton*>(window->FindWindow(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(id));
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }

  wxString Certificate(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
    return wxString::FromUTF8(dir.file(name).c_str());
  }

  testsupport::ScratchDir dir;
  ScriptedEngine engine;
  CEngineWrapper bridge{nullptr, &engine};
  RecordingStatusBar status;
  CertificateDialogs dialogs{wxID_OK};
  HVTK4SSLManagementWnd* window = nullptr;
};

TEST_F(ViewSslCertificatesGuiTest, LayoutAndTexts) {
  window->Show();
  EXPECT_EQ(window->GetTitle(), "SSL Certificates");
  std::vector<wxString> boxes, buttons;
  std::vector<wxWindow*> todo = {window};
  while (!todo.empty()) {
    wxWindow* w = todo.back();
    todo.pop_back();
    if (auto* box = dynamic_cast<wxStaticBox*>(w)) boxes.push_back(box->GetLabel());
    if (auto* b = dynamic_cast<wxButton*>(w)) buttons.push_back(b->GetLabel());
    for (wxWindow* c : w->GetChildren()) todo.push_back(c);
  }
  std::sort(boxes.begin(), boxes.end());
  std::sort(buttons.begin(), buttons.end());
  EXPECT_EQ(boxes, (std::vector<wxString>{"ACS root certificate", "Client-side certificate"}));
  EXPECT_EQ(buttons, (std::vector<wxString>{"Cancel", "Load", "Load", "OK"}));
  // The window's own screenshot.
  const std::string shot = ArtefactDir() + "/ssl_certificates.jpg";
  fs::remove(shot);
  window->Raise();
  // The window's own drawing (box titles and button texts), not one flat colour: taken again until the
  // loaded display server painted it.
  using testsupport::DarkPixels;
  const wxImage picture = testsupport::WaitForKeptFile(
      window, shot, [&](const wxString& into) { utils::Screenshot(window, into); },
      [&](const wxImage& p) { return DarkPixels(p) > 50; });
  ASSERT_TRUE(picture.IsOk()) << shot;
  EXPECT_EQ(picture.GetSize(), window->GetClientSize());
  EXPECT_GT(DarkPixels(picture), 50);
  EXPECT_EQ(testsupport::WxAssertCount(), 0) << testsupport::LastWxAssert();
}

TEST_F(ViewSslCertificatesGuiTest, EachLoadSendsItsCertificateOnItsOwnTarget) {
  window->Show();
  const std::string pem(1000, 'R');
  dialogs.chosen = Certificate("root.pem", pem);
  Click(HVTK4SSLManagementWnd::ID_BUTTON1);
  ASSERT_EQ(dialogs.shown.size(), 2u) << status.failures.size() << " failure boxes";
  EXPECT_EQ(dialogs.shown[0].kind, "file");
  EXPECT_EQ(dialogs.shown[0].title, "Save file");
  EXPECT_EQ(dialogs.shown[0].wildcard, "pem files (*.pem)|*.pem|cert files (*.cer)|*.cer|crt files (*.crt)|*.crt");
  EXPECT_EQ(dialogs.shown[0].name, "filedlg");
  EXPECT_TRUE(dialogs.shown[0].style & wxFD_OPEN);
  EXPECT_TRUE(dialogs.shown[0].style & wxFD_FILE_MUST_EXIST);
  EXPECT_EQ(dialogs.shown[1].message, "Certificate downloaded successfully");
  EXPECT_EQ(dialogs.shown[1].title, "SSL Certificate Management");
  EXPECT_TRUE(dialogs.shown[1].style & wxICON_INFORMATION);
  EXPECT_EQ(status.texts, std::vector<wxString>{"Certificate downloaded successfully"});
  std::vector<ScriptedEngine::Sent> sent = engine.SentFiles();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, engine_app::UPGRADE_TR069_SSL_CONFIG);
  EXPECT_EQ(sent[0].path, dir.file("root.bin"));
  ASSERT_EQ(sent[0].bytes.size(), 4096u);
  EXPECT_EQ(sent[0].bytes.substr(4, 4), std::string("\0\0\x03\xE9", 4));
  EXPECT_EQ(sent[0].bytes.substr(16, 1000), pem);
  EXPECT_TRUE(fs::exists(dir.file("root.bin")));  // the bin stays beside the certificate

  dialogs.shown.clear();
  dialogs.chosen = Certificate("client.crt", "CLIENT");
  Click(HVTK4SSLManagementWnd::ID_BUTTON5);
  sent = engine.SentFiles();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].type, engine_app::UPGRADE_TR069_CPE_CERT);
  EXPECT_EQ(sent[1].path, dir.file("client.bin"));
  EXPECT_EQ(sent[1].bytes.substr(16, 7), std::string("CLIENT\0", 7));
  EXPECT_TRUE(status.failures.empty());
  // Nothing stays disabled after the busy display.
  EXPECT_TRUE(window->IsEnabled());
  EXPECT_EQ(testsupport::WxAssertCount(), 0) << testsupport::LastWxAssert();
}

TEST_F(ViewSslCertificatesGuiTest, FailuresAndCancel) {
  window->Show();
  // Cancelled dialog: nothing happens.
  Click(HVTK4SSLManagementWnd::ID_BUTTON1);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(engine.SentFiles().empty());
  EXPECT_TRUE(status.failures.empty());
  // A certificate of 4,077 bytes: refused, nothing sent nor written.
  dialogs.chosen = Certificate("big.pem", std::string(4077, 'x'));
  Click(HVTK4SSLManagementWnd::ID_BUTTON1);
  EXPECT_EQ(status.failures, std::vector<wxString>{"Cannot download certificate"});
  EXPECT_TRUE(engine.SentFiles().empty());
  EXPECT_FALSE(fs::exists(dir.file("big.bin")));
  // The adapter refuses the transfer: the failure box; the bin already written stays.
  engine.upgradeCodes = {2};
  dialogs.chosen = Certificate("root.cer", "ROOT");
  Click(HVTK4SSLManagementWnd::ID_BUTTON1);
  EXPECT_EQ(status.failures.size(), 2u);
  EXPECT_EQ(engine.SentFiles().size(), 1u);
  EXPECT_TRUE(fs::exists(dir.file("root.bin")));
  EXPECT_TRUE(status.texts.empty());
}

TEST_F(ViewSslCertificatesGuiTest, OkCancelAndCloseEndTheModalRun) {
  for (long id : {HVTK4SSLManagementWnd::ID_BUTTON_OK, HVTK4SSLManagementWnd::ID_BUTTON_CANCEL, long(wxID_CLOSE)}) {
    window->SetReturnCode(40 + static_cast<int>(id % 7));
    window->CallAfter([this, id] {
      if (id == wxID_CLOSE)
        window->Close();
      else
        Click(id);
    });
    testsupport::ModalBound bound("the SSL Certificates window's modal run");
    EXPECT_EQ(window->ShowModal(), 40 + static_cast<int>(id % 7));
    EXPECT_FALSE(window->IsModal());
  }
}

}  // namespace
