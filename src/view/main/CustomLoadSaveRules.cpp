// The customisation load and save rules that need no window.
#include "CustomLoadSaveRules.h"

#include "IMyCustomHelper.h"

namespace custom_rules {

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

wxString ShownName(int32_t state, const std::string& text) {
  std::string name = text;
  if (state == CUSTOM_STATE_TVK || state == CUSTOM_STATE_PARAMCONFIG || state == CUSTOM_STATE_CASTELOR) {
    const size_t cut = text.find_last_of("\\/");
    if (cut != std::string::npos) name = text.substr(cut + 1);
  }
  return wxString::FromUTF8(name.data(), name.size());
}

std::string FilePath(const wxString& path) {
  const wxCharBuffer bytes = path.fn_str();
  return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

std::string LocalPath(const wxString& path) {
  const wxCharBuffer bytes = path.mb_str(wxConvLocal);
  return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

namespace {

struct TargetTexts {
  const char* noData;
  const char* writeFailed;
};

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

}  // namespace

wxString SaveCheckFailure(SaveTarget target, const CustomParamContainer& container, QoSCustomHelper& qos,
                          EthernetSettingsHelper& ethernet) {
  if (!container.IsInit()) return Texts(target).noData;
  if (!qos.ConsistencyCheck()) return "Cannot save QoS data. It is not correct.";
  if (!ethernet.DisableSWPauseBIT()) return "Cannot disable SW PAUSE bit.";
  return wxString();
}

wxString WriteFailureText(SaveTarget target) { return Texts(target).writeFailed; }

bool WriteToFile(SaveTarget target, CustomParamContainer& container, const std::string& path) {
  switch (target) {
    case SaveTarget::TVK: return container.SaveContent(DATA_SOURCE_TVK, path);
    case SaveTarget::Paramconfig:
    case SaveTarget::Castelor: return container.SaveContent(DATA_SOURCE_PARAMCONFIG, path);
    case SaveTarget::Script: return container.SaveContentToXML(path);
    case SaveTarget::Adaptor: return false;
  }
  return false;
}

}  // namespace custom_rules
