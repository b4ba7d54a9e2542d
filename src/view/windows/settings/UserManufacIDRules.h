// The rules of the "DPW/NPW/HFIDs" window, apart from the window: what its fields show for the loaded
// image, which of them are in use, and what OK writes, in which order and where it stops.
//
// Passwords are never stored: a typed device password (DPW) becomes the device access key (DAK, four
// 32-bit parameters 10 to 13, byte 0 of the key the most significant byte of 10), a typed network
// password (NPW) becomes a network membership key (NMK, 16 bytes) and network identifier (NID, 7 bytes,
// security level 0), for the manufacturer (9 and 8) or the user (67 and 66). An empty password field
// leaves its keys as they are. The station and network identifier texts (HFIDs: user 68, 69,
// manufacturer 62, 63) and the ODM private string (117) are UTF-8 texts in 64 one-byte items.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CustomParamContainer.h"
#include "KeyDerivation.h"

class UserManufacIDRules {
 public:
  // The five text fields, in the order OK writes them.
  enum TextField : size_t { kUserStaHfid, kUserAvlnHfid, kManufStaHfid, kManufAvlnHfid, kOdmString, kTextFields };
  struct TextFieldInfo {
    t_param param;
    const char* name;  // as the refusal box names it
  };
  static const std::array<TextFieldInfo, kTextFields> kTexts;

  // Password lengths in characters, as the text field counts them.
  static constexpr size_t kDpwMin = 16, kNpwMin = 8, kPasswordMax = 64;

  struct ShownText {
    bool enabled = false;    // the image holds the parameter and its bytes can be read
    std::string text;        // UTF-8, up to the first zero byte
    bool wellFormed = true;  // false: the stored bytes are not UTF-8 and `text` only stands for them
  };
  struct View {
    std::array<ShownText, kTextFields> texts;
    // A password field is in use when every parameter its keys go to can be read.
    bool dpwEnabled = false, manufNpwEnabled = false, userNpwEnabled = false;
    // Read-outs: the stored keys in key order; empty when they cannot be read.
    std::vector<uint8_t> dak, manufNmk, manufNid, userNmk, userNid;
  };
  static View Show(const CustomParamContainer& container);

  // What the user typed, UTF-8.
  struct Typed {
    std::array<std::string, kTextFields> texts;
    std::string dpw, manufNpw, userNpw;
  };
  enum class Refusal {
    kNone,
    kTextTooLong,  // a text takes more than 64 bytes in UTF-8; nothing was written
    kDpwLength,    // DPW length outside 16 to 64 characters
    kDakRefused,   // the derivation refused the DPW (its UTF-8 form outside 16 to 64 bytes)
    kNpwLength,    // NPW length outside 8 to 64 characters
    kNmkRefused,   // the derivation refused the NPW
  };
  struct Outcome {
    Refusal refusal = Refusal::kNone;
    size_t textField = 0;  // kTextTooLong: the field
    // Keys derived and written by this save (to be shown in the read-outs); empty when not derived.
    std::vector<uint8_t> dak, manufNmk, manufNid, userNmk, userNid;
  };
  // OK. Texts first (all checked before any is written), then the DAK, then the manufacturer's and
  // the user's NMK and NID; what was written before a refusal stays written. Fields not in use are
  // left out; a text whose stored bytes are not UTF-8 is left as stored unless the user changed it.
  static Outcome Save(CustomParamContainer& container, const View& shown, const Typed& typed, IKeyDerivation* keys);

  // The DAK as four 32-bit values, most significant byte first, and back.
  static std::array<uint32_t, 4> DakToWords(const std::vector<uint8_t>& dak);
  static std::vector<uint8_t> WordsToDak(const std::array<uint32_t, 4>& words);

 private:
  static bool Readable(const CustomParamContainer& container, t_param param, std::vector<uint8_t>* bytes = nullptr);
};
