// The modal dialog "Ramp PSD HVTK7A/HVTK7B": a start and an end frequency picked from the carrier
// list and a start and an end gain typed in dB. The amplitude-map window lays the ramp over its map.
#pragma once

#include <vector>

#include <wx/event.h>

#include "wxModalWindow.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;

class RampPSDK7Wnd : public wxModalWindow {
 public:
  static const long ID_STATICBOX1;
  static const long ID_STATICBOX2;
  static const long ID_STATICTEXT1;
  static const long ID_STATICTEXT2;
  static const long ID_STATICTEXT3;
  static const long ID_STATICTEXT4;
  static const long ID_CHOICE_START;
  static const long ID_CHOICE_END;
  static const long ID_TEXTCTRL_START;
  static const long ID_TEXTCTRL_END;
  static const long ID_BUTTON_OK;
  static const long ID_BUTTON_CANCEL;

  RampPSDK7Wnd(wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~RampPSDK7Wnd() override;

  // The carrier frequencies in MHz, one per carrier from 74: both lists get them as "%.4f".
  void setFreqs(const std::vector<float>& freqs);
  // Cancelled (Cancel or the close box): startIndex -1 and nothing else written. Otherwise the
  // selected positions (-1 for none) and the numbers the two fields begin with (0 for none).
  void getData(int& startIndex, int& endIndex, double& startValue, double& endValue) const;

  wxOwnerDrawnComboBox* GetStartList() const { return m_start; }
  wxOwnerDrawnComboBox* GetEndList() const { return m_end; }
  wxTextCtrl* GetStartValue() const { return m_startValue; }
  wxTextCtrl* GetEndValue() const { return m_endValue; }

 private:
  void OnButtonOKClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  std::vector<float> m_freqs;
  bool m_cancelled = true;  // until OK: the close box counts as Cancel
  wxOwnerDrawnComboBox* m_start = nullptr;
  wxOwnerDrawnComboBox* m_end = nullptr;
  wxTextCtrl* m_startValue = nullptr;
  wxTextCtrl* m_endValue = nullptr;

  wxDECLARE_EVENT_TABLE();
};
