// The rules of the "Neighbor NW Isolation" window, apart from the window. K3 images: the network
// isolation level (202) and the manufacturer's one (277). K7 images: the NNMv2 threshold of the ratio
// between the signal and an interfering neighbour network, in dB (287; 0 disables), and whether the
// isolation decision is global or local (bit 0 of 337, nni_ctrl). All four are 8 bits wide. Only the
// controls of the image's family are in use; a K4 image, or none, uses none.
#pragma once

#include <string>

#include "CustomParamContainer.h"

class NetIsolationRules {
 public:
  // A decimal field.
  struct Field {
    bool enabled = false;
    std::string text;
  };
  struct Controls {
    Field level;              // 202
    Field levelManufacturer;  // 277
    Field sinrThreshold;      // 287
    bool decisionEnabled = false;
    int decision = 0;  // 0 "Global", 1 "Local"
  };

  // The load, from the controls as they are: every control disabled, then those of the image's family
  // enabled and filled for each parameter the image holds.
  static Controls Show(const CustomParamContainer& container, const Controls& current);
  // On a K3 image 202 then 277, on a K7 image 287 then 337, each only when the image holds it: a
  // field's leading number from 0 to 255 is written (a field that does not begin with such a number
  // leaves its parameter as stored); 337 keeps every bit but bit 0. Unchanged values mark
  // nothing.
  static void Save(CustomParamContainer& container, const Controls& controls);
  // Why OK refuses the controls, or empty: a field of the image's family, whose parameter the image
  // holds, that begins with a number outside 0 to 255 (Save leaves that parameter as stored).
  static std::string Refusal(const CustomParamContainer& container, const Controls& controls);
};
