// Test equipment of the parameter windows: containers holding a sealed image of any family and
// revision with a helper's parameters, and key derivations for tests that run without an engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CustomParamContainer.h"
#include "IMyCustomHelper.h"
#include "KeyDerivation.h"
#include "main.h"
#include "src/view/custom/paramflash_image_support.h"

namespace settingstest {

// Revisions the descriptor tables know: K3 and K7 as the fixture images use; K4 TR-069 33994; a K7
// revision before the weak-sister thresholds existed, and 10290, which lacks them.
constexpr uint32_t kK3Rev = 33994, kK4Rev = 33994, kK7Rev = 12538, kK7RevOld = 9045, kK7Rev10290 = 10290;

// A sealed image of the kind and revision (a K4 block-A image holds block A only).
inline std::vector<uint8_t> ImageBytes(t_flash_type kind, uint32_t revision) {
  std::vector<uint8_t> b = paramflashtest::BuildImage(kind, revision);
  if (kind == FLASH_TYPE_K7_PARAMCONFIG) {
    b[1] = b[2] = b[3] = 0;  // as the adapters' own K7 images begin
    paramflashtest::SealK7(b, 0, revision, paramflashtest::kK7DataLength);
  }
  return b;
}

// A container holding such an image, with the helper's parameters added and the helper bound to it.
inline bool LoadInto(CustomParamContainer& container, IMyCustomHelper& helper, t_flash_type kind, uint32_t revision) {
  helper.SetCustomParamContainer(&container);
  if (!container.LoadImageForTesting(kind, ImageBytes(kind, revision))) return false;
  helper.AddParamsToContainer();
  return true;
}

// The layer-2 library's own derivation, as the engine uses it, for tests without an engine.
class LibraryKeys : public IKeyDerivation {
 public:
  int calls = 0;
  bool GenDAK(const std::string& password, std::vector<uint8_t>& dak) override {
    ++calls;
    uint8_t key[16];
    if (!l2driver_GenerateDAK(password.c_str(), key)) return false;
    dak.insert(dak.end(), key, key + 16);
    return true;
  }
  bool GenNMKAndNID(const std::string& password, std::vector<uint8_t>& nmk, std::vector<uint8_t>& nid,
                    uint8_t level) override {
    ++calls;
    uint8_t key[16], id[7];
    if (!l2driver_GenerateNMK(password.c_str(), key)) return false;
    l2driver_GenerateNID(key, level, id);
    nmk.insert(nmk.end(), key, key + 16);
    nid.insert(nid.end(), id, id + 7);
    return true;
  }
};

// Bytes from hexadecimal digits.
inline std::vector<uint8_t> Hex(const std::string& digits) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return out;
}

// Published HomePlug AV values: the NMK of the network password "HomePlugAV" and its NID at security
// level 0; the NMK of "HomePlugAV0123". The DAK of "0123456789abcdef" is the reference the layer-2
// library's tests compute from the definition.
inline const std::string kNpw = "HomePlugAV", kNpwNmk = "50d3e4933f855b7040784df815aa8db7", kNpwNid = "b0f2e695666b03";
inline const std::string kNpw2 = "HomePlugAV0123", kNpw2Nmk = "b59319d7e8157ba001b018669ccee30d";
inline const std::string kDpw = "0123456789abcdef", kDpwDak = "abf5258058d8bca02de60cd5b9367aa2";

// A 64-byte text parameter's bytes: the text, then zeros.
inline std::vector<uint8_t> TextBytes(const std::string& text) {
  std::vector<uint8_t> b(text.begin(), text.end());
  if (b.size() < 64) b.resize(64, 0);
  return b;
}

}  // namespace settingstest
