// The customisation menu's "Leds and Buttons" window, opened on the frame's LED and button helper.
#include "ButtonWnds.h"
#include "viewFrame.h"

void viewFrame::OnMenuItemLEDBtns(wxCommandEvent&) {
  ButtonWnds window(this, &m_buttonsHelper, -1);
  m_buttonsHelper.UpdateView();
  window.ShowModal();
}
