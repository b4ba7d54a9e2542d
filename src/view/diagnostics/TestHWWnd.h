// "Test HW": the debug status of the adapter the window was opened for (temperature, active partition,
// tracker, MII links, pressed buttons), refreshed every second, and its production-test mode, which a
// restart puts into effect. A window opened for an item that is not the authenticated adapter never
// polls; a poll skips while another adapter is logged in, and while the mode is written and the
// adapter restarts.
#pragma once

#include <array>
#include <cstddef>

#include "DiagnosisActionHandlerBase.h"
#include "HardwareTestRules.h"
#include "wxModalWindow.h"

class TreeItem;
class wxCheckBox;
class wxCloseEvent;
class wxCommandEvent;
class wxStaticText;
class wxTimer;
class wxTimerEvent;

class TestHWWnd : public wxModalWindow, public DiagnosisActionHandlerBase {
 public:
  static const long ID_STATICTEXT1, ID_STATICTEXT2, ID_STATICTEXT3, ID_STATICTEXT4, ID_STATICTEXT5, ID_STATICTEXT6,
      ID_STATICTEXT7, ID_STATICTEXT8, ID_STATICTEXT9, ID_STATICTEXT10, ID_STATICTEXT11, ID_STATICTEXT12,
      ID_STATICTEXT13, ID_STATICTEXT14, ID_STATICTEXT15, ID_STATICTEXT16, ID_STATICTEXT17, ID_STATICTEXT18,
      ID_STATICTEXT19, ID_STATICTEXT20, ID_STATICTEXT21, ID_STATICTEXT22, ID_CHECKBOX1, ID_PANEL1, ID_TIMER;

  TestHWWnd(TreeItem* item, wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize);
  ~TestHWWnd() override;

  void OnTimer(wxTimerEvent& event);
  void updateUI();
  void updateTextLabels();
  void setLabel(wxStaticText* field, const unsigned int& value);
  void OnCheckBoxProdTestClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  // Tests: whether the poll's timer runs, and the polls that went to the adapter so far.
  bool PollRunningForTesting() const;
  size_t PollsForTesting() const { return m_polls; }

 private:
  wxStaticText* m_values[hw_test_rules::kFieldCount] = {};
  wxCheckBox* m_prodTest = nullptr;
  wxTimer* m_timer = nullptr;
  bool m_refused = true;
  bool m_busy = false;
  size_t m_polls = 0;

  wxDECLARE_EVENT_TABLE();
};
