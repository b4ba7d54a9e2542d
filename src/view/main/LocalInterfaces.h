// LocalInterfaces: the "Local interfaces" window behind "Network Interfaces...": the host's Ethernet
// interfaces the engine knows, checked where discovery runs. OK switches discovery on or off for the
// rows whose check mark the user changed; Cancel and the close box change nothing. The list is a
// snapshot taken when the window is built.
#pragma once

#include <vector>

#include "core/StationRecords.h"
#include "wxModalWindow.h"

class wxCheckListBox;
class wxPanel;
class wxButton;

// What the window asks of the engine.
class ILocalInterfacesEngine {
 public:
  virtual ~ILocalInterfacesEngine() = default;
  virtual void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& adapters) = 0;
  virtual void EnableNetworkAdapter(const engine_app::tS_NetworkAdapter& adapter, bool on) = 0;
};

class LocalInterfaces : public wxModalWindow {
 public:
  static const long ID_PANEL1;
  static const long ID_CHECKLISTBOX1;
  static const long ID_BUTTON1;
  static const long ID_BUTTON2;

  // Over the running engine (no engine: no interfaces, nothing switched).
  LocalInterfaces(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
  // Over the given engine (not owned; it must outlive the window).
  LocalInterfaces(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, ILocalInterfacesEngine* engine);
  ~LocalInterfaces() override;

  // The interface's 1-based index (the number "EnableAdapters" saves) and ": ", its device name with
  // its description in brackets (without trailing white space; left out when the capture library has
  // none), " - ", then the first IPv4 address or "No IP Address". E.g. "2: eth1 - 10.0.0.5".
  static wxString RowText(const engine_app::tS_NetworkAdapter& adapter);

  void OnButtonOkClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxCheckListBox* GetList() const { return m_list; }
  wxButton* GetOkButton() const { return m_ok; }
  wxButton* GetCancelButton() const { return m_cancel; }

 private:
  void Build(wxWindow* parent, int id);

  ILocalInterfacesEngine* m_engine;  // not owned
  ILocalInterfacesEngine* m_ownEngine = nullptr;  // the running engine's adapter, owned
  std::vector<engine_app::tS_NetworkAdapter> m_adapters;
  wxPanel* m_panel = nullptr;
  wxCheckListBox* m_list = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};
