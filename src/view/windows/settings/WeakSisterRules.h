// The rules of the "Weak Sister" window, apart from the window: which of its two threshold boxes are
// in use for the loaded image, what they show, and what OK writes. Parameters 310 (the highest
// transmit PHY rate towards a node at which it may be a weak sister) and 311 (the lowest average PHY
// rate towards the others), 16-bit values in Mbps, exist only in K7 images.
#pragma once

#include <string>

#include "CustomParamContainer.h"

class WeakSisterRules {
 public:
  // One threshold box.
  struct Box {
    bool enabled = false;  // the image holds the parameter and its value can be read
    std::string text;      // the value in decimal; empty when not enabled
  };
  struct View {
    Box low;  // parameter 310
    Box avg;  // parameter 311
  };

  // What the boxes show for the container's image. Only a K7 image enables a box, and only for a
  // parameter that the image holds (K7 images before revision 10101, and 10290, hold neither).
  static View Show(const CustomParamContainer& container);

  // OK: with an image of another family nothing is read or written (true). Otherwise each box in use
  // must hold a whole decimal number from 0 to 65535; when one does not, nothing is written (false).
  // Then 310 and 311 are written, each only when it changed. Boxes not in use are left out.
  static bool Save(CustomParamContainer& container, const std::string& lowText, const std::string& avgText);

 private:
  static bool InUse(const CustomParamContainer& container, t_param param);
};
