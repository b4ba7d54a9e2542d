// The modal "Output Power" window of the K3 family: the transmit amplitude map, master gain and
// dynamic power control of a K3 parameter image, on two notebook pages whose logic is AMAPTabK3; the
// presets of "Tools" > "Load Preset" and the CSV export of "File". A parameter window: it edits the
// container through its helper and never talks to an adapter. Presets are written into the container
// at once; Cancel and the close box put the image back as it was when the window opened.
#pragma once

#include <memory>

#include "AMAPTabK3.h"
#include "CustomWndFrame.h"

class wxNotebook;
class wxSizeEvent;

class AMAPWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK;
  static const long ID_PANEL_AMAP;
  static const long ID_WINDOW1;
  static const long ID_SLIDER1;
  static const long ID_PANEL_DYN_POWER_CTRL;
  static const long ID_CHOICE_FUNCTIONAL_MODE;
  static const long ID_TEXTCTRL_ATT;
  static const long ID_TEXTCTRL_TX_PGA_ATT_ADJ;
  static const long ID_MENUITEM_LOAD_PRESET_HVTK3A;
  static const long ID_MENUITEM_LOAD_CENELEC_AMAP;
  static const long ID_MENUITEM_LOADPRESET_MAXPOWER;
  static const long ID_MENUITEM_LOADPRESET_TGN17;
  static const long ID_MENUITEM_LOADPRESET_CISPR;
  static const long ID_MENUITEM_LOADPRESET_JAPAN;
  static const long ID_MENUITEM_SAVE_TO_CSV;

  AMAPWnd(wxWindow* parent, IMyCustomHelper* helper, int id = wxID_ANY);
  ~AMAPWnd() override;

  bool UpdateUI(CustomParamContainer* container) override;
  bool GetUIValues(CustomParamContainer* container) override;
  void EnableViewControls(bool enable) override;

  AMAPTabK3* GetPage() const { return m_page.get(); }
  const AMAPTabK3::ui_controls_t& GetControls() const { return m_ui; }
  wxNotebook* GetNotebook() const { return m_notebook; }
  const wxString& GetCsvFolder() const { return m_csvFolder; }

 private:
  void CreateTabK3();
  void OnPlotWindowResize(wxSizeEvent& event);
  void OnMenuItemSaveToCSVSelected(wxCommandEvent& event);

  AMAPTabK3::ui_controls_t m_ui{};
  std::unique_ptr<AMAPTabK3> m_page;
  wxNotebook* m_notebook = nullptr;
  wxString m_csvFolder;
};
