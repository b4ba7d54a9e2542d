// "Traffic Generator": one loopback traffic test between the authenticated adapter (the local one,
// fixed when the window opens) and a peer it sees on the power line. The counters of both are read
// before and after the test (logging in to the peer and back each time) and the estimated throughput
// is shown.
#pragma once

#include <functional>
#include <vector>

#include "TrafficGenRules.h"
#include "interface/StaInfo.h"
#include "wxModalWindow.h"

class AppEnv;
class IEngineWrapper;
class wxButton;
class wxCheckBox;
class wxCloseEvent;
class wxComboBox;
class wxCommandEvent;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;
namespace engine_app {
class StaActions;
}

class TrafficGenWnd : public wxModalWindow {
 public:
  enum tE_StatsTime { BEFORE = 0, AFTER = 1 };
  static const long ID_TEXTCTRL_TEST_DURATION, ID_TEXTCTRL_PKT_LEN, ID_COMBOBOX_PEER_NODES, ID_RADIOBOX_DIR,
      ID_CHECKBOX_MAX_SPEED, ID_TEXTCTRL_NUM_PKTS_PER_SEC, ID_STATICTEXT_RESULT, ID_STATICTEXT_MESSAGE,
      ID_BUTTON_CANCEL, ID_BUTTON_START;

  TrafficGenWnd(wxWindow* parent, int id = wxID_ANY);
  ~TrafficGenWnd() override;

  bool SetRemoteMACVyraComboBoxValuesWithVisibleSTAs();
  bool BuildTrafficGeneratorRequest(engine_app::tS_TrafficGeneratorRequest& request);
  bool ConnectToNode(const unsigned char (&mac)[6]);
  bool GetStats(const unsigned char (&peer)[6], const tE_StatsTime& t);
  double CalcUniDirThroughput(const engine_app::tS_TrafficGeneratorRequest& request);
  double CalcBiDirThroughput(const engine_app::tS_TrafficGeneratorRequest& request);
  wxString BuildResultMessage(double mbps);

  void OnButtonStartClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnCheckBoxMaxSpeedClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  // Tests: called with the wait after the start request (its duration plus 3 seconds, in ms) in place
  // of waiting; null: the real wait.
  static void SetTestWaitForTesting(std::function<void(int ms)> wait);

 private:
  enum { LOCAL = 0, PEER = 1 };
  engine_app::StaActions* StaActions();

  AppEnv* m_env = nullptr;
  IEngineWrapper* m_engine = nullptr;
  unsigned char m_local[6] = {0, 0, 0, 0, 0, 0};
  std::vector<engine_app::StaInfo::tS_VisibleStation> m_visible;
  engine_app::tS_TrafficGeneratorCounters m_stats[2][2];
  // The user cancelled a device-password prompt of this test's logins: nothing failed to report.
  bool m_loginCancelled = false;
  // "Start" is being handled (its logins and waits may let the window manager's close through), and the
  // window was closed meanwhile: the close ends the test's login to the peer as a Cancel of its prompt
  // does, and is carried out once the handler is done.
  bool m_starting = false;
  bool m_closeAsked = false;
  void RunTest();

  wxTextCtrl* m_duration = nullptr;
  wxTextCtrl* m_length = nullptr;
  wxComboBox* m_peers = nullptr;
  wxRadioBox* m_direction = nullptr;
  wxCheckBox* m_maxSpeed = nullptr;
  wxTextCtrl* m_pps = nullptr;
  wxStaticText* m_result = nullptr;
  wxStaticText* m_message = nullptr;
  wxButton* m_start = nullptr;
};
