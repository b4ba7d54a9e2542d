// The main frame's launcher of the "QoS Settings" window: built on the frame's stack over the frame's
// QoS helper, filled from the parameter image, shown modal, destroyed when the user is done.
#include "QosCustomWnd.h"
#include "viewFrame.h"

void viewFrame::OnMenuItemQoSCustom(wxCommandEvent&) {
  QosCustomWnd window(this, &m_qosHelper, -1);
  m_qosHelper.UpdateView();
  window.ShowModal();
}
