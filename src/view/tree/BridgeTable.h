// BridgeTable: the "Bridge Table" window: the destination MAC addresses the authenticated adapter
// bridges, refreshed on opening and every 30 seconds while the window is open.
#pragma once

#include <string>
#include <vector>

#include <wx/timer.h>

#include "wxModalWindow.h"

class IEngineWrapper;
class wxGrid;
class wxPanel;

class BridgeTable : public wxModalWindow {
 public:
  static const long ID_GRID1;
  static const long ID_PANEL1;
  static const long ID_TIMER;
  static constexpr int kRefreshPeriodMs = 30000;

  // Takes the engine bridge from the application environment.
  BridgeTable(wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  // The same with the engine bridge given (not owned).
  BridgeTable(wxWindow* parent, IEngineWrapper* engine, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  ~BridgeTable() override;

  // Refills the list from the authenticated adapter; an adapter that cannot be read leaves it empty.
  // The window grows to show every row until the user resizes it; then it keeps the user's size.
  void Update() override;

  // The bridged addresses of the authenticated adapter in its table's order; empty when there is no
  // adapter, its information cannot be read or its table is not valid.
  static std::vector<std::string> BridgedAddresses(IEngineWrapper* engine);

  wxGrid* Grid() const { return m_grid; }
  wxTimer& RefreshTimer() { return m_timer; }

 private:
  void Build(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
  // Grows the window to show the column and every row where the screen allows, while the user has not
  // resized it.
  void ShowEveryRow();
  // Resizes the window on its own account: the size event this gives is not taken for the user's.
  void GiveClientSize(const wxSize& size);
  void OnSize(wxSizeEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnClose(wxCloseEvent& event);

  wxTimer m_timer;
  wxGrid* m_grid = nullptr;
  wxPanel* m_panel = nullptr;
  IEngineWrapper* m_engine = nullptr;
  // The client sizes the window gave itself whose size event has not come yet (the toolkit tells a
  // resize of a shown window later, and one given meanwhile replaces it), and the size of the last event.
  std::vector<wxSize> m_sizesGiven;
  wxSize m_knownClientSize;
  bool m_userSized = false;  // the user resized the window: refreshes keep its size

  wxDECLARE_EVENT_TABLE();
};
