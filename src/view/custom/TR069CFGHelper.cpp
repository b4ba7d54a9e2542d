// TR-069 settings of a K4 entity: the parameters of blocks A and B and where they load from and save to.
#include "TR069CFGHelper.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "ParamDescriptorLib.h"
#include "TvkPackageWriter.h"
#include "t_param.h"
#include "untar.h"

namespace {

// Keeps the text after the last '/', or the whole path when there is none. For example,
// "dir/tr069cfg.bin" gives "tr069cfg.bin".
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A plain substring test: case matters and the match can sit anywhere in the text.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// One member of a package being saved: its extracted file, its path inside the package, and the image
// written over it first (none: the member goes as it was extracted).
struct PackageMember {
  // file is the extracted copy on disk; name is the member's path inside the package, and only its
  // last component goes into the new package.
  std::string file, name;
  // Null when the member goes into the package with its extracted bytes unchanged.
  const std::vector<uint8_t>* image;
};

// Writes the images over their members, then the package of every member at path; false with the reason.
// Files only: it may run on any thread.
bool WritePackage(const std::string& path, const std::vector<PackageMember>& members, std::time_t now,
                  std::string& why) {
  // Members are added in the order given, and each one takes the same time stamp.
  TvkPackageWriter writer;
  for (const PackageMember& m : members) {
    // After a failure the members stay: the user may try another folder.
    if (m.image && !ParamFlashWriteFile(m.file, *m.image, &why)) return false;
    // The file is read back after it is written, so the package carries the image's new bytes
    // rather than the old extracted ones.
    std::vector<uint8_t> bytes;
    // A member whose file is gone (an earlier save removed it) would be missing from the package.
    if (!ParamFlashReadFile(m.file, kTarMaxMemberSize, bytes, &why)) return false;
    // The member goes in under its bare file name, so any folders in its path inside the package
    // are dropped.
    if (!writer.AddMember(FileNameOf(m.name), bytes, now)) {
      why = "the member " + m.name + " cannot be put in a package";
      return false;
    }
  }
  // The package reaches path only after every member was added; a failure before this writes
  // nothing at path.
  return ParamFlashWriteFile(path, writer.Finish(), &why);
}

// The window's parameters in list order: which block holds each, and whether it is an IPv4 address.
struct TR069Row {
  // The parameter shown in this row.
  t_param param;
  // True when the parameter lives in block B's image, false for block A.
  bool blockB;
  // True when the row is built with the IPv4 address format.
  bool ip;
};
// The order of the rows is the order in which InitParameters creates the parameters, which is the
// window's list order.
const TR069Row kRows[] = {
    {url, false, false},
    {username, false, false},
    {password, false, false},
    {periodic_inform_enable, false, false},
    {periodic_inform_interval, false, false},
    {connection_request_password, false, false},
    {connection_request_username, false, false},
    {manufacturer_url, true, false},
    {manufacturer_username, true, false},
    {manufacturer_password, true, false},
    {manufacturer_periodic_inform_enable, true, false},
    {manufacturer_periodic_inform_interval, true, false},
    {manufacturer_connection_request_password, false, false},
    {manufacturer_connection_request_username, true, false},
    {enableCWMP, false, false},
    {retry_min_wait_interval, false, false},
    {manufacturer_retry_min_wait_interval, true, false},
    {manufacturer, false, false},
    {manufacturerOUI, false, false},
    {model_name, false, false},
    {description, false, false},
    {serial_number, false, false},
    {product_class, false, false},
    {provisioning_code, false, false},
    {udp_connreq_addr_notif_limit, false, false},
    {stun_enable, false, false},
    {manufacturer_stun_enable, true, false},
    {stun_server_address, false, false},
    {stun_server_port, false, false},
    {stun_username, false, false},
    {stun_password, false, false},
    {stun_max_keepalive_period, false, false},
    {stun_min_keepalive_period, false, false},
    {stun_client_send_retry_times, false, false},
    {stun_client_wait_time, false, false},
    {stun_client_recv_timeout, false, false},
    {stun_client_port, false, false},
    {parameter_key, false, false},
    {reboot_command_key, false, false},
    {download_command_key, false, false},
    {acs_contacted_state, false, false},
    {ssl_ignore_cn_verification, false, false},
    {statinfo_user_sta_hfid, false, false},
    {statinfo_user_avln_hfid, false, false},
    {statinfo_manufacturer_sta_hfid, true, false},
    {statinfo_manufacturer_avln_hfid, true, false},
    {dhcp_enable, false, false},
    {ip_interface_ip_address, false, true},
    {ip_interface_subnetmask, false, true},
    {ip_interface_gateway, false, true},
    {ntp_server_address, false, false},
    {dns1_server_address, false, true},
    {dns2_server_address, false, true},
    {ntp_client_enable, false, false},
    {manufacturer_dhcp_enable, true, false},
    {manufacturer_ip_interface_ip_address, true, true},
    {manufacturer_ip_interface_subnetmask, true, true},
    {manufacturer_ip_interface_gateway, true, true},
    {manufacturer_ntp_server_address, true, false},
    {manufacturer_dns1_server_address, true, true},
    {manufacturer_dns2_server_address, true, true},
    {manufacturer_ntp_client_enable, true, false},
    {alias_buf, false, false},
    {alias_buf2, true, false},
};
// Adding or removing a row breaks the build until this count is changed as well.
static_assert(sizeof kRows / sizeof kRows[0] == 64, "the window shows 64 parameters");

}  // namespace

// ---- one parameter

TR069CFGCustomParam::TR069CFGCustomParam(t_param param, const ParamFlash* image, IParamEngineBridge* bridge)
    : m_param(param), m_image(const_cast<ParamFlash*>(image)), m_bridge(bridge) {
  // With no image, or an empty one, the constructor returns before any descriptor lookup, so no
  // type is chosen.
  if (!m_image || !m_image->hasImage()) return;
  const t_param_channel channel = flashTypeChannel(m_image->getFlashType());
  // The descriptor depends on the image's flash channel and its SVN revision, so the same
  // parameter can be present in one image and absent from another.
  m_supported = ParamDescriptorLibGetParamAttribs(channel, param, m_image->getSvnRev(), m_descriptor);
  if (!m_supported) return;
  // A single item becomes an integer of its element size. Any size other than 1 or 2 bytes is
  // treated as 32 bits.
  if (m_descriptor.elementCount == 1) {
    m_type = m_descriptor.elementSize == PARAM_ITEM_SIZE_1   ? TYPE_U8
             : m_descriptor.elementSize == PARAM_ITEM_SIZE_2 ? TYPE_U16
                                                             : TYPE_U32;
  } else {
    // Of the list parameters, only the two alias buffers are raw bytes. Every other list is text,
    // one character per item.
    m_type = param == alias_buf || param == alias_buf2 ? TYPE_BYTES : TYPE_TEXT;
  }
}

// Only asks whether a descriptor exists; the descriptor itself is thrown away.
bool TR069CFGCustomParam::IsParameterSupported(t_param param, uint32_t svn, t_param_channel channel) {
  t_ParamDescriptorAttributes d;
  return ParamDescriptorLibGetParamAttribs(channel, param, svn, d);
}

// Empty for an unsupported parameter, so every getter below returns false for it.
std::vector<uint32_t> TR069CFGCustomParam::Items() const {
  return m_supported ? m_image->readParameterValue(m_param) : std::vector<uint32_t>();
}

// Only the first item is read, whatever the element count.
bool TR069CFGCustomParam::getU(uint32_t& value) const {
  const std::vector<uint32_t> items = Items();
  if (items.empty()) return false;
  value = items[0];
  return true;
}

// An image that returns no items gets a list of elementCount zeros, with only the first item set.
bool TR069CFGCustomParam::setU(uint32_t value) {
  if (!m_supported) return false;
  std::vector<uint32_t> items = Items();
  // The other items keep what the image holds, so writing one value leaves the rest of the list
  // unchanged.
  if (items.empty()) items.assign(m_descriptor.elementCount, 0);
  items[0] = value;
  return m_image->writeParameterValue(m_param, items);
}

// Each item gives its low byte, and the text ends at the first zero byte. For example, items
// {0x41, 0x42, 0, 0x43} give "AB".
bool TR069CFGCustomParam::getS(std::string& text) const {
  const std::vector<uint32_t> items = Items();
  if (items.empty()) return false;
  text.clear();
  for (uint32_t item : items) {
    if ((item & 0xFF) == 0) break;
    text.push_back(static_cast<char>(item & 0xFF));
  }
  return true;
}

// Longer text is cut to elementCount items and shorter text is padded with zeros. For example,
// with 4 items "ABCDEF" is stored as A, B, C, D with no zero after it.
bool TR069CFGCustomParam::setS(const std::string& text) {
  if (!m_supported) return false;
  std::vector<uint32_t> items(m_descriptor.elementCount, 0);
  for (size_t i = 0; i < items.size() && i < text.size(); ++i) items[i] = static_cast<uint8_t>(text[i]);
  return m_image->writeParameterValue(m_param, items);
}

// Appends the low byte of every item to bytes, zeros included.
bool TR069CFGCustomParam::getB(std::vector<uint8_t>& bytes) const {
  const std::vector<uint32_t> items = Items();
  if (items.empty()) return false;
  for (uint32_t item : items) bytes.push_back(static_cast<uint8_t>(item));
  return true;
}

// Only a list of exactly elementCount bytes is accepted; any other length leaves the image
// unchanged.
bool TR069CFGCustomParam::setB(const std::vector<uint8_t>& bytes) {
  if (!m_supported || bytes.size() != m_descriptor.elementCount) return false;
  return m_image->writeParameterValue(m_param, std::vector<uint32_t>(bytes.begin(), bytes.end()));
}

// Sends the value held in the image to the bridge in the form that m_type selects.
bool TR069CFGCustomParam::SaveL2Param() {
  if (!m_supported || !m_bridge) return false;
  switch (m_type) {
    // An IPv4 address goes out like a 32-bit number, as the whole first item.
    case TYPE_IPV4:
    case TYPE_U32: {
      uint32_t v = 0;
      return getU(v) && m_bridge->SetParam(m_param, v);
    }
    case TYPE_U8: {
      uint32_t v = 0;
      if (!getU(v)) return false;
      // The first item is cut to 8 bits. For example, 0x1234 is sent as 0x34.
      const uint8_t item = static_cast<uint8_t>(v);
      return m_bridge->SetParam(m_param, item);
    }
    case TYPE_U16: {
      uint32_t v = 0;
      if (!getU(v)) return false;
      // The first item is cut to 16 bits.
      const uint16_t item = static_cast<uint16_t>(v);
      return m_bridge->SetParam(m_param, item);
    }
    case TYPE_TEXT: {
      std::string text;
      if (!getS(text)) return false;
      std::vector<uint8_t> bytes(text.begin(), text.end());
      // getS stops at the first zero byte, so the text is padded back to the parameter's full
      // length with zeros.
      bytes.resize(m_descriptor.elementCount, 0);  // exactly the parameter's length
      return m_bridge->SetParam(m_param, bytes);
    }
    case TYPE_BYTES: {
      std::vector<uint8_t> bytes;
      return getB(bytes) && m_bridge->SetParam(m_param, bytes);
    }
  }
  // Reached only when m_type holds none of the cases above.
  return false;
}

// ---- the helper

TR069CFGHelper::TR069CFGHelper(ITR069CFGWnd* window, IParamEngineBridge* bridge) : m_window(window), m_bridge(bridge) {}

// The order matters: parameters point into the images, so they go first, and the extracted files
// are removed last.
TR069CFGHelper::~TR069CFGHelper() {
  DestroyParametersCollection();
  DestroyFlashDescriptor();
  RemoveExtractedFiles();
}

// Called at the start of every load. It drops the old images and parameters, then picks either the
// full-image kinds or the parameter-config kinds for both blocks.
void TR069CFGHelper::InitFlashDescriptor(bool fullImage) {
  DestroyFlashDescriptor();
  m_kindA = fullImage ? FLASH_TYPE_K4_FULL_A : FLASH_TYPE_K4_PARAMCONFIG_A;
  m_kindB = fullImage ? FLASH_TYPE_K4_FULL_B : FLASH_TYPE_K4_PARAMCONFIG_B;
}

void TR069CFGHelper::DestroyFlashDescriptor() {
  // The parameters point into the images: they go first.
  DestroyParametersCollection();
  // The images can be released safely here because the parameters pointing into them were
  // destroyed just above.
  m_imageA.reset();
  m_imageB.reset();
}

void TR069CFGHelper::DestroyParametersCollection() { m_params.clear(); }

// The parameter keeps a pointer to its block's image. That pointer is null when the block is not
// loaded, and the parameter then stays unsupported.
void TR069CFGHelper::AddCustomParameter(t_param param, bool blockB) {
  m_params.push_back(std::make_unique<TR069CFGCustomParam>(param, blockB ? m_imageB.get() : m_imageA.get(), m_bridge));
}

void TR069CFGHelper::AddCustomIPParameter(t_param param, bool blockB) {
  AddCustomParameter(param, blockB);
  // back() is the parameter that AddCustomParameter just appended.
  m_params.back()->setIPAddrFormat();
}

// Builds one parameter per row of kRows, 64 in all, for whichever images are loaded now.
void TR069CFGHelper::InitParameters() {
  DestroyParametersCollection();
  for (const TR069Row& row : kRows) {
    if (row.ip)
      AddCustomIPParameter(row.param, row.blockB);
    else
      AddCustomParameter(row.param, row.blockB);
  }
}

// The parameters are rebuilt before the window is refreshed, so that the window reads the new
// images.
void TR069CFGHelper::Loaded() {
  InitParameters();
  if (m_window) m_window->UpdateUI();
}

// A null buffer leaves that block without an image. The load still goes ahead, but it returns true
// only when both buffers were given.
bool TR069CFGHelper::LoadFromL2(const uint8_t* bufferA, const uint8_t* bufferB) {
  InitFlashDescriptor(false);
  RemoveExtractedFiles();
  if (bufferA) m_imageA = std::make_unique<ParamFlash>(m_kindA, bufferA, kBlockSize);
  if (bufferB) m_imageB = std::make_unique<ParamFlash>(m_kindB, bufferB, kBlockSize);
  Loaded();
  return bufferA && bufferB;
}

// Unpacks the package into a private temporary folder and builds block A and block B from the
// members whose names match. The other members stay on disk for SaveToTVK.
bool TR069CFGHelper::LoadFromTVK(const std::string& path, std::string* why) {
  InitFlashDescriptor(false);
  RemoveExtractedFiles();
  std::string reason;
  auto folder = std::make_unique<TPrivateTempDir>();
  bool unpacked = false;
  if (!folder->Create()) {
    reason = "no temporary folder could be made to unpack it";
  } else if (FILE* archive = std::fopen(path.c_str(), "rb")) {
    std::vector<tS_UntarMember> members;
    // Any count above zero counts as unpacked, even when neither block member is among the files.
    unpacked = untar(archive, path.c_str(), folder->path(), &members) > 0;
    std::fclose(archive);
    if (unpacked) {
      for (const tS_UntarMember& m : members) {
        // Only regular files with a path on disk are kept. Their paths and their names inside the
        // package are stored at the same index.
        if (m.kind != tE_TarMemberKind::File || m.path.empty()) continue;
        m_extracted.push_back(m.path);
        m_extractedNames.push_back(m.name);
      }
    } else {
      reason = FileNameOf(path) + " is no TVK package, or a damaged one: it cannot be unpacked";
    }
  } else {
    const int error = errno;
    reason = "cannot open " + path + ": " + std::strerror(error);
  }
  // The folder is stored before the cleanup below, so a failed unpack removes the folder together
  // with whatever it holds.
  m_folder = std::move(folder);
  if (!unpacked) RemoveExtractedFiles();
  // These reasons are used when no member matches. A matching member replaces its reason with its
  // read error, which is used only if that image is still empty.
  std::string missingA = "the package holds no tr069cfg member", missingB = "the package holds no tr069bcfg member";
  for (size_t i = 0; i < m_extracted.size(); ++i) {
    // Typed by the member's path inside the package, never by the temporary folder's.
    const std::string& name = m_extractedNames[i];
    if (Contains(name, "tr069cfg")) {
      m_imageA = std::make_unique<ParamFlash>(m_kindA, m_extracted[i]);
      // If several members match, the image from the later one replaces the earlier one.
      missingA = "its member " + name + " cannot be read: " + m_imageA->lastError();
      ::unlink(m_extracted[i].c_str());
    } else if (Contains(name, "tr069bcfg")) {
      m_imageB = std::make_unique<ParamFlash>(m_kindB, m_extracted[i]);
      missingB = "its member " + name + " cannot be read: " + m_imageB->lastError();
      ::unlink(m_extracted[i].c_str());
    }
  }
  // The first reason wins: an unpack failure comes first, then a missing block A, then a missing
  // block B.
  if (reason.empty() && (!m_imageA || !m_imageA->hasImage())) reason = missingA;
  if (reason.empty() && (!m_imageB || !m_imageB->hasImage())) reason = missingB;
  // An empty reason is written on full success, so the caller's text is cleared.
  if (why) *why = reason;
  // The window is refreshed even after a failure, showing whatever was loaded.
  Loaded();
  // True whenever the package unpacked, even when a block is missing; why then names the missing
  // block.
  return unpacked;
}

// Both blocks are read from the same full image file. The kinds set by InitFlashDescriptor(true)
// tell ParamFlash which block to take.
bool TR069CFGHelper::LoadFromCastelor(const std::string& path, std::string* why) {
  InitFlashDescriptor(true);
  RemoveExtractedFiles();
  m_imageA = std::make_unique<ParamFlash>(m_kindA, path);
  m_imageB = std::make_unique<ParamFlash>(m_kindB, path);
  Loaded();
  const bool loaded = m_imageA->hasImage() && m_imageB->hasImage();
  // When loading fails, the error comes from block A if A has no image, otherwise from block B.
  if (why) *why = loaded ? std::string() : (m_imageA->hasImage() ? m_imageB : m_imageA)->lastError();
  return loaded;
}

// Both blocks must hold an image before the window is asked to copy its control values.
bool TR069CFGHelper::GetUIValues() {
  if (!m_imageA || !m_imageB || !m_imageA->hasImage() || !m_imageB->hasImage()) return false;
  if (m_window) m_window->GetUIControlValues();
  return true;
}

bool TR069CFGHelper::SaveToL2(bool /*flag*/, std::vector<t_param>& params) {
  if (!GetUIValues()) return false;
  // Each parameter leaves the front of the list once it is handled. After a failure, the list
  // holds the failed parameter and every one after it.
  while (!params.empty()) {
    TR069CFGCustomParam* param = GetCustomParam(params.front());
    // A parameter the images do not hold can never be written: it leaves the list like a written one.
    if (param && param->isSupported() && !param->SaveL2Param()) return false;
    params.erase(params.begin());
  }
  return true;
}

// Works on a copy, so the caller's list stays whole whatever happens.
bool TR069CFGHelper::SaveToL2(bool flag, const std::vector<t_param>& params) {
  std::vector<t_param> left = params;
  return SaveToL2(flag, left);
}

bool TR069CFGHelper::SaveToTVK(const std::string& path, std::string* why, ParamFlashWaitRunner run) {
  auto refuse = [why](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  // After a save removed the members, another would write a package without them.
  if (m_membersRemoved) return refuse("the package loaded was saved once already: load it again to save it anew");
  // m_extracted is filled only by a successful LoadFromTVK.
  if (m_extracted.empty()) return refuse("no package is loaded");
  if (!GetUIValues()) return refuse("no data is loaded");
  // The window's values are in the images now: the files are written from copies of them.
  const std::vector<uint8_t> bytesA = m_imageA->getParamConfigBinary().data,
                             bytesB = m_imageB->getParamConfigBinary().data;
  std::vector<PackageMember> members;
  for (size_t i = 0; i < m_extracted.size(); ++i) {
    const std::string& name = m_extractedNames[i];
    // "tr069cfg" is tested first. It is not a substring of "tr069bcfg", so a member matches at
    // most one block.
    const std::vector<uint8_t>* image = Contains(name, "tr069cfg")    ? &bytesA
                                        : Contains(name, "tr069bcfg") ? &bytesB
                                                                      : nullptr;
    members.push_back({m_extracted[i], name, image});
  }
  // One time stamp is used for every member of the package.
  const std::time_t now = std::time(nullptr);
  bool written = false;
  std::string reason;
  const auto work = [&] { written = WritePackage(path, members, now, reason); };
  // Given a runner, the work goes through it; otherwise it runs here. The members and the image
  // copies live until the call returns.
  run ? run(work) : work();
  if (!written) return refuse(reason);
  // The members are removed only after the package was written. A failed save keeps them, so
  // another path can be tried.
  for (const std::string& file : m_extracted) ::unlink(file.c_str());
  m_membersRemoved = true;
  return true;
}

bool TR069CFGHelper::SaveToCastelor(const std::string& path, std::string* why, ParamFlashWaitRunner run) {
  // Only a load from a full image sets these kinds. GetUIValues is not called at all when the
  // kinds do not match.
  if (m_kindA != FLASH_TYPE_K4_FULL_A || m_kindB != FLASH_TYPE_K4_FULL_B || !GetUIValues()) {
    if (why) *why = "no full flash image is loaded";
    return false;
  }
  // The merge reads the images alone, which stay as they are while the caller waits.
  const ParamFlash& a = *m_imageA;
  const ParamFlash* b = m_imageB.get();
  bool saved = false;
  std::string reason;
  // Block B is passed with kFullImageBlockB and kBlockSize so that the merge can place it in the
  // file written from image A.
  const auto work = [&] { saved = a.mergeAndSave(path, b, kFullImageBlockB, kBlockSize, &reason); };
  run ? run(work) : work();
  // why is left unchanged when the save succeeds.
  if (!saved && why) *why = reason;
  return saved;
}

// A linear search that returns the first parameter with that id, or null when there is none.
TR069CFGCustomParam* TR069CFGHelper::GetCustomParam(t_param param) const {
  for (const auto& p : m_params)
    if (p->getParamId() == param) return p.get();
  return nullptr;
}

// Called before every load, so a new package starts with no files, names or saved flag from the
// previous one.
void TR069CFGHelper::RemoveExtractedFiles() {
  m_folder.reset();  // removes the folder with whatever is left in it
  m_extracted.clear();
  m_extractedNames.clear();
  // Clearing the flag lets the next loaded package be saved again.
  m_membersRemoved = false;
}
