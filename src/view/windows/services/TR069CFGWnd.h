// TR069CFGWnd: the "Remote Management" window. It edits the TR-069 settings a K4 entity keeps in its
// own two parameter images, read from and written to the logged-in adapter, a TVK package or a full
// flash image ("Binimg"), on seven grid pages. It owns its TR-069 helper; a load goes into a new
// helper that is kept only when it gave usable images, so a failed load leaves the window as it was.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>
#include <wx/timer.h>

#include "IParamEngineBridge.h"
#include "TR069CFGHelper.h"
#include "TR069GridHandler.h"
#include "wxModalWindow.h"

class IEngineWrapper;
class IStatusBarHelper;
class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxGrid;
class wxGridEvent;
class wxMenuItem;
class wxNotebook;
class wxTimerEvent;

// Parameter writes that reach only the adapter they were meant for: before each write the logged-in
// adapter is checked against the target; no target, or another adapter, refuses the write.
class TR069TargetBridge : public IParamEngineBridge {
 public:
  explicit TR069TargetBridge(IEngineWrapper* engine) : m_engine(engine) {}
  void SetTarget(const std::string& mac) { m_target = mac; }
  // Called after each write, done or not (null: nothing).
  void SetAfterEachWrite(std::function<void()> afterWrite) { m_afterWrite = std::move(afterWrite); }
  const std::string& Target() const { return m_target; }
  // The logged-in adapter is the target.
  bool OnTarget();

  bool GetChipLine(engine_app::tE_ChipLine& line) override;
  bool SetParam(const t_param& param, const uint8_t& value) override;
  bool SetParam(const t_param& param, const uint16_t& value) override;
  bool SetParam(const t_param& param, const uint32_t& value) override;
  bool SetParam(const t_param& param, const std::vector<uint8_t>& values) override;
  bool SetParam(const t_param& param, const std::vector<uint16_t>& values) override;
  bool SetParam(const t_param& param, const std::vector<uint32_t>& values) override;

 private:
  template <class T>
  bool Write(const t_param& param, const T& value);

  IEngineWrapper* m_engine;
  std::string m_target;
  std::function<void()> m_afterWrite;
};

class TR069CFGWnd : public wxModalWindow, public ITR069CFGWnd {
 public:
  static const long ID_NOTEBOOK1;
  static const long ID_GRID_DEVINFO, ID_GRID_MGMTSERVER, ID_GRID_STUN, ID_GRID_IP, ID_GRID_HOMEPLUG,
      ID_GRID_ALIAS, ID_GRID_MISC;
  static const long ID_BUTTON6, ID_BUTTON4, ID_BUTTON1;  // "Load from": Adaptor, TVK, Binimg
  static const long ID_BUTTON7, ID_BUTTON2, ID_BUTTON3;  // "Save to": Adaptor, TVK, Binimg
  static const long ID_MENUITEM1, ID_MENUITEM_LOAD_ADAPTOR, ID_MENUITEM3, ID_MENUITEM_BINIMG_LOAD;
  static const long ID_MENUITEM2, ID_MENUITEM9, ID_MENUITEM6, ID_MENUITEM_BINIMG_SAVE;
  static const long ID_TIMER;

  // Grid indices of the cell map.
  enum GridIndex { GRID_DEVINFO = 0, GRID_MGMTSERVER, GRID_STUN, GRID_IP, GRID_HOMEPLUG, GRID_MISC, GRID_ALIAS, GRID_COUNT };
  // Where the shown settings came from.
  enum Source { SOURCE_NONE = 0, SOURCE_TVK = 1, SOURCE_CASTELOR = 2, SOURCE_ADAPTOR = 3 };

  struct parameter_t {
    int row;
    int column;
    t_param param;
    int grid;
  };

  // The window on the application's engine bridge and status-bar helper.
  TR069CFGWnd(wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  // The same on the given ones (either may be null: no adapter / message boxes of their own).
  TR069CFGWnd(wxWindow* parent, IEngineWrapper* engine, IStatusBarHelper* status, int id = wxID_ANY);
  ~TR069CFGWnd() override;

  // ITR069CFGWnd: fills every grid from the helper / copies every value cell back into it.
  void UpdateUI() override;
  void GetUIControlValues() override;

  bool LoadTVK(const wxString& path);
  bool LoadCastelor(const wxString& path);
  bool SaveTVK(const wxString& path);
  bool SaveCastelor(const wxString& path);
  // With a file dialog.
  bool LoadTVK();
  bool LoadCastelor();
  bool SaveTVK();
  bool SaveCastelor();
  bool LoadAdaptor();
  // Writes the pending parameters; what a failed save did not write stays pending for the next one.
  bool SaveAdaptor(bool flag);

  void AddParamGridCell(const int& grid, const t_param& param, const int& row, const int& column);
  void InitParamGridCells();
  void AddParam(t_param param);
  bool isParamGridCellSupported(const t_param& param);
  void RemoveExtractedFiles();

  // Inspection for the window's tests.
  const std::vector<t_param>& Pending() const { return m_pending; }
  const std::vector<parameter_t>& CellMap() const { return m_cells; }
  int LoadedSource() const { return m_source; }
  wxGrid* Grid(int index) const { return m_grids[index]; }
  wxNotebook* Notebook() const { return m_notebook; }
  wxButton* Button(long id) const;
  wxMenuItem* MenuItem(long id) const;
  TR069CFGHelper* Helper() const { return m_helper.get(); }
  const wxString& LastPackagePath() const { return m_lastPackagePath; }
  const wxString& LastImagePath() const { return m_lastImagePath; }

 private:
  void Build(wxWindow* parent, int id);
  std::unique_ptr<TR069CFGHelper> NewHelper();
  // Keeps a helper whose load succeeded, drops the old one (and the files it extracted).
  void Adopt(std::unique_ptr<TR069CFGHelper> helper);
  // Both images present, readable, of a revision with TR-069 parameters. When the images are there but
  // not usable, `why` says why (a missing image keeps the reason the load gave).
  static bool Usable(const TR069CFGHelper& helper, std::string* why = nullptr);
  bool AdaptorConnected();
  void ApplySourceEnabling();
  void EnableSave(bool adaptor, bool tvk, bool binimg);
  void FailureBox(const wxString& text);
  wxString NotAnEntityRefusal();
  void MarkCell(int grid, int row, int column);
  // The parameter of a value cell; t_param(-1) for a label, the Alias grid or no parameter.
  t_param ParamAt(int grid, int row, int column) const;
  // Ends any cell edit in progress; its text goes through the cell's check.
  void CommitEdits();
  // Widens the window, within its display, until every page shows all its columns whole.
  void FitGrids();

  void OnTimer(wxTimerEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnLoadAdaptorButtonClick(wxCommandEvent& event);
  void OnLoadTVKButtonClick(wxCommandEvent& event);
  void OnLoadBinimgButtonClick(wxCommandEvent& event);
  void OnSaveAdaptorButtonClick(wxCommandEvent& event);
  void OnSaveTVKButtonClick(wxCommandEvent& event);
  void OnSaveBinimgButtonClick(wxCommandEvent& event);
  void OnGridCellSelect(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);
  // Refuses a typed number the cell's parameter cannot hold, with a message naming the parameter.
  void OnGridCellChanging(wxGridEvent& event);

  IEngineWrapper* m_engine = nullptr;
  IStatusBarHelper* m_status = nullptr;
  bool m_ownEnv = false;  // holds one use of the application environment
  TR069TargetBridge m_bridge{nullptr};
  std::unique_ptr<TR069CFGHelper> m_helper;
  std::unique_ptr<TR069GridHandler> m_gridHandler;
  std::unique_ptr<TR069AliasWrapper> m_alias;
  wxTimer m_timer;
  bool m_staging = false;  // a helper is loading that the window may not keep: no callbacks yet

  wxNotebook* m_notebook = nullptr;
  std::array<wxGrid*, GRID_COUNT> m_grids{};
  std::vector<parameter_t> m_cells;
  std::vector<t_param> m_pending;
  int m_source = SOURCE_NONE;
  std::string m_loadedFrom;  // the adapter a load from the adaptor read (its MAC)
  wxString m_lastPackagePath, m_lastImagePath;
};
