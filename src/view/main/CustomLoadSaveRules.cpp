// The customisation load and save rules that need no window.
#include "CustomLoadSaveRules.h"

#include "IMyCustomHelper.h"
#include "ParamFlash.h"

namespace custom_rules {

// Stops at the first helper that is null or whose LoadFromL2 returns false. For example, with
// three helpers where the second fails, the result is true and the third is never called.
bool ItFailsLoadCustomHelpers(const std::vector<IMyCustomHelper*>& helpers, const unsigned char* buffer,
                              unsigned short size, const engine_app::tS_ChipInfo& chip) {
  for (IMyCustomHelper* helper : helpers) {
    if (!helper || !helper->LoadFromL2(buffer, size, chip)) return true;
  }
  return false;
}

bool ItFailsLoadCustomHelpers(const std::vector<IMyCustomHelper*>& helpers, const std::string& path,
                              const tE_dataSource& kind) {
  for (IMyCustomHelper* helper : helpers) {
    // Starts true, so a kind outside the three cases passes without calling the helper; for the
    // three named kinds a null helper counts as a failure.
    bool loaded = true;
    switch (kind) {
      case DATA_SOURCE_TVK: loaded = helper && helper->LoadFromTVK(path); break;
      case DATA_SOURCE_PARAMCONFIG: loaded = helper && helper->LoadFromBin(path); break;
      case DATA_SOURCE_FULL_FLASH: loaded = helper && helper->LoadFromCastelor(path); break;
      default: break;
    }
    if (!loaded) return true;
  }
  return false;
}

bool LoadKeepingOnFailure(const std::vector<IMyCustomHelper*>& helpers, CustomParamContainer& container,
                          const std::function<bool()>& itFailsLoad) {
  // The fresh container shares the engine bridge but starts empty, so nothing the helpers load
  // reaches `container` until every one has succeeded.
  CustomParamContainer fresh(container.GetEngineBridge());
  for (IMyCustomHelper* helper : helpers)
    if (helper) helper->SetCustomParamContainer(&fresh);
  const bool loaded = !itFailsLoad();
  // On failure `fresh` is dropped at return, together with whatever the earlier helpers loaded
  // into it.
  if (loaded) container.Swap(fresh);  // the old content goes with `fresh`
  // Rebinding runs on both paths; without it the helpers would keep a pointer to `fresh`, which is
  // destroyed at return.
  for (IMyCustomHelper* helper : helpers)
    if (helper) helper->SetCustomParamContainer(&container);
  return loaded;
}

wxString ShownName(int32_t state, const std::string& text) {
  std::string name = text;
  // Only the three file states are trimmed. For example, state 3 with "C:\img\a.bin" shows
  // "a.bin", while state 1 with the same text shows it whole.
  if (state == CUSTOM_STATE_TVK || state == CUSTOM_STATE_PARAMCONFIG || state == CUSTOM_STATE_CASTELOR) {
    // Both separators are searched, so backslash and slash paths trim alike; a text with neither
    // stays whole.
    const size_t cut = text.find_last_of("\\/");
    if (cut != std::string::npos) name = text.substr(cut + 1);
  }
  return wxString::FromUTF8(name.data(), name.size());
}

std::string FilePath(const wxString& path) {
  // A null buffer from the conversion becomes an empty string rather than being read.
  const wxCharBuffer bytes = path.fn_str();
  return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

std::string LocalPath(const wxString& path) {
  // The same null-buffer guard, here for the local 8-bit conversion.
  const wxCharBuffer bytes = path.mb_str(wxConvLocal);
  return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

namespace {

struct TargetTexts {
  const char* noData;
  const char* writeFailed;
};

// Each target has a fixed pair: the refusal when nothing is loaded, and the first line of a failed
// write. The return after the switch is reached only for a value outside the enum and gives empty
// texts.
TargetTexts Texts(SaveTarget target) {
  switch (target) {
    case SaveTarget::Adaptor: return {"Cannot save data to Adaptor. No data is loaded.", "Cannot save data to Adaptor"};
    case SaveTarget::TVK: return {"Cannot save data to TVK. No data is loaded.", "Cannot save data to TVK"};
    case SaveTarget::Paramconfig:
      return {"Cannot save data to paramconfig. No data is loaded.", "Cannot save data to paramconfig"};
    case SaveTarget::Castelor:
      return {"Cannot save data to binary image. No data is loaded.", "Cannot save data to binary image"};
    case SaveTarget::Script: return {"Cannot save data to XML file. No data is loaded.", "Cannot save data to XML file"};
  }
  return {"", ""};
}

// Every other type, including FLASH_TYPE_NONE, counts as a parameter-configuration image in
// FormFailure.
bool IsFullFlashForm(t_flash_type kind) {
  return kind == FLASH_TYPE_K3_FULL || kind == FLASH_TYPE_K4_FULL_A || kind == FLASH_TYPE_K4_FULL_B ||
         kind == FLASH_TYPE_K7_FULL;
}

// Where the loaded data came from, as the refusals say it.
const char* LoadedFrom(tE_dataSource source) {
  switch (source) {
    case DATA_SOURCE_TVK: return "a TVK file";
    case DATA_SOURCE_PARAMCONFIG: return "a paramconfig file";
    case DATA_SOURCE_FULL_FLASH: return "a binary image";
    case DATA_SOURCE_ADAPTER: return "the Adaptor";
    default: return "nowhere";
  }
}

}  // namespace

wxString FormFailure(SaveTarget target, const CustomParamContainer& container) {
  // With nothing loaded there is no form refusal; callers give the no-data text before asking.
  if (!container.IsInit()) return wxString();
  const bool full = IsFullFlashForm(container.GetFlashType());
  const wxString from = LoadedFrom(container.GetSource());
  // The advice follows what was loaded, not the target: a full image is sent to Binimg, any other
  // image to Paramconfig.
  const wxString instead = full ? "Save it to a Binimg file instead." : "Save it to a Paramconfig file instead.";
  switch (target) {
    case SaveTarget::Castelor:
      if (full) return wxString();
      return "Cannot save data to binary image.\nThe data was loaded from " + from +
             ": it is a paramconfig image, not a full flash image.\n" + instead;
    case SaveTarget::Paramconfig:
      if (!full) return wxString();
      return "Cannot save data to paramconfig.\nThe data was loaded from " + from +
             ": it is a full flash image, not a paramconfig image.\n" + instead;
    case SaveTarget::TVK:
      // TVK is refused by source alone, not by flash form, so a full image loaded from a TVK
      // package passes here.
      if (container.GetSource() == DATA_SOURCE_TVK) return wxString();
      return "Cannot save data to TVK.\nThe data was loaded from " + from +
             ", not from a TVK package: there is no package to rebuild.\n" + instead;
    // These two targets take either form.
    case SaveTarget::Adaptor:
    case SaveTarget::Script:
      break;
  }
  return wxString();
}

wxString SaveCheckFailure(SaveTarget target, const CustomParamContainer& container, QoSCustomHelper& qos,
                          EthernetSettingsHelper& ethernet) {
  // The read-only checks come first, so DisableSWPauseBIT, which may change the container, runs
  // only when all of them pass.
  if (!container.IsInit()) return Texts(target).noData;
  const wxString form = FormFailure(target, container);
  if (!form.empty()) return form;
  if (!qos.ConsistencyCheck()) return "Cannot save QoS data. It is not correct.";
  if (!ethernet.DisableSWPauseBIT()) return "Cannot disable SW PAUSE bit.";
  return wxString();
}

wxString SaveRefusalBeforeDialog(SaveTarget target, const CustomParamContainer& container) {
  // Stops short of the QoS and pause-bit checks, so nothing is changed before the user picks a
  // file.
  if (!container.IsInit()) return Texts(target).noData;
  return FormFailure(target, container);
}

wxString WriteFailureText(SaveTarget target) { return Texts(target).writeFailed; }

wxString WriteFailureText(SaveTarget target, const std::string& why) {
  const wxString text = Texts(target).writeFailed;
  // An empty reason gives the single line alone. For example, Paramconfig with "disk full" gives
  // "Cannot save data to paramconfig:\ndisk full".
  return why.empty() ? text : text + ":\n" + wxString::FromUTF8(why.c_str());
}

wxString FullFlashLoadFailure(const std::string& path, const wxString& shownName) {
  std::vector<uint8_t> bytes;
  std::string why;
  // A read failure returns the reader's reason as the whole message, without the shown name.
  if (!ParamFlashReadFile(path, kParamFlashMaxFileSize, bytes, &why)) return wxString::FromUTF8(why.c_str());
  // For example, a 2-byte file gives "<name> holds 2 bytes: too few for any image."
  if (bytes.size() < 4)
    return wxString::Format("%s holds %u bytes: too few for any image.", shownName,
                            static_cast<unsigned>(bytes.size()));
  t_flash_type kind = FLASH_TYPE_NONE;
  // When the type cannot be read here, no failure text is given.
  if (!ParamFlashGetFlashType(path, BIN_IMG_FILE_FULL_FLASH, kind)) return wxString();  // changed meanwhile
  const ParamFlash full(kind, path);
  if (full.integrityCheck()) return wxString();
  // The likely slip: an image of the other kind, which its own load takes.
  t_flash_type paramconfigKind = FLASH_TYPE_NONE;
  // Tried only after the full-image check has failed; a file that passes as a paramconfig image is
  // pointed to the other load command.
  if (ParamFlashGetFlashType(path, BIN_IMG_FILE_PARAMCONFIG, paramconfigKind) &&
      ParamFlash(paramconfigKind, path).integrityCheck())
    return shownName + " is a paramconfig image, not a full flash image: load it with \"Load from\" > "
                       "\"Paramconfig file...\".";
  // Only FLASH_TYPE_K3_FULL is named K3; every other type is named K7 in the text.
  const char* family = kind == FLASH_TYPE_K3_FULL ? "K3" : "K7";
  const unsigned block = flashTypeHeaderPosition(kind);
  // The sum is taken in 64 bits so it cannot wrap. A file that ends before the block gets the size
  // text; otherwise the text gives the check's result.
  if (bytes.size() < uint64_t{block} + flashTypeHeaderSize(kind))
    return wxString::Format("%s is no full flash image: it holds %u bytes, and a %s full flash image holds its "
                            "parameters from byte 0x%X on.",
                            shownName, static_cast<unsigned>(bytes.size()), family, block);
  return wxString::Format("%s is no full flash image: the parameters of a %s full flash image at byte 0x%X fail "
                          "their check (%s).",
                          shownName, family, block, ImageCheckText(full.check()));
}

bool WriteToFile(SaveTarget target, CustomParamContainer& container, const std::string& path, std::string* why) {
  switch (target) {
    case SaveTarget::TVK: return container.SaveContent(DATA_SOURCE_TVK, path, why);
    case SaveTarget::Paramconfig:
    // Both image targets write through the paramconfig source; FormFailure has already matched the
    // loaded form to the target.
    case SaveTarget::Castelor: return container.SaveContent(DATA_SOURCE_PARAMCONFIG, path, why);
    case SaveTarget::Script: return container.SaveContentToXML(path, why);
    // The adapter is not written through a file; false, with `why` left untouched.
    case SaveTarget::Adaptor: return false;
  }
  return false;
}

}  // namespace custom_rules
