// The stateless helpers of the firmware upgrade: typing the members of a TVK package by their names,
// unpacking a package into a private folder of its own, the package checks, the chip information
// recorded in "hw_version.txt", the transfer of a package's files to the authenticated adapter (the
// firmware image always last), the flash invalidation, and the dialog that chooses the upgrade file.
#pragma once

#include <cstdint>
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "core/EngineTypes.h"
#include "core/transactions/UpgradeCommand.h"
#include "upgrade_utils.h"

class IEngineWrapper;
class IDeploymentManager;

namespace upgrade_utils {

// The private folder one upgrade unpacks its package into (mode 0700, below the system's temporary
// folder). Made by the first extraction; removed with everything in it by DeleteFiles or when the
// object goes. Members are written into it under their base names.
class TExtractFolder {
 public:
  TExtractFolder() = default;
  ~TExtractFolder();
  TExtractFolder(const TExtractFolder&) = delete;
  TExtractFolder& operator=(const TExtractFolder&) = delete;

  // Makes the folder unless it exists; false when it cannot be made.
  bool Create();
  bool Exists() const { return !m_path.empty(); }
  // The folder's path ("" before Create).
  const std::string& Path() const { return m_path; }
  // Removes the folder and what is in it.
  void Remove();

 private:
  std::string m_path;
};

// Member typing: the first matching rule decides ("fw_upgrade" with "tr069slave" or
// "ETHBOOT_SLAVE_TR069" 8, else "fw_upgrade" 0; "paramconfig" 2; "bin_upgrade" 1; "tr069cfg" 9;
// "tr069bcfg" 11). False for an untyped name, `type` then unchanged.
bool UpgradeType(const wxString& name, engine_app::UpgradeType& type);

// Unpacks the package at `path` into `folder` (made when it does not exist yet) under the members'
// base names, appending every file member's name as stored to `names` in archive order (a member is
// listed before it is written, so a failed one is listed too). Extended headers are never members,
// folders and links are never listed nor written. False when the package cannot be read, a header is
// damaged or truncated, a name is unsafe or not UTF-8, a member is not wholly written, or there are
// more members than a package may hold. A file without any member gives true with nothing listed.
bool UnTarTVK(const wxString& path, TExtractFolder& folder, wxArrayString& names);

// At least one firmware image (0), one microcode (1) and one parameter configuration (2).
bool IsAValidTVKFile(const wxArrayString& names);
// The first name holding "fw_upgrade" also holds "DUAL".
bool IsFWDualImgTVK(const wxArrayString& names);

// Reads the text of a "hw_version.txt" into `info` ("flags" sets chip line and type, "version name"
// the release); fields no line sets keep their values. True when a "flags" line named a release
// build. The text's encoding follows its byte-order mark, else UTF-8 when valid, else Latin-1.
bool ReadHwVersionText(const std::string& bytes, engine_app::tS_ChipInfo& info);

// Unpacks the package into a folder of its own (removed before returning) and reads its root
// "hw_version.txt"; false when the package cannot be unpacked, lists nothing, has no such member, or
// names neither release build.
bool GetChipInfoFromTVK(const wxString& path, engine_app::tS_ChipInfo& info);

// The folder plus the base name of `name`.
wxString GetImgFileFullPath(const TExtractFolder& folder, const wxString& name);
// Removes the file of every listed name (missing files are skipped), then the folder itself.
void DeleteFiles(TExtractFolder& folder, const wxArrayString& names);

// Sends one file to the authenticated adapter as `type`: raw (13) takes `name` as a full path, every
// other type the member's file in the folder. 0 when the engine sent it, else 3.
tE_ExitCode DownloadFile(IEngineWrapper& bridge, const TExtractFolder* folder, engine_app::UpgradeType type,
                         const wxString& name);
// Sends every member of types 1, 2, 8, 9 and 11 in list order; the first failure ends the walk.
tE_ExitCode DownloadAllFilesExceptFirmwareMaster(IEngineWrapper& bridge, const TExtractFolder& folder,
                                                 const wxArrayString& names);
// Sends the first firmware image (type 0) of the list; 5 when there is none.
tE_ExitCode DownloadFirmwareMaster(IEngineWrapper& bridge, const TExtractFolder& folder, const wxArrayString& names);

// Asks the authenticated adapter to invalidate its flash; true when it did.
bool invalidateFlash(IEngineWrapper& bridge);

// The file dialog of the upgrade: false when the chip line cannot be read. On confirmation `path` is
// the chosen file, `name` its name without folder and extension, and the deployment manager's upgrade
// folder the dialog's folder; on cancel both stay as they were.
bool UserSelectUpgradeFile(IEngineWrapper& bridge, IDeploymentManager& deployment, wxString& path, wxString& name);

}  // namespace upgrade_utils
