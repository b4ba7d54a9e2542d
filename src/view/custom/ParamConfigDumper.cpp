// Rebuilding parameter images from an adapter's values, parameter by parameter.
#include "ParamConfigDumper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ParamDescriptorLib.h"
#include "crc_utils.h"
#include "t_param.h"

namespace {

// Size of the K3-layout header; the data CRC covers bytes from here on.
constexpr uint32_t kK3HeaderSize = 16;

// Most significant byte first: 0x01020304 is written as 01 02 03 04, and PutLE32 below writes it
// as 04 03 02 01.
void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Writes the items of a raw read at `at` of a kImageSize-byte image. The caller has checked the item
// size and count against the descriptor; this checks the span against the image, so a descriptor or
// answer can never make it write past the image.
bool PutItems(uint8_t* image, uint32_t at, const tS_ParamRawRead& result,
              const t_param& param, bool bigEndian) {
  const uint32_t size = result.element_size;
  // Rejects any other width, so the per-item byte loop below runs 1, 2 or 4 times.
  if (size != 1 && size != 2 && size != 4) return false;
  // Computed in 64 bits so size times count cannot wrap before the bound check.
  const uint64_t span = uint64_t{size} * result.element_count;
  if (result.values.size() != result.element_count) return false;
  // Written as a subtraction after `at` is checked, so neither side overflows: at 4090 with two
  // 4-byte items the span of 8 exceeds the 6 bytes left and nothing is written.
  if (at > dumper_utils::kImageSize || span > dumper_utils::kImageSize - at) return false;
  const bool prevState = dumper_utils::IsPrevStateParam(param);
  uint8_t* p = image + at;
  for (uint32_t value : result.values) {
    // Prev-state values are zeroed, yet they still fill their place and count toward the data
    // length.
    if (prevState) value = 0;
    for (uint32_t b = 0; b < size; ++b) {
      // Big-endian takes the top byte first: a 2-byte 0x1234 goes out as 12 34, little-endian as
      // 34 12.
      const uint32_t shift = bigEndian ? 8 * (size - 1 - b) : 8 * b;
      *p++ = static_cast<uint8_t>(value >> shift);
    }
  }
  return true;
}

// The item size and count of a raw read must be exactly the descriptor's.
bool MatchesDescriptor(const t_ParamDescriptorAttributes& d, const tS_ParamRawRead& r) {
  return r.element_size == static_cast<uint16_t>(d.elementSize) && r.element_count == d.elementCount;
}

bool Listed(const std::vector<t_param>* only, t_param p) {
  return !only || std::find(only->begin(), only->end(), p) != only->end();
}

}  // namespace

namespace dumper_utils {

void buildImgDataHeader(uint8_t* image, uint32_t dataLength, uint32_t svnRevision) {
  if (!image) return;
  PutBE32(image, svnRevision);
  PutBE32(image + 4, dataLength);
  // Caps the data CRC at the 4,080 bytes after the header: a data length of 5,000 covers only
  // bytes 16 to 4095.
  const uint32_t covered = std::min(dataLength, kImageSize - kK3HeaderSize);
  PutBE32(image + 8, crc_utils::CRC32(image + kK3HeaderSize, covered));
  // Written last because its 12 bytes include the revision, the length and the data CRC just
  // stored.
  PutBE32(image + 12, crc_utils::CRC32(image, 12));
}

bool IsPrevStateParam(const t_param& param) { return param == plconfig_prev_state; }

}  // namespace dumper_utils

IParamConfigDumper::IParamConfigDumper(IParamDumpBridge* bridge, t_param_channel channel)
    : m_bridge(bridge), m_channel(channel) {}

// Frees the image of the last Exec; the pointer Exec handed out dies with the dumper.
IParamConfigDumper::~IParamConfigDumper() { std::free(m_image); }

bool IParamConfigDumper::SaveParamValue(const tS_ParamRawRead& result,
                                        const t_param_channel& channel, const t_param& param) {
  if (!m_image) return false;
  t_ParamDescriptorAttributes d;
  // The descriptor is looked up with the revision ReadAll stored.
  if (!ParamDescriptorLibGetParamAttribs(channel, param, m_svnRevision, d)) return false;
  if (!MatchesDescriptor(d, result)) return false;
  if (!PutItems(m_image, d.offset, result, param, channel == PARAM_CHANNEL_K3)) return false;
  // The length grows by each parameter's own bytes, not by its offset, so gaps between offsets are
  // not counted.
  m_dataLength += static_cast<uint32_t>(result.element_count) * result.element_size;
  return true;
}

bool IParamConfigDumper::ReadAll(const std::vector<t_param>* only) {
  // Drops any image of an earlier run so each Exec starts from fresh fill.
  std::free(m_image);
  m_image = nullptr;
  m_dataLength = 0;
  if (!m_bridge || !m_bridge->GetParamConfigSVNver(m_svnRevision)) return false;
  const std::vector<t_param> order = ParamDescriptorLibGetParamOrderedByFlashIndex(m_channel, m_svnRevision);
  if (order.empty()) return false;  // the registry does not know the revision for this family
  m_image = static_cast<uint8_t*>(std::malloc(dumper_utils::kImageSize));
  if (!m_image) return false;
  // Bytes that no parameter covers keep 0xFF, including those of parameters left out of `only`.
  std::memset(m_image, 0xFF, dumper_utils::kImageSize);
  // Set before the parameters go in, so a parameter whose span reaches the last four bytes
  // overwrites the zeros.
  if (m_zeroLastWord) std::memset(m_image + dumper_utils::kImageSize - 4, 0, 4);
  for (t_param p : order) {
    if (!Listed(only, p)) continue;
    tS_ParamRawRead result;
    // A failed read and a rejected placement both abandon the whole image; no partial image is
    // returned.
    if (!m_bridge->GetParam(m_svnRevision, p, m_channel, result) || !SaveParamValue(result, m_channel, p)) {
      std::free(m_image);
      m_image = nullptr;
      return false;
    }
  }
  return true;
}

uint8_t* ParamConfigDumperK3::Finish(unsigned int& length) {
  // The K3 length is always the full 4,096 bytes, whatever the data length.
  dumper_utils::buildImgDataHeader(m_image, m_dataLength, m_svnRevision);
  length = dumper_utils::kImageSize;
  return m_image;
}

uint8_t* ParamConfigDumperK3::Exec(unsigned int& length) {
  return ReadAll(nullptr) ? Finish(length) : nullptr;
}

uint8_t* ParamConfigDumperK3::Exec(const std::vector<t_param>& params, unsigned int& length) {
  return ReadAll(&params) ? Finish(length) : nullptr;
}

void ParamConfigDumperK7::buildImgDataHeader() {
  if (!m_image) return;
  // Zeroes bytes 0 to 31, replacing the 0xFF fill under the header.
  std::memset(m_image + kHeaderOffset, 0, kDataOffset);
  m_image[kHeaderOffset] = 1;
  PutLE32(m_image + kSvnOffset, m_svnRevision);
  PutLE32(m_image + kDataLengthOffset, m_dataLength);
  const uint32_t covered = std::min(m_dataLength, dumper_utils::kImageSize - kDataOffset);
  PutLE32(m_image + kDataCrcOffset, crc_utils::CRC32(m_image + kDataOffset, covered));
  // Written last, because its 28 bytes from offset 0 cover the marker, the length, the data CRC
  // and the revision written above.
  PutLE32(m_image + kHeaderCrcOffset, crc_utils::CRC32(m_image + kHeaderOffset, kHeaderCrcOffset));
}

uint8_t* ParamConfigDumperK7::Finish(unsigned int& length) {
  // The data length is at most the image less its header: every value placed lay inside the image.
  if (m_dataLength > dumper_utils::kImageSize - kDataOffset) return nullptr;
  buildImgDataHeader();
  // Header plus data: 100 data bytes give a length of 132.
  length = m_dataLength + kDataOffset;
  return m_image;
}

uint8_t* ParamConfigDumperK7::Exec(unsigned int& length) {
  return ReadAll(nullptr) ? Finish(length) : nullptr;
}

uint8_t* ParamConfigDumperK7::Exec(const std::vector<t_param>& params, unsigned int& length) {
  return ReadAll(&params) ? Finish(length) : nullptr;
}

namespace {

bool Dump(IParamDumpBridge* bridge, const std::vector<t_param>* params, unsigned char* buffer,
          unsigned int& length) {
  engine_app::tE_ChipLine line = engine_app::CHIP_LINE_UNKNOWN;
  if (!bridge || !buffer || !bridge->GetChipLine(line)) return false;
  std::unique_ptr<IParamConfigDumper> dumper;
  // Lines K7 and K7_1216 use the K7 layout; every other line gets K3.
  if (line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216)
    dumper.reset(new ParamConfigDumperK7(bridge));
  else
    dumper.reset(new ParamConfigDumperK3(bridge));
  unsigned int built = 0;
  const uint8_t* image = params ? dumper->Exec(*params, built) : dumper->Exec(built);
  // The image belongs to the dumper and is freed when it goes out of scope, so it is copied out
  // here; the size check bounds the copy to 4,096 bytes.
  if (!image || built > dumper_utils::kImageSize) return false;
  std::memcpy(buffer, image, built);
  length = built;
  return true;
}

}  // namespace

bool dumpParamsFromAdaptor(IParamDumpBridge* bridge, unsigned char* buffer, unsigned int& length) {
  return Dump(bridge, nullptr, buffer, length);
}

bool dumpParamsFromAdaptor(IParamDumpBridge* bridge, std::vector<t_param>& params, unsigned char* buffer,
                           unsigned int& length) {
  return Dump(bridge, &params, buffer, length);
}

TR69ParamConfigDumper::TR69ParamConfigDumper(IParamDumpBridge* bridge) : m_bridge(bridge) {}

bool TR69ParamConfigDumper::Place(const tS_ParamRawRead& result, const t_param& param) {
  t_ParamDescriptorAttributes d;
  if (!ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K4_TR069, param, m_svnRevision, d)) return false;
  if (!MatchesDescriptor(d, result)) return false;
  // Offsets below 4092 go to image A unchanged; offset 4092 lands at byte 16 of image B, just past
  // its header.
  const ImgType img = d.offset < kBlockBOffset ? IMG_A : IMG_B;
  const uint32_t at = img == IMG_A ? d.offset : d.offset - kBlockBShift;
  if (!PutItems(m_image[img], at, result, param, true)) return false;
  m_dataLength[img] += static_cast<uint32_t>(result.element_count) * result.element_size;
  return true;
}

int TR69ParamConfigDumper::Exec() {
  // Both images start zeroed, not filled with 0xFF like the K3 and K7 images.
  std::memset(m_image, 0, sizeof m_image);
  m_dataLength[IMG_A] = m_dataLength[IMG_B] = 0;
  if (!m_bridge || !m_bridge->GetParamConfigSVNver(m_svnRevision)) return NO_REVISION;
  const std::vector<t_param> order =
      ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K4_TR069, m_svnRevision);
  if (order.empty()) return NOT_SUPPORTED;
  for (t_param p : order) {
    tS_ParamRawRead result;
    // Returns on the first failure, leaving earlier parameters placed and the lengths as counted
    // so far.
    if (!m_bridge->GetParam(m_svnRevision, p, PARAM_CHANNEL_K4_TR069, result)) return READ_FAILED;
    if (!Place(result, p)) return PLACE_FAILED;
  }
  return DONE;
}

void TR69ParamConfigDumper::getImageData(unsigned char* buffer, ImgType type) {
  if (!buffer || (type != IMG_A && type != IMG_B)) return;
  // The header is rewritten on each call from the current length and revision, so the copy matches
  // the image as it stands.
  dumper_utils::buildImgDataHeader(m_image[type], m_dataLength[type], m_svnRevision);
  std::memcpy(buffer, m_image[type], dumper_utils::kImageSize);
}
