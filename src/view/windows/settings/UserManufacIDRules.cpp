// Passwords, keys and identifier texts of the "DPW/NPW/HFIDs" window.
#include "UserManufacIDRules.h"

#include "TypedTextRules.h"

using settings_rules::Utf8Length;

// The entries are in TextField order, and Show, Save and the refusal message all index this table
// by that enum.
const std::array<UserManufacIDRules::TextFieldInfo, UserManufacIDRules::kTextFields> UserManufacIDRules::kTexts = {{
    {statinfo_user_sta_hfid, "user STA HFID"},
    {statinfo_user_avln_hfid, "user AVLN HFID"},
    {statinfo_manufacturer_sta_hfid, "manufacturer STA HFID"},
    {statinfo_manufacturer_avln_hfid, "manufacturer AVLN HFID"},
    {odm_private_string, "ODM private string"},
}};

namespace {

// The four DAK words in key order: entry i receives bytes 4i to 4i+3.
const t_param kDakParams[4] = {plconfig_manufacturer_dak_1, plconfig_manufacturer_dak_2, plconfig_manufacturer_dak_3,
                               plconfig_manufacturer_dak_4};

// Counts characters rather than bytes, so "é" counts as 1 toward the 16 or 8 minimum even though
// it takes 2 bytes.
bool LengthIn(const std::string& text, size_t low, size_t high) {
  const size_t n = Utf8Length(text);
  return n >= low && n <= high;
}

}  // namespace

bool UserManufacIDRules::Readable(const CustomParamContainer& container, t_param param, std::vector<uint8_t>* bytes) {
  // A parameter the image describes may still lie outside the image's data (the manufacturer HFIDs
  // of a K4 block-A image are kept in block B): no bytes come back for it then.
  std::vector<uint8_t> read;
  // When the read fails, *bytes is left untouched and the field counts as not in use.
  if (!container.GetParamValue(param, read)) return false;
  if (bytes) *bytes = std::move(read);
  return true;
}

std::array<uint32_t, 4> UserManufacIDRules::DakToWords(const std::vector<uint8_t>& dak) {
  std::array<uint32_t, 4> words{};
  // Byte i goes into word i/4, shifted by 24-8*(i%4). For example, byte 5 lands in bits 16 to 23
  // of word 1. Bytes past 16 are ignored, and a shorter key leaves zeros.
  for (size_t i = 0; i < 16 && i < dak.size(); ++i) words[i / 4] |= static_cast<uint32_t>(dak[i]) << (24 - 8 * (i % 4));
  return words;
}

std::vector<uint8_t> UserManufacIDRules::WordsToDak(const std::array<uint32_t, 4>& words) {
  std::vector<uint8_t> dak;
  for (uint32_t w : words)
    for (int shift = 24; shift >= 0; shift -= 8) dak.push_back(static_cast<uint8_t>(w >> shift));
  return dak;
}

UserManufacIDRules::View UserManufacIDRules::Show(const CustomParamContainer& container) {
  View view;
  for (size_t i = 0; i < kTextFields; ++i) {
    std::vector<uint8_t> bytes;
    // A text that cannot be read keeps the default ShownText: disabled, empty and well formed.
    if (!Readable(container, kTexts[i].param, &bytes)) continue;
    const settings_rules::StoredText stored = settings_rules::ReadStoredText(bytes);
    view.texts[i] = {true, stored.text, stored.wellFormed};
  }
  std::array<uint32_t, 4> words{};
  view.dpwEnabled = true;
  // The && stops reading at the first word that fails. dpwEnabled is then false and dak stays
  // empty.
  for (size_t i = 0; i < 4; ++i) view.dpwEnabled = view.dpwEnabled && container.GetParamValue(kDakParams[i], words[i]);
  if (view.dpwEnabled) view.dak = WordsToDak(words);
  // The NID is read only after the NMK read succeeds. If the NMK was read but the NID fails, the
  // clear below empties both read-outs.
  view.manufNpwEnabled = Readable(container, plconfig_manufacturer_nmk, &view.manufNmk) &&
                         Readable(container, plconfig_manufacturer_nid, &view.manufNid);
  if (!view.manufNpwEnabled) view.manufNmk.clear(), view.manufNid.clear();
  view.userNpwEnabled = Readable(container, plconfig_user_nmk, &view.userNmk) &&
                        Readable(container, plconfig_user_nid, &view.userNid);
  if (!view.userNpwEnabled) view.userNmk.clear(), view.userNid.clear();
  return view;
}

UserManufacIDRules::Outcome UserManufacIDRules::Save(CustomParamContainer& container, const View& shown,
                                                     const Typed& typed, IKeyDerivation* keys) {
  Outcome out;
  // Bytes that are not UTF-8 could only be shown in place: unless the user changed the text, they stay.
  const auto kept = [&](size_t i) { return !shown.texts[i].wellFormed && typed.texts[i] == shown.texts[i].text; };
  // Texts: every one is checked before any is written, so a refusal leaves the image as it was.
  for (size_t i = 0; i < kTextFields; ++i) {
    // Disabled fields skip both the length check and the write.
    if (shown.texts[i].enabled && !kept(i) && !settings_rules::FitsTextParam(typed.texts[i])) {
      out.refusal = Refusal::kTextTooLong;
      out.textField = i;
      return out;
    }
  }
  for (size_t i = 0; i < kTextFields; ++i) {
    if (!shown.texts[i].enabled || kept(i)) continue;
    container.SetParamValue(kTexts[i].param, typed.texts[i]);
  }

  // Device password to DAK.
  if (shown.dpwEnabled && !typed.dpw.empty()) {
    if (!LengthIn(typed.dpw, kDpwMin, kPasswordMax)) {
      out.refusal = Refusal::kDpwLength;
      return out;
    }
    std::vector<uint8_t> dak;
    // A missing derivation, a failed derivation or a key that is not 16 bytes all refuse the save.
    // The texts written above stay written.
    if (!keys || !keys->GenDAK(typed.dpw, dak) || dak.size() != 16) {
      out.refusal = Refusal::kDakRefused;
      return out;
    }
    const std::array<uint32_t, 4> words = DakToWords(dak);
    for (size_t i = 0; i < 4; ++i) container.SetParamValue(kDakParams[i], words[i]);
    out.dak = dak;
  }

  // Network passwords to NMK and NID, the manufacturer's first; every NID carries security level 0.
  struct Npw {
    bool inUse;
    const std::string& text;
    t_param nmkParam, nidParam;
    std::vector<uint8_t>& nmkOut;
    std::vector<uint8_t>& nidOut;
  };
  Npw passwords[2] = {
      {shown.manufNpwEnabled, typed.manufNpw, plconfig_manufacturer_nmk, plconfig_manufacturer_nid, out.manufNmk,
       out.manufNid},
      {shown.userNpwEnabled, typed.userNpw, plconfig_user_nmk, plconfig_user_nid, out.userNmk, out.userNid},
  };
  for (Npw& p : passwords) {
    // The manufacturer entry comes first. If the user NPW is refused, the manufacturer NMK and NID
    // are already written and reported in the Outcome.
    if (!p.inUse || p.text.empty()) continue;
    if (!LengthIn(p.text, kNpwMin, kPasswordMax)) {
      out.refusal = Refusal::kNpwLength;
      return out;
    }
    std::vector<uint8_t> nmk, nid;
    // The final 0 is the security level the NID is given. The NMK must be 16 bytes and the NID 7.
    if (!keys || !keys->GenNMKAndNID(p.text, nmk, nid, 0) || nmk.size() != 16 || nid.size() != 7) {
      out.refusal = Refusal::kNmkRefused;
      return out;
    }
    container.SetParamValue(p.nmkParam, nmk);
    container.SetParamValue(p.nidParam, nid);
    p.nmkOut = nmk;
    p.nidOut = nid;
  }
  return out;
}
