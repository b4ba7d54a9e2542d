// The rules of the main frame's customisation load and save that need no window: loading every
// helper from one source, the name shown for a customisation state, the checks before a save with
// their texts, and the write to each kind of target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "CustomParamContainer.h"
#include "core/EngineTypes.h"

class IMyCustomHelper;
class QoSCustomHelper;
class EthernetSettingsHelper;

namespace custom_rules {

// What the customisation holds: nothing (or the last load failed), or where it was loaded from.
enum CustomState : int32_t {
  CUSTOM_STATE_NONE = 0,
  CUSTOM_STATE_ADAPTOR = 1,
  CUSTOM_STATE_TVK = 2,
  CUSTOM_STATE_PARAMCONFIG = 3,
  CUSTOM_STATE_CASTELOR = 4,
};

// Loads the helpers in list order from a buffer read from the adapter (each helper's LoadFromL2);
// true when one failed: the later ones are then not called and the container keeps what the earlier
// ones loaded. An empty list succeeds.
bool ItFailsLoadCustomHelpers(const std::vector<IMyCustomHelper*>& helpers, const unsigned char* buffer,
                              unsigned short size, const engine_app::tS_ChipInfo& chip);
// The same from a file: kind 0 a TVK package, 1 a parameter-configuration image, 2 a full flash
// image; any other kind counts as a success without a call.
bool ItFailsLoadCustomHelpers(const std::vector<IMyCustomHelper*>& helpers, const std::string& path,
                              const tE_dataSource& kind);

// A load that keeps what is loaded when it fails: the helpers are bound to a fresh container of the
// same engine bridge, `itFailsLoad` loads them (true when one failed), and only when every one
// succeeded does the fresh container's content replace `container`'s. Either way the helpers are
// bound to `container` again; what it held before a successful load is freed. True when loaded.
bool LoadKeepingOnFailure(const std::vector<IMyCustomHelper*>& helpers, CustomParamContainer& container,
                          const std::function<bool()>& itFailsLoad);

// The name a state shows: for file states (2 to 4) the part after the last "\" or "/", else the whole
// text; read as UTF-8 (text that is not valid UTF-8 shows as nothing).
wxString ShownName(int32_t state, const std::string& text);

// A file path as the container and the helpers take it: in the file system's encoding.
std::string FilePath(const wxString& path);
// A file path as the state shows it: in the local 8-bit encoding.
std::string LocalPath(const wxString& path);

enum class SaveTarget { Adaptor, TVK, Paramconfig, Castelor, Script };

// The checks before a save, in order: an image is loaded, the file target can hold the loaded image
// in its own form (FormFailure), the QoS rules are consistent, the software pause bit could be
// cleared (which may already change the container). The text of the first that fails, empty when
// all pass.
wxString SaveCheckFailure(SaveTarget target, const CustomParamContainer& container, QoSCustomHelper& qos,
                          EthernetSettingsHelper& ethernet);
// A file is written only in the form its target names, so that the matching load reads it back: a
// full flash image (Binimg file) only from an image loaded from one, a parameter-configuration image
// only from one of that form (loaded from a paramconfig file, a package or the adapter), a package
// only rebuilt from the package loaded. The refusal with what was loaded and what to use instead;
// empty when the target takes the image (and for the adapter and scripts, which take any).
wxString FormFailure(SaveTarget target, const CustomParamContainer& container);
// What refuses a save to a file target before the user chooses the file: no image loaded, or an image
// the target cannot hold in its own form (FormFailure); empty when the file may be chosen. Both checks
// leave the container as it is; SaveCheckFailure runs whole once the file is chosen.
wxString SaveRefusalBeforeDialog(SaveTarget target, const CustomParamContainer& container);
// The text of a failed write; with the reason the writer gave on the lines after it, when one is known.
wxString WriteFailureText(SaveTarget target);
wxString WriteFailureText(SaveTarget target, const std::string& why);

// Why the file at `path` is not a full flash image that a Binimg load takes, naming it `shownName`: it
// cannot be read, it is too short for any image, it is a paramconfig image, or the parameter block of
// the full flash image its first bytes make it (K3: 99 00 00 FF; any other: K7) lies beyond its end or
// fails its check. Empty when the file is such an image.
wxString FullFlashLoadFailure(const std::string& path, const wxString& shownName);
// The write of a file target: a TVK package is rebuilt, an image file gets the whole image as loaded,
// a script the supported parameters. False for the adapter (it is written otherwise); a failure says
// why in `why`.
bool WriteToFile(SaveTarget target, CustomParamContainer& container, const std::string& path,
                 std::string* why = nullptr);

}  // namespace custom_rules
