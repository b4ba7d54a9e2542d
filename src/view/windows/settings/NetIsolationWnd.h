// NetIsolationWnd: the "Neighbor NW Isolation" window. How an adapter isolates its power-line network
// from its neighbours: isolation levels on K3 images, the NNMv2 ratio threshold and the isolation
// decision on K7 images, each family on pages of its own. Rules in NetIsolationRules.
#pragma once

#include "CustomWndFrame.h"

class wxNotebook;
class wxRadioBox;
class wxTextCtrl;

class NetIsolationWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK1;
  static const long ID_PANEL_K3;
  static const long ID_STATICTEXT6;
  static const long ID_TEXTCTRL4;
  static const long ID_STATICTEXT1;
  static const long ID_TEXTCTRL_ISOLATION_LEVEL_MANUFACTURER;
  static const long ID_PANEL_K7;
  static const long ID_STATICTEXT2;
  static const long ID_TEXTCTRL_NNI_SINR_THR;
  static const long ID_STATICTEXT3;
  static const long ID_PANEL_K7_CTRL_SETTINGS;
  static const long ID_RADIOBOX_ISOLATION_DECISION;

  // The frame's identifier is -1 whatever `id` says; client size 424 x 190, centred.
  NetIsolationWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1);
  ~NetIsolationWnd() override;

  bool UpdateUI(CustomParamContainer* container) override;
  // Never refuses.
  bool GetUIValues(CustomParamContainer* container) override;
  // EnableViewControlsHVTK3A, then EnableViewControlsHVTK7A.
  void EnableViewControls(bool enable) override;
  void EnableViewControlsHVTK3A(bool enable);
  void EnableViewControlsHVTK7A(bool enable);

  wxTextCtrl* GetLevel() const { return m_level; }
  wxTextCtrl* GetLevelManufacturer() const { return m_levelManufacturer; }
  wxTextCtrl* GetSinrThreshold() const { return m_sinr; }
  wxRadioBox* GetDecision() const { return m_decision; }
  wxNotebook* GetNotebook() const { return m_notebook; }

 private:
  wxNotebook* m_notebook = nullptr;
  wxTextCtrl* m_level = nullptr;
  wxTextCtrl* m_levelManufacturer = nullptr;
  wxTextCtrl* m_sinr = nullptr;
  wxRadioBox* m_decision = nullptr;
};
