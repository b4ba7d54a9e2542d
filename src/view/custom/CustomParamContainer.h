// CustomParamContainer: the one in-memory parameter image that the parameter windows edit, loaded
// from a TVK package, a parameter-configuration image, a full flash image or a buffer read from the
// adapter, with the parameters some window works on, their modified flags and a count of changes;
// saved back to its source or written to the adapter.
#pragma once

#include <functional>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "CustomParam.h"
#include "ParamFlash.h"
#include "core/EngineTypes.h"

class IParamEngineBridge;
class SessionScriptFile;
class TPrivateTempDir;

// Where the container's image came from.
enum tE_dataSource : int {
  DATA_SOURCE_TVK = 0,         // a TVK package
  DATA_SOURCE_PARAMCONFIG = 1, // a parameter-configuration image file
  DATA_SOURCE_FULL_FLASH = 2,  // a full flash image file
  DATA_SOURCE_ADAPTER = 3,     // a buffer read from the adapter over the layer-2 protocol
  DATA_SOURCE_NONE = 4,
};

class CustomParamContainer {
 public:
  // Adapter loads and writes go through the bridge (not owned; null: they fail).
  explicit CustomParamContainer(IParamEngineBridge* bridge = nullptr);
  ~CustomParamContainer();
  CustomParamContainer(const CustomParamContainer&) = delete;
  CustomParamContainer& operator=(const CustomParamContainer&) = delete;

  void SetEngineBridge(IParamEngineBridge* bridge) { m_bridge = bridge; }
  IParamEngineBridge* GetEngineBridge() const { return m_bridge; }

  // Frees the parameters, the image and the files extracted from a package; back to empty. True.
  bool Unload();

  // Loads from a file: source 0 a TVK package, 1 a parameter-configuration image, 2 a full flash
  // image; any other source is a fatal error. While an image is loaded nothing is loaded and the
  // result is whether the source is the current one. A failed load leaves the container empty: an
  // image that fails its integrity check is not kept, and a package that yields no image leaves
  // nothing extracted.
  bool Load(const tE_dataSource& source, const std::string& path);
  // Loads a buffer read from the adapter (source 3; any other source is a fatal error when no image
  // is loaded): a K7 image on chip lines 2 and 3, else a K3 image; the header is not checked. With an
  // image from another source: false; with one from the adapter it stays. Stores the chip information.
  bool Load(const tE_dataSource& source, const uint8_t* buffer, uint32_t size, const engine_app::tS_ChipInfo& chip);
  // Test seam: an image of any kind from bytes, held as if loaded from a parameter-configuration file
  // (file loads recognise only K3 and K7 kinds, so the K4 kinds reach a container only this way).
  // False, nothing loaded, while an image is loaded or when the bytes fail the image's check.
  bool LoadImageForTesting(const t_flash_type& kind, const std::vector<uint8_t>& bytes);

  bool IsInit() const { return m_image != nullptr; }
  tE_dataSource GetSource() const { return m_source; }
  // The image's revision; 0xFFFFFFFF without an image.
  uint32_t GetFlashSVNRev() const;
  // 0 for kinds 0 and 1, 1 for 2 to 5, 2 for 6 and 7, 0 for kind 14, 3 without an image.
  t_param_channel GetFlashChannel() const;
  // The image kind; 14 without an image.
  t_flash_type GetFlashType() const;
  // The image's revision is one of the registry's revisions for its family.
  bool IsFlashSVNRevisionSupported() const { return m_revisionSupported; }
  // The chip information stored with an adapter load; false when none was stored.
  bool GetChipInfo(engine_app::tS_ChipInfo& chip) const;

  // Adds the parameter to the list (support is not checked); false without an image, true when it is
  // already there.
  bool AddParam(const t_param& param);
  bool IsParamInTheContainer(const t_param& param) const;
  // The parameter's object, or null (always null without an image).
  CustomParam* GetCustomParam(const t_param& param) const;
  // In the list and supported by the loaded image.
  bool IsParamSupportedInTheFlash(const t_param& param) const;
  // The number of parameters in the list, and their identifiers in list order (the list is emptied
  // first).
  size_t Size() const { return m_params.size(); }
  void GetParamNames(std::vector<t_param>& params) const;

  // The first item of hardware_code; 0 without an image or without a value.
  uint16_t GetHardwareCode() const;
  // Adapter source: the parameters whose modified flag is set; any other source: the count of
  // changes since the last save.
  int GetNumParamsModified() const;

  // One value (the first item converted) or a list of 8-bit items appended to the output; false when
  // the parameter is not in the list or not supported.
  template <typename T>
  bool GetParamValue(const t_param& param, T& value) const {
    static_assert(std::is_integral<T>::value, "an integer type");
    const CustomParam* p = SupportedParam(param);
    return p && p->GetValue(value);
  }
  bool GetParamValue(const t_param& param, std::vector<uint8_t>& values) const {
    const CustomParam* p = SupportedParam(param);
    return p && p->GetValue(values);
  }
  // The items of an 8-bit parameter as text, one character per item, zeros included; false only
  // when the parameter is not in the list.
  bool GetParamValue(const t_param& param, std::string& text) const;

  // Scalar setter for any integer or enumeration value, stored as a 32-bit number: false when the
  // parameter is not in the list or not supported; true and nothing written when the first item
  // already equals it; otherwise a one-item write that, on success, flags the parameter and counts
  // one change.
  template <typename T, typename = std::enable_if_t<std::is_integral<T>::value || std::is_enum<T>::value>>
  bool SetParamValue(const t_param& param, const T& value) {
    return SetScalar(param, static_cast<uint32_t>(value));
  }
  // List setters: the list is cut to the parameter's element count; false when the parameter is not
  // in the list or not supported, or when the items already equal the list; a list shorter than the
  // element count is refused by the image. A successful write flags the parameter and counts one
  // change.
  bool SetParamValue(const t_param& param, const std::vector<uint8_t>& values);
  bool SetParamValue(const t_param& param, const std::vector<uint32_t>& values);
  // Text setter of the 64-byte name parameters: the UTF-8 bytes of the text followed by zeros up to
  // 64 characters, one item per byte; false when not in the list or when nothing changes.
  bool SetParamValue(const t_param& param, const std::string& text);
  bool SetParamValue(const t_param& param, const char* text) { return SetParamValue(param, std::string(text ? text : "")); }

  // Saves to a source: 0 a TVK package, 1 and 2 the whole image to the path, 3 every parameter of the
  // list to the adapter. On success the count of changes becomes 0. A file that cannot be written
  // gives false and, in `why`, the writer's reason.
  bool SaveContent(const tE_dataSource& source, const std::string& path, std::string* why = nullptr);
  // Rebuilds the package the image came from at the path: every member in extraction order, named by
  // its file name, the parameter image replaced, the others unchanged. Written beside the target and
  // renamed over it. False, with the reason in `why`, without an image, when the container was not
  // loaded from a package or when a member or the package cannot be written.
  bool SaveToTVK(const std::string& path, std::string* why = nullptr);
  // Writes every parameter of the list to the adapter in list order; stops with false at the first
  // failure.
  bool SaveToAdaptor();
  // Writes the flagged parameters to the adapter in list order; each success counts one into count
  // and one off the count of changes; stops with false at the first failure.
  bool SaveContentToAdaptor(int& count);
  // The same, telling `progress` (done, total) before the first write and after each one.
  bool SaveContentToAdaptor(int& count, const std::function<void(int done, int total)>& progress);
  bool SaveContentToAdaptor() {
    int count = 0;
    return SaveContentToAdaptor(count);
  }

  // Session scripts. InitXMLFile starts the lines with "<session>" (nothing reaches the disk yet: a
  // missing file stays missing and an existing one as it is until the script is closed); CloseXMLFile
  // ends them with "</session>" and writes them with CR LF line ends.
  static std::unique_ptr<SessionScriptFile> InitXMLFile(const std::string& path);
  static bool CloseXMLFile(std::unique_ptr<SessionScriptFile> file, std::string* why = nullptr);
  // The supported parameters of the list; on success the count of changes becomes 0. When one cannot
  // be written nothing is written (no new file is made, an existing one keeps its content). A failure
  // says why in `why` (the writer's reason when the file took nothing).
  bool SaveContentToXML(const std::string& path, std::string* why = nullptr);
  // The given parameters in that order (unsupported ones skipped); the count of changes is left. A
  // parameter the container does not hold, or one that cannot be written, fails the save: an existing
  // file keeps its content, and no new file is made. `why` as above.
  bool SaveContentToXML(const std::string& path, const std::vector<t_param>& params, std::string* why = nullptr);
  // Applies a script to every parameter of the list; false, nothing changed, without an image or when
  // the file cannot be read or parsed or its root is not "session", or when a value does not fit its
  // parameter (CustomParam::FitsXML): the whole script is refused before anything is applied, and
  // `why` names the first such value. The count of changes is left.
  bool ApplyXML(const std::string& path, std::string* why = nullptr);
  // The "value" text of the first "param" whose "id" equals id without regard to case.
  static bool GetParamValueFromXML(const std::string& path, const std::string& id, std::string& value);

  // The full paths of the files extracted from the loaded package, in extraction order.
  std::vector<std::string> GetExtractedFiles() const;

  // What a window that writes into the container before its OK (its presets) puts back when the user
  // cancels it: the items and modified flag of every parameter of the list, and the count of changes,
  // as they were when it was taken, of the image loaded then.
  struct tS_Snapshot {
    struct Param {
      t_param param;
      std::vector<uint32_t> items;  // empty when the image gives none
      bool modified;
    };
    uint64_t load = 0;  // which load of an image it was taken of; 0: of an empty container
    int modifiedCount = 0;
    std::vector<Param> params;
  };
  tS_Snapshot TakeSnapshot() const;
  // Puts every parameter of the snapshot back as taken (an unchanged value is not written again), and
  // the count of changes: the image is then as it was, byte for byte, and a later save to the adapter
  // writes only what was flagged before. False, nothing changed, when the container no longer holds
  // the image the snapshot was taken of (unloaded or loaded again since); false too when a value
  // could not be written back.
  bool RestoreSnapshot(const tS_Snapshot& snapshot);

  // Exchanges what the two containers hold (image, parameters, flags, count, extracted package, chip
  // information); each keeps its write observer. The parameters keep the engine bridge they were made
  // with: swap only containers of one bridge. A load that must not lose the current image when it
  // fails is made into a fresh container and swapped in once it succeeded.
  void Swap(CustomParamContainer& other);

  // Both or neither hold an image, as many parameters, and each of ours equals one of theirs.
  bool operator==(const CustomParamContainer& other) const;

  // Test seam: called with the parameter after every write into the image that counts as a change
  // (the typed setters and the option classes' Update), in the order of the writes. Null: none.
  using WriteObserver = std::function<void(const t_param&)>;
  void SetWriteObserverForTesting(WriteObserver observer) { m_writeObserver = std::move(observer); }

 private:
  friend class IParamWrapperU8;
  friend class IParamWrapperU16;
  friend class IParamWrapperU32;

  struct ExtractedMember {
    std::string name;  // the member's path inside the package
    std::string path;  // the extracted file
  };

  void Clear();
  CustomParam* SupportedParam(const t_param& param) const;
  bool SetScalar(const t_param& param, uint32_t value);
  bool SetList(const t_param& param, std::vector<uint32_t> items);
  // Writes a one-item value when the first item read at the given width differs from it; on success
  // flags the parameter and counts one change. True only when written.
  bool WriteIfChanged(CustomParam& param, uint32_t value, uint32_t widthMask);
  bool LoadPackage(const std::string& path);
  bool CreateImage(const std::string& path, const t_bin_img_file_type& fileKind);
  void Loaded(const tE_dataSource& source);

  IParamEngineBridge* m_bridge;
  std::unique_ptr<ParamFlash> m_image;
  tE_dataSource m_source = DATA_SOURCE_NONE;
  std::vector<std::unique_ptr<CustomParam>> m_params;
  std::unique_ptr<TPrivateTempDir> m_packageFolder;
  std::vector<ExtractedMember> m_extracted;
  size_t m_imageMember = 0;  // index in m_extracted of the member the image was loaded from
  bool m_revisionSupported = false;
  std::unique_ptr<CustomParam> m_hardwareCode;
  int m_modifiedCount = 0;
  WriteObserver m_writeObserver;
  bool m_hasChipInfo = false;
  engine_app::tS_ChipInfo m_chipInfo;
  uint64_t m_loadId = 0;  // unique to each load of an image (0: none loaded)
};
