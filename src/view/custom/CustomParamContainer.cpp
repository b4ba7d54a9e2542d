// The parameter container: loads, the parameter list, typed getters and setters, saves.
#include "CustomParamContainer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <utility>

#include "IParamEngineBridge.h"
#include "ParamDescriptorLib.h"
#include "ParamModelErrors.h"
#include "TvkPackageWriter.h"
#include "untar.h"

namespace {

// The marker of the parameter image among a package's members.
const char kParamConfigMarker[] = "paramconfig";

// The width mask of a descriptor's items.
uint32_t WidthMask(t_param_itemSize size) {
  // Any size other than 1 or 2 bytes, unknown ones included, keeps all 32 bits.
  switch (size) {
    case PARAM_ITEM_SIZE_1:
      return 0xFFu;
    case PARAM_ITEM_SIZE_2:
      return 0xFFFFu;
    default:
      return 0xFFFFFFFFu;
  }
}

// True only when the image's family is a registry channel and the library lists the image's
// revision for that family.
bool RevisionSupported(const ParamFlash& image) {
  const t_param_channel channel = flashTypeChannel(image.getFlashType());
  if (!isRegistryChannel(channel)) return false;
  const std::vector<unsigned> revisions = ParamDescriptorLibGetSupportedSVNRevisions(channel);
  return std::find(revisions.begin(), revisions.end(), image.getSvnRev()) != revisions.end();
}

// Every load of an image, in any container, gets a number of its own: a snapshot names the image it
// was taken of, also after images were swapped between containers.
std::atomic<uint64_t> g_lastLoadId{0};

// Only '/' separates, e.g. "a/b/c.bin" gives "c.bin"; a name without one comes back whole.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CustomParamContainer::CustomParamContainer(IParamEngineBridge* bridge) : m_bridge(bridge) {}

CustomParamContainer::~CustomParamContainer() { Unload(); }

// Resets load state but not the parameters or image, which Unload releases first; load number 0
// matches no snapshot, since every load gets at least 1.
void CustomParamContainer::Clear() {
  m_source = DATA_SOURCE_NONE;
  m_imageMember = 0;
  m_revisionSupported = false;
  m_modifiedCount = 0;
  m_hasChipInfo = false;
  m_chipInfo = engine_app::tS_ChipInfo();
  m_loadId = 0;
}

// The parameters hold raw pointers into the image and are released before it; the extracted paths
// are dropped before the folder that holds those files.
bool CustomParamContainer::Unload() {
  m_params.clear();
  m_hardwareCode.reset();
  m_image.reset();
  m_extracted.clear();
  m_packageFolder.reset();  // removes the extracted files with their folder
  Clear();
  return true;
}

// Runs only once an image is in place; the hardware-code parameter is bound to it but kept outside
// the list, so list-wide saves and counts skip it unless it is also added.
void CustomParamContainer::Loaded(const tE_dataSource& source) {
  m_source = source;
  m_loadId = ++g_lastLoadId;
  m_hardwareCode = std::make_unique<CustomParam>(hardware_code, m_image.get(), m_bridge);
}

// On any failure the image already held is kept and false returned; the revision flag changes only
// for an accepted image.
bool CustomParamContainer::CreateImage(const std::string& path, const t_bin_img_file_type& fileKind) {
  t_flash_type kind = FLASH_TYPE_NONE;
  if (!ParamFlashGetFlashType(path, fileKind, kind)) return false;
  auto image = std::make_unique<ParamFlash>(kind, path);
  if (image->getFlashType() == FLASH_TYPE_NONE) return false;
  // A damaged image is never kept: its values would be edited and saved as if they were sound.
  if (!image->integrityCheck()) return false;
  m_revisionSupported = RevisionSupported(*image);
  m_image = std::move(image);
  return true;
}

// Extracts into a fresh temporary folder and records every regular file member; the image is the
// member whose name contains the marker.
bool CustomParamContainer::LoadPackage(const std::string& path) {
  auto folder = std::make_unique<TPrivateTempDir>();
  if (!folder->Create()) return false;
  FILE* archive = std::fopen(path.c_str(), "rb");
  if (!archive) return false;
  std::vector<tS_UntarMember> members;
  const int count = untar(archive, path.c_str(), folder->path(), &members);
  std::fclose(archive);
  m_packageFolder = std::move(folder);  // whatever was written goes with Unload
  if (count <= 0) return false;
  for (const tS_UntarMember& m : members)
    if (m.kind == tE_TarMemberKind::File && !m.path.empty()) m_extracted.push_back({m.name, m.path});
  bool found = false;
  for (size_t i = 0; i < m_extracted.size(); ++i) {
    // Looked for in the member's own path, never in the temporary folder's.
    if (m_extracted[i].name.find(kParamConfigMarker) == std::string::npos) continue;
    // A marked member that fails to load fails the whole load, even after an earlier one
    // succeeded.
    if (!CreateImage(m_extracted[i].path, BIN_IMG_FILE_PARAMCONFIG)) return false;
    m_imageMember = i;  // of several, the last one is the image
    found = true;
  }
  // A package without a marked member fails, and Load then unloads everything.
  return found;
}

// A loaded container does not reload: it reports success only for the same source, and the path is
// ignored.
bool CustomParamContainer::Load(const tE_dataSource& source, const std::string& path) {
  if (m_image) return source == m_source;
  bool ok = false;
  switch (source) {
    case DATA_SOURCE_TVK:
      ok = LoadPackage(path);
      break;
    case DATA_SOURCE_PARAMCONFIG:
      ok = CreateImage(path, BIN_IMG_FILE_PARAMCONFIG);
      break;
    case DATA_SOURCE_FULL_FLASH:
      ok = CreateImage(path, BIN_IMG_FILE_FULL_FLASH);
      break;
    default:
      // Any other source is reported through the fatal-error handler, and ok stays false.
      ParamModelFatalError(__FILE__, __LINE__, "Cannot create CustomParamContainer");
  }
  // Unloading here also removes whatever a package load extracted.
  if (!ok) {
    Unload();
    return false;
  }
  Loaded(source);
  return true;
}

// On a container already loaded from the adapter only the chip info is refreshed and the buffer is
// ignored; any other loaded source refuses.
bool CustomParamContainer::Load(const tE_dataSource& source, const uint8_t* buffer, uint32_t size,
                                const engine_app::tS_ChipInfo& chip) {
  if (m_image) {
    if (m_source != DATA_SOURCE_ADAPTER) return false;
  } else {
    if (source != DATA_SOURCE_ADAPTER) ParamModelFatalError(__FILE__, __LINE__, "Cannot create CustomParamContainer");
    engine_app::tE_ChipLine line = engine_app::CHIP_LINE_UNKNOWN;
    if (!m_bridge || !m_bridge->GetChipLine(line)) return false;
    // Both K7 chip lines use the K7 layout; every other line, unknown included, is read as K3.
    const bool k7 = line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216;
    auto image = std::make_unique<ParamFlash>(k7 ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG, buffer, size);
    // Only a type of NONE rejects the buffer; no integrity check is made on this path.
    if (image->getFlashType() == FLASH_TYPE_NONE) return false;
    m_revisionSupported = RevisionSupported(*image);
    m_image = std::move(image);
    Loaded(DATA_SOURCE_ADAPTER);
  }
  m_chipInfo = chip;
  m_hasChipInfo = true;
  return true;
}

// Raw bytes are taken as a parameter-config image with the same type and integrity checks as a
// file; refused while an image is held.
bool CustomParamContainer::LoadImageForTesting(const t_flash_type& kind, const std::vector<uint8_t>& bytes) {
  if (m_image) return false;
  auto image = std::make_unique<ParamFlash>(kind, bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (image->getFlashType() == FLASH_TYPE_NONE || !image->integrityCheck()) return false;
  m_revisionSupported = RevisionSupported(*image);
  m_image = std::move(image);
  Loaded(DATA_SOURCE_PARAMCONFIG);
  return true;
}

uint32_t CustomParamContainer::GetFlashSVNRev() const { return m_image ? m_image->getSvnRev() : 0xFFFFFFFFu; }

// A loaded image outside the registry's channels reports K3; only having no image gives NONE.
t_param_channel CustomParamContainer::GetFlashChannel() const {
  if (!m_image) return PARAM_CHANNEL_NONE;
  const t_param_channel channel = flashTypeChannel(m_image->getFlashType());
  return isRegistryChannel(channel) ? channel : PARAM_CHANNEL_K3;
}

t_flash_type CustomParamContainer::GetFlashType() const { return m_image ? m_image->getFlashType() : FLASH_TYPE_NONE; }

bool CustomParamContainer::GetChipInfo(engine_app::tS_ChipInfo& chip) const {
  if (!m_hasChipInfo) return false;
  chip = m_chipInfo;
  return true;
}

// A parameter already present is not added twice and still gives true.
bool CustomParamContainer::AddParam(const t_param& param) {
  if (!m_image) return false;
  if (IsParamInTheContainer(param)) return true;
  m_params.push_back(std::make_unique<CustomParam>(param, m_image.get(), m_bridge));
  return true;
}

bool CustomParamContainer::IsParamInTheContainer(const t_param& param) const { return GetCustomParam(param) != nullptr; }

// Linear search by parameter; null without an image, whatever the list holds.
CustomParam* CustomParamContainer::GetCustomParam(const t_param& param) const {
  if (!m_image) return nullptr;
  for (const auto& p : m_params)
    if (p->GetParameter() == param) return p.get();
  return nullptr;
}

// Null when the parameter is not in the list or has no descriptor for the image's family and
// revision.
CustomParam* CustomParamContainer::SupportedParam(const t_param& param) const {
  CustomParam* p = GetCustomParam(param);
  return p && p->IsSupported() ? p : nullptr;
}

bool CustomParamContainer::IsParamSupportedInTheFlash(const t_param& param) const { return SupportedParam(param) != nullptr; }

void CustomParamContainer::GetParamNames(std::vector<t_param>& params) const {
  params.clear();
  if (!m_image) return;
  for (const auto& p : m_params) params.push_back(p->GetParameter());
}

// 0 both for a stored code of 0 and for a failed read, so the two cannot be told apart.
uint16_t CustomParamContainer::GetHardwareCode() const {
  uint16_t code = 0;
  if (!m_image || !m_hardwareCode || !m_hardwareCode->GetValue(code)) return 0;
  return code;
}

// For the adapter this counts parameters still flagged; otherwise it is the running count of
// writes since the last save, where each write to the same parameter counts again.
int CustomParamContainer::GetNumParamsModified() const {
  if (m_source != DATA_SOURCE_ADAPTER) return m_modifiedCount;
  return static_cast<int>(std::count_if(m_params.begin(), m_params.end(),
                                        [](const std::unique_ptr<CustomParam>& p) { return p->IsAdaptorModified(); }));
}

// Each item becomes one character, embedded zeros kept, e.g. items 0x41,0x42,0 give "AB\0"; a
// parameter without items gives empty text and true.
bool CustomParamContainer::GetParamValue(const t_param& param, std::string& text) const {
  const CustomParam* p = GetCustomParam(param);
  if (!p) return false;
  text.clear();
  std::vector<uint8_t> items;
  p->GetValue(items);
  text.assign(items.begin(), items.end());
  return true;
}

// False both when the stored value already matches at the width and when the write fails; only a
// real write counts and reaches the observer.
bool CustomParamContainer::WriteIfChanged(CustomParam& param, uint32_t value, uint32_t widthMask) {
  uint32_t current = 0;
  if (param.GetValue(current) && (current & widthMask) == (value & widthMask)) return false;
  if (!param.SetValue({value})) return false;
  ++m_modifiedCount;
  if (m_writeObserver) m_writeObserver(param.GetParameter());
  return true;
}

// An equal value returns true without writing, e.g. a one-byte item holding 0x12 set to 0x112
// compares 0x12 with 0x12; otherwise WriteIfChanged's result is returned.
bool CustomParamContainer::SetScalar(const t_param& param, uint32_t value) {
  CustomParam* p = SupportedParam(param);
  t_ParamDescriptorAttributes d;
  if (!p || !p->GetParamInfo(d)) return false;
  // Compared at the item's width, since only that much is stored.
  const uint32_t mask = WidthMask(d.elementSize);
  uint32_t current = 0;
  if (p->GetValue(current) && (current & mask) == (value & mask)) return true;
  return WriteIfChanged(*p, value, mask);
}

// The list is cut to the element count and each item masked to the width before comparing; unlike
// SetScalar, an equal list returns false.
bool CustomParamContainer::SetList(const t_param& param, std::vector<uint32_t> items) {
  CustomParam* p = SupportedParam(param);
  t_ParamDescriptorAttributes d;
  if (!p || !p->GetParamInfo(d)) return false;
  if (items.size() > d.elementCount) items.resize(d.elementCount);
  const uint32_t mask = WidthMask(d.elementSize);
  for (uint32_t& v : items) v &= mask;
  std::vector<uint32_t> current;
  p->GetValue(current);
  if (current == items) return false;
  if (!p->SetValue(items)) return false;  // a list shorter than the element count is refused here
  ++m_modifiedCount;
  if (m_writeObserver) m_writeObserver(param);
  return true;
}

bool CustomParamContainer::SetParamValue(const t_param& param, const std::vector<uint8_t>& values) {
  return SetList(param, std::vector<uint32_t>(values.begin(), values.end()));
}

bool CustomParamContainer::SetParamValue(const t_param& param, const std::vector<uint32_t>& values) {
  return SetList(param, values);
}

// Text shorter than 64 characters is padded with zero bytes, e.g. "ab" gives 'a','b' and 62 zeros;
// longer text stays whole and SetList cuts it to the element count.
bool CustomParamContainer::SetParamValue(const t_param& param, const std::string& text) {
  if (!IsParamInTheContainer(param)) return false;
  std::string padded(64, '\0');
  if (text.size() >= padded.size())
    padded = text;
  else
    padded.replace(0, text.size(), text);
  std::vector<uint32_t> items;
  items.reserve(padded.size());
  for (char c : padded) items.push_back(static_cast<uint8_t>(c));  // one byte per item
  return SetList(param, std::move(items));
}

// The modified count is reset only on success; an unknown source fails.
bool CustomParamContainer::SaveContent(const tE_dataSource& source, const std::string& path, std::string* why) {
  bool ok = false;
  switch (source) {
    case DATA_SOURCE_TVK:
      ok = SaveToTVK(path, why);
      break;
    case DATA_SOURCE_PARAMCONFIG:
    case DATA_SOURCE_FULL_FLASH:
      if (m_image)
        ok = m_image->save(path, why);
      else if (why)
        *why = "no data is loaded";
      break;
    case DATA_SOURCE_ADAPTER:
      ok = SaveToAdaptor();
      break;
    default:
      ok = false;
  }
  if (ok) m_modifiedCount = 0;
  return ok;
}

// Each extracted member is read back from disk and repacked under its file name, the image member
// first rewritten from the edited image; any failure stops before the target is written.
bool CustomParamContainer::SaveToTVK(const std::string& path, std::string* why) {
  auto refuse = [why](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  if (!m_image) return refuse("no data is loaded");
  if (m_source != DATA_SOURCE_TVK) return refuse("the data was not loaded from a TVK package");
  TvkPackageWriter writer;
  const std::time_t now = std::time(nullptr);
  for (size_t i = 0; i < m_extracted.size(); ++i) {
    const ExtractedMember& m = m_extracted[i];
    if (i == m_imageMember && !m_image->save(m.path, why)) return false;
    std::vector<uint8_t> bytes;
    if (!ParamFlashReadFile(m.path, kTarMaxMemberSize, bytes, why)) return false;
    if (!writer.AddMember(FileNameOf(m.name), bytes, now))
      return refuse("the member " + m.name + " cannot be put in a package");
  }
  // Written beside the target and renamed over it: a failed save leaves the user's file as it was.
  return ParamFlashWriteFile(path, writer.Finish(), why);
}

// Writes every listed parameter, modified or not, and stops at the first failure; those already
// written keep their cleared flags.
bool CustomParamContainer::SaveToAdaptor() {
  if (!m_image) return false;
  for (const auto& p : m_params)
    if (!p->SaveToAdaptor()) return false;
  return true;
}

bool CustomParamContainer::SaveContentToAdaptor(int& count) { return SaveContentToAdaptor(count, nullptr); }

// Only flagged parameters are written, in list order; both counts change after each success, so a
// failure leaves them showing the partial progress.
bool CustomParamContainer::SaveContentToAdaptor(int& count, const std::function<void(int done, int total)>& progress) {
  count = 0;
  if (!m_image) return false;
  int total = 0;
  if (progress) {
    for (const auto& p : m_params) total += p->IsAdaptorModified() ? 1 : 0;
    progress(0, total);
  }
  for (const auto& p : m_params) {
    if (!p->IsAdaptorModified()) continue;
    if (!p->SaveToAdaptor()) return false;
    ++count;
    --m_modifiedCount;
    if (progress) progress(count, total);
  }
  return true;
}

std::vector<std::string> CustomParamContainer::GetExtractedFiles() const {
  std::vector<std::string> files;
  for (const ExtractedMember& m : m_extracted) files.push_back(m.path);
  return files;
}

// Without an image the snapshot keeps load number 0, which RestoreSnapshot always refuses.
CustomParamContainer::tS_Snapshot CustomParamContainer::TakeSnapshot() const {
  tS_Snapshot snapshot;
  if (!m_image) return snapshot;
  snapshot.load = m_loadId;
  snapshot.modifiedCount = m_modifiedCount;
  snapshot.params.reserve(m_params.size());
  for (const auto& p : m_params)
    snapshot.params.push_back({p->GetParameter(), m_image->readParameterValue(p->GetParameter()), p->IsAdaptorModified()});
  return snapshot;
}

// Only for the same load; parameters no longer listed are skipped, ones added since keep their
// values, each is attempted after a failure, and the count is always restored.
bool CustomParamContainer::RestoreSnapshot(const tS_Snapshot& snapshot) {
  if (!m_image || snapshot.load == 0 || snapshot.load != m_loadId) return false;
  bool all = true;
  for (const tS_Snapshot::Param& p : snapshot.params)
    if (CustomParam* param = GetCustomParam(p.param)) all = param->Restore(p.items, p.modified) && all;
  m_modifiedCount = snapshot.modifiedCount;
  return all;
}

void CustomParamContainer::Swap(CustomParamContainer& other) {
  // Every member but the bridge and the observer. The parameters point to their image, which moves
  // with them: both live on the heap and only the owning pointers change hands.
  using std::swap;
  swap(m_image, other.m_image);
  swap(m_source, other.m_source);
  swap(m_params, other.m_params);
  swap(m_packageFolder, other.m_packageFolder);
  swap(m_extracted, other.m_extracted);
  swap(m_imageMember, other.m_imageMember);
  swap(m_revisionSupported, other.m_revisionSupported);
  swap(m_hardwareCode, other.m_hardwareCode);
  swap(m_modifiedCount, other.m_modifiedCount);
  swap(m_hasChipInfo, other.m_hasChipInfo);
  swap(m_chipInfo, other.m_chipInfo);
  swap(m_loadId, other.m_loadId);
}

// Order does not matter: with equal sizes, each parameter here must equal some parameter of the
// other, by parameter and items.
bool CustomParamContainer::operator==(const CustomParamContainer& other) const {
  if (IsInit() != other.IsInit()) return false;
  if (m_params.size() != other.m_params.size()) return false;
  for (const auto& mine : m_params) {
    const bool matched = std::any_of(other.m_params.begin(), other.m_params.end(),
                                     [&](const std::unique_ptr<CustomParam>& theirs) { return *mine == *theirs; });
    if (!matched) return false;
  }
  return true;
}
