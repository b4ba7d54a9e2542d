// The TR-069 remote-management settings of a K4 entity: its two parameter blocks (A and B) held as two
// parameter images, loaded from the adapter (two dumped 4,096-byte images), a TVK package or a K4 full
// flash image and saved back to the same kinds of place, and the 64 parameters the window shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IParamEngineBridge.h"
#include "ParamDescriptorAttributes.h"
#include "ParamFlash.h"

class TPrivateTempDir;

// What the helper needs of the remote-management window.
class ITR069CFGWnd {
 public:
  virtual ~ITR069CFGWnd() = default;
  // Shows the parameters' values.
  virtual void UpdateUI() = 0;
  // Writes every cell back into the parameters.
  virtual void GetUIControlValues() = 0;
};

class TR069CFGCustomParam {
 public:
  // Value kinds.
  enum tE_Type { TYPE_IPV4 = 0, TYPE_TEXT = 1, TYPE_U8 = 2, TYPE_U16 = 3, TYPE_U32 = 4, TYPE_BYTES = 5 };

  // Bound to `image` (not owned; may be null: unsupported); the revision is the image's own.
  TR069CFGCustomParam(t_param param, const ParamFlash* image, IParamEngineBridge* bridge);

  static bool IsParameterSupported(t_param param, uint32_t svn, t_param_channel channel);

  bool isSupported() const { return m_supported; }
  t_param getParamId() const { return m_param; }
  tE_Type getType() const { return m_type; }
  std::string getName() const { return m_supported ? m_descriptor.name : std::string(); }
  const t_ParamDescriptorAttributes& descriptor() const { return m_descriptor; }
  void setIPAddrFormat() { m_type = TYPE_IPV4; }

  // The first item; false when unsupported or without items.
  bool getU(uint32_t& value) const;
  // Writes one item; false when unsupported or the write fails.
  bool setU(uint32_t value);
  // The items up to the first zero item, one 8-bit character each (UTF-8 bytes).
  bool getS(std::string& text) const;
  // The text's bytes, then zeros up to the element count; a longer text keeps its first bytes.
  bool setS(const std::string& text);
  // Every item as one byte (appended).
  bool getB(std::vector<uint8_t>& bytes) const;
  // Exactly element-count bytes; any other length is refused and nothing changes.
  bool setB(const std::vector<uint8_t>& bytes);
  // Writes the image's current value to the authenticated adapter with the width and length of its
  // descriptor.
  bool SaveL2Param();

 private:
  std::vector<uint32_t> Items() const;

  bool m_supported = false;
  t_param m_param;
  ParamFlash* m_image;
  t_ParamDescriptorAttributes m_descriptor;
  tE_Type m_type = TYPE_U32;
  IParamEngineBridge* m_bridge;
};

class TR069CFGHelper {
 public:
  // Image A and B offsets inside a K4 full flash image.
  static constexpr uint32_t kFullImageBlockB = 0x1F2000;
  static constexpr uint32_t kBlockSize = 4096;

  TR069CFGHelper(ITR069CFGWnd* window, IParamEngineBridge* bridge);
  ~TR069CFGHelper();
  TR069CFGHelper(const TR069CFGHelper&) = delete;
  TR069CFGHelper& operator=(const TR069CFGHelper&) = delete;

  // Image kinds in use: 4 and 5 for a full flash image, else 2 and 3; both images dropped.
  void InitFlashDescriptor(bool fullImage);
  void DestroyFlashDescriptor();
  void DestroyParametersCollection();
  // The 64 parameters of the window, each bound to image A or B.
  void InitParameters();

  // From two dumped 4,096-byte images.
  bool LoadFromL2(const uint8_t* bufferA, const uint8_t* bufferB);
  // From a package's "tr069cfg" (A) and "tr069bcfg" (B) members; each is removed right after it is read.
  // False when the package cannot be unpacked. Why an image is missing afterwards (or the package was
  // not unpacked) goes to `why`.
  bool LoadFromTVK(const std::string& path, std::string* why = nullptr);
  // From a K4 full flash image (block A header at 0x100000, block B at 0x1F2000); why the file gave no
  // images goes to `why`.
  bool LoadFromCastelor(const std::string& path, std::string* why = nullptr);

  // Asks the window to write its cells back; false when either image is missing.
  bool GetUIValues();
  // Writes the listed parameters (those existing and supported) to the adapter, in list order; false
  // at the first write that fails. The list keeps what is still to write: the failed parameter and
  // those after it (nothing when all went), so that the same call again goes on where this one stopped.
  bool SaveToL2(bool flag, std::vector<t_param>& params);
  bool SaveToL2(bool flag, const std::vector<t_param>& params);
  // Writes the package again with both images over their members; written beside the target and
  // renamed over it. False, nothing written, when a member file is gone (a package is never written
  // without its members). The members are removed once a package was written; after a failure they
  // stay for another try. A failure says why in `why`.
  // The saves below take the window's values here, then hand the files' work to `run` (null: done
  // here), which may run it on another thread while the caller waits: that work touches no window and
  // only reads what nothing changes meanwhile (copies of the images, or the images themselves).
  bool SaveToTVK(const std::string& path, std::string* why = nullptr, ParamFlashWaitRunner run = nullptr);
  // Image A's full flash image with the 4,096 bytes at 0x1F2000 from image B; only after a full flash
  // image load. A failure says why in `why`.
  bool SaveToCastelor(const std::string& path, std::string* why = nullptr, ParamFlashWaitRunner run = nullptr);

  TR069CFGCustomParam* GetCustomParam(t_param param) const;
  const ParamFlash* Image(bool blockB) const { return blockB ? m_imageB.get() : m_imageA.get(); }
  // Removes what the last package load extracted.
  void RemoveExtractedFiles();
  const std::vector<std::string>& ExtractedFiles() const { return m_extracted; }

 private:
  void AddCustomParameter(t_param param, bool blockB);
  void AddCustomIPParameter(t_param param, bool blockB);
  void Loaded();

  ITR069CFGWnd* m_window;
  IParamEngineBridge* m_bridge;
  std::vector<std::unique_ptr<TR069CFGCustomParam>> m_params;
  std::unique_ptr<ParamFlash> m_imageA, m_imageB;
  t_flash_type m_kindA = FLASH_TYPE_K4_PARAMCONFIG_A, m_kindB = FLASH_TYPE_K4_PARAMCONFIG_B;
  std::unique_ptr<TPrivateTempDir> m_folder;
  std::vector<std::string> m_extracted;      // full paths of the package's extracted files
  std::vector<std::string> m_extractedNames; // their paths inside the package
  bool m_membersRemoved = false;              // a package save has removed the extracted files
};
