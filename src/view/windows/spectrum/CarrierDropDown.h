// The read-only drop-down list of carrier frequencies in the amplitude-map windows: drawn by the program
// (DrawnList), since GTK's native lists fill far too slowly with hundreds of items. A pick raises
// wxEVT_COMBOBOX, as the toolkit's owner-drawn list does.
#pragma once

#include "DrawnList.h"

class CarrierDropDown : public DrawnList {
 public:
  CarrierDropDown(wxWindow* parent, wxWindowID id, const wxSize& size)
      : DrawnList(parent, id, wxArrayString(), false, size) {}
};
