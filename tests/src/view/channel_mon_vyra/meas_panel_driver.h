// What the K7 end-to-end viewer tests share: an engine listener that takes only channel measures, the
// Measurements panel driven through real events as a user does (type picked, remote typed, boxes
// ticked, buttons pressed), and the live viewer of a registration.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "CHMRegisterMeasVyra.h"
#include "MeasHandlerVyra.h"
#include "interface/Notification.h"
#include "gui_wait.h"

namespace vyratest {

// An engine listener that ignores all but the channel measures, which the test handles.
class MeasListener : public engine_app::Notification {
 public:
  void OnNetworkDiscovered(const engine_app::tS_DiscoveredNetwork&) override {}
  void OnStationConnected(const engine_app::tS_DiscoveredSTA&) override {}
  void OnStationDisconnected(const engine_app::tS_DiscoveredSTA&) override {}
  void LinkDown(std::string) override {}
  void OnErrorFatal(const char*, long, const char*) override {}
  void OnStationDiscoveredIfaceChanged(const engine_app::tS_DiscoveredSTA&) override {}
};

// Clicks an enabled button of the window.
inline void Press(wxWindow* window, long id) {
  auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowById(id, window));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->IsEnabled());
  wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(id));
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// Selects the measurement type at an index of the panel's radio box.
inline void PickType(CHMRegisterMeasVyra* panel, int index) {
  auto* box = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_RADIOBOX1, panel));
  ASSERT_NE(box, nullptr);
  box->SetSelection(index);
  wxCommandEvent pick(wxEVT_RADIOBOX, static_cast<int>(CHMRegisterMeasVyra::ID_RADIOBOX1));
  pick.SetInt(index);
  pick.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(pick);
}

// Selects the measurement type of the label given.
inline void PickType(CHMRegisterMeasVyra* panel, const wxString& entry) {
  auto* box = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_RADIOBOX1, panel));
  ASSERT_NE(box, nullptr);
  const int index = box->FindString(entry);
  ASSERT_NE(index, wxNOT_FOUND) << entry;
  PickType(panel, index);
}

// Sets an enabled check box of the panel and sends its event.
inline void Tick(CHMRegisterMeasVyra* panel, long id, bool value) {
  auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(id, panel));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsEnabled());
  box->SetValue(value);
  wxCommandEvent tick(wxEVT_CHECKBOX, static_cast<int>(id));
  tick.SetInt(value ? 1 : 0);
  tick.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(tick);
}

// Types a remote MAC address in the panel's text field (setting it sends its text event, as typing does).
inline void TypeRemote(CHMRegisterMeasVyra* panel, const std::string& mac) {
  auto* typed = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_TEXTCTRL2, panel));
  ASSERT_NE(typed, nullptr);
  typed->SetValue(mac);
}

// Presses "Register Selected Measurement" once the panel has enabled it.
inline void PressRegister(CHMRegisterMeasVyra* panel, const wxString& entry) {
  auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_BUTTON1, panel));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(RunUntil([&] { return button->IsEnabled(); })) << entry;
  wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(CHMRegisterMeasVyra::ID_BUTTON1));
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// The viewer of the manager's first registration of a type (and of the target adapter, unless empty).
template <class Viewer>
Viewer* RegisteredViewer(MeasHandlerVyra* manager, chmon::ChannelMeasureType type, const std::string& target = "") {
  std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> regs;
  manager->GetRegisteredMeasures(regs);
  for (const auto& r : regs)
    if (r.type == type && (target.empty() || r.targetMac == target)) return dynamic_cast<Viewer*>(r.viewer);
  return nullptr;
}

}  // namespace vyratest
