// Parameter images: header checks and refresh per chip family, bounds-checked value access, and the
// value positions of each image kind.
#include "ParamConfigFlash.h"

#include <cstdio>

#include "ParamDescriptorLib.h"
#include "crc_utils.h"

namespace {

// Offsets of the K4 B blocks: their parameters are numbered from 4092, which the block holds at 16.
constexpr uint32_t kK4BlockBBias = 4076;

}  // namespace

// The kinds 0 to 7 are contiguous, so one range test covers them; FLASH_TYPE_NONE (14) and any
// other int give false. It takes an int so raw values can be tested before they are cast to the
// enum.
bool isImageFlashType(int kind) { return kind >= FLASH_TYPE_K3_PARAMCONFIG && kind <= FLASH_TYPE_K7_FULL; }

// Every kind of one chip family shares its descriptor family, so the K4 kinds (A and B,
// configuration or full) all look up under the same channel; FLASH_TYPE_NONE and any other value
// get PARAM_CHANNEL_NONE.
t_param_channel flashTypeChannel(t_flash_type kind) {
  switch (kind) {
    case FLASH_TYPE_K3_PARAMCONFIG:
    case FLASH_TYPE_K3_FULL:
      return PARAM_CHANNEL_K3;
    case FLASH_TYPE_K4_PARAMCONFIG_A:
    case FLASH_TYPE_K4_PARAMCONFIG_B:
    case FLASH_TYPE_K4_FULL_A:
    case FLASH_TYPE_K4_FULL_B:
      return PARAM_CHANNEL_K4_TR069;
    case FLASH_TYPE_K7_PARAMCONFIG:
    case FLASH_TYPE_K7_FULL:
      return PARAM_CHANNEL_K7;
    default:
      return PARAM_CHANNEL_NONE;
  }
}

// The configuration-image kinds (0, 2, 3, 6) carry their header at the start of the file and reach
// the default, as do values outside 0 to 7.
uint32_t flashTypeHeaderPosition(t_flash_type kind) {
  switch (kind) {
    case FLASH_TYPE_K3_FULL:
      return 0x1000;
    case FLASH_TYPE_K4_FULL_A:
      return 0x100000;
    case FLASH_TYPE_K4_FULL_B:
      return 0x1F2000;
    case FLASH_TYPE_K7_FULL:
      return 0x9000;
    default:
      return 0;
  }
}

// Any kind that is not K7, FLASH_TYPE_NONE included, gets 16.
uint32_t flashTypeHeaderSize(t_flash_type kind) {
  return kind == FLASH_TYPE_K7_PARAMCONFIG || kind == FLASH_TYPE_K7_FULL ? 32 : 16;
}

// The switch has no default, so a compiler can warn when an outcome is added without a text;
// values outside the enum fall through to the formatted text below.
const char* ImageCheckText(tE_ImageCheck check) {
  switch (check) {
    case IMAGE_CHECK_OK:
      return "image checks passed";
    case IMAGE_CHECK_NO_HEADER:
      return "image ends inside its header";
    case IMAGE_CHECK_DATA_PAST_END:
      return "image data length runs past the end of the image";
    case IMAGE_CHECK_DATA_CRC:
      return "image data CRC does not match";
    case IMAGE_CHECK_HEADER_CRC:
      return "image header CRC does not match";
  }
  // The buffer is thread_local, so each thread formats into its own copy; the returned pointer
  // stays valid only until the next unknown outcome on that thread. 32 bytes hold "Unknown (" plus
  // any int and ")".
  static thread_local char text[32];
  std::snprintf(text, sizeof text, "Unknown (%d)", static_cast<int>(check));
  return text;
}

// Reader ------------------------------------------------------------------------------------------

bool IParamConfigFlashReader::fits(uint64_t position, uint64_t length) const {
  const uint64_t size = m_bytes.size();
  // Testing position <= size first keeps size - position from wrapping. With a 10-byte image,
  // position 8 and length 4 gives 4 <= 2, false; position 10 and length 0 is true, an empty span
  // at the end.
  return position <= size && length <= size - position;
}

// Assembles the bytes into one value; value is left untouched on failure, which the sized readers
// below rely on.
bool IParamConfigFlashReader::readItem(uint64_t position, unsigned size, uint32_t& value) const {
  if (!(size == 1 || size == 2 || size == 4) || !fits(position, size)) return false;
  uint32_t v = 0;
  for (unsigned i = 0; i < size; ++i) {
    const uint32_t b = m_bytes[static_cast<size_t>(position + i)];
    // With m_k3 the first byte is the most significant: bytes 12 34 read as 0x1234, otherwise as
    // 0x3412. m_k3 is true for the K4 kinds as well as K3.
    v |= m_k3 ? b << (8 * (size - 1 - i)) : b << (8 * i);
  }
  value = v;
  return true;
}

bool IParamConfigFlashReader::readFlashU8(uint64_t position, uint8_t& value) const {
  uint32_t v = 0;
  if (!readItem(position, 1, v)) return false;
  value = static_cast<uint8_t>(v);
  return true;
}

bool IParamConfigFlashReader::readFlashU16(uint64_t position, uint16_t& value) const {
  uint32_t v = 0;
  if (!readItem(position, 2, v)) return false;
  value = static_cast<uint16_t>(v);
  return true;
}

bool IParamConfigFlashReader::readFlashU32(uint64_t position, uint32_t& value) const {
  return readItem(position, 4, value);
}

bool ParamConfigFlashReader::readFlashValue(uint64_t position, unsigned itemSize, unsigned count,
                                            std::vector<uint32_t>& items) const {
  // The item size is checked here as well as in readItem, so a bad size fails before the span test
  // and before anything is appended.
  if (!(itemSize == 1 || itemSize == 2 || itemSize == 4)) return false;
  // The whole span first: count x size cannot wrap in 64 bits (both below 2^32).
  if (!fits(position, static_cast<uint64_t>(count) * itemSize)) return false;
  std::vector<uint32_t> out;
  out.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    uint32_t v = 0;
    // The whole span already passed fits(), so each readItem succeeds and its result is not
    // tested.
    readItem(position + static_cast<uint64_t>(i) * itemSize, itemSize, v);
    out.push_back(v);
  }
  // Items are appended, so the caller's earlier contents stay; with count 0 the call succeeds and
  // appends nothing.
  items.insert(items.end(), out.begin(), out.end());
  return true;
}

// Writer ------------------------------------------------------------------------------------------

bool IParamConfigFlashWriter::fits(uint64_t position, uint64_t length) const {
  const uint64_t size = m_bytes.size();
  return position <= size && length <= size - position;
}

// Does no bounds check; every caller runs fits() first. High bits beyond size are dropped:
// 0x12345678 written with size 2 in big-endian order stores 56 78.
void IParamConfigFlashWriter::writeItem(uint64_t position, unsigned size, uint32_t value) {
  for (unsigned i = 0; i < size; ++i) {
    const unsigned shift = m_k3 ? 8 * (size - 1 - i) : 8 * i;
    m_bytes[static_cast<size_t>(position + i)] = static_cast<uint8_t>(value >> shift);
  }
}

bool IParamConfigFlashWriter::writeFlashU8(uint64_t position, uint8_t value) {
  if (!fits(position, 1)) return false;
  writeItem(position, 1, value);
  return true;
}

bool IParamConfigFlashWriter::writeFlashU16(uint64_t position, uint16_t value) {
  if (!fits(position, 2)) return false;
  writeItem(position, 2, value);
  return true;
}

bool IParamConfigFlashWriter::writeFlashU32(uint64_t position, uint32_t value) {
  if (!fits(position, 4)) return false;
  writeItem(position, 4, value);
  return true;
}

bool ParamConfigFlashWriter::writeFlashValue(uint64_t position, unsigned itemSize, unsigned count,
                                             const std::vector<uint32_t>& items) {
  if (!(itemSize == 1 || itemSize == 2 || itemSize == 4)) return false;
  if (items.size() < count) return false;
  // Size, item count and span are all checked before the first byte changes, so a refused write
  // leaves the image as it was. Items beyond count are ignored.
  if (!fits(position, static_cast<uint64_t>(count) * itemSize)) return false;
  for (unsigned i = 0; i < count; ++i) writeItem(position + static_cast<uint64_t>(i) * itemSize, itemSize, items[i]);
  return true;
}

// Headers -----------------------------------------------------------------------------------------

ParamConfigFlashHeaderK3Class::ParamConfigFlashHeaderK3Class(const IParamConfigFlashReader& r,
                                                             IParamConfigFlashWriter& w,
                                                             const std::vector<uint8_t>& bytes, uint64_t base)
    : ParamConfigFlashHeaderLayout(r, w, bytes) {
  // The header CRC sits at 12 and covers the 12 bytes before it, the data CRC at 8 among them.
  m_base = base;
  m_headerSize = 16;
  m_svnPos = 0;
  m_svnWidth = 4;
  m_lengthPos = 4;
  m_dataCrcPos = 8;
  m_headerCrcPos = 12;
}

ParamConfigFlashHeaderK7Class::ParamConfigFlashHeaderK7Class(const IParamConfigFlashReader& r,
                                                             IParamConfigFlashWriter& w,
                                                             const std::vector<uint8_t>& bytes, uint64_t base)
    : ParamConfigFlashHeaderLayout(r, w, bytes) {
  // The header CRC at 28 covers bytes 0 to 27, which include the data CRC at 12 and the revision
  // at 16.
  m_base = base;
  m_headerSize = 32;
  m_svnPos = 16;
  m_svnWidth = 2;
  m_lengthPos = 4;
  m_dataCrcPos = 12;
  m_headerCrcPos = 28;
}

uint32_t ParamConfigFlashHeaderLayout::getSvnRev() const {
  if (m_svnWidth == 2) {
    uint16_t v = 0;
    // A failed read gives 0, which cannot be told apart from a stored revision of 0.
    return m_reader.readFlashU16Header(m_base + m_svnPos, v) ? v : 0;
  }
  uint32_t v = 0;
  return m_reader.readFlashU32Header(m_base + m_svnPos, v) ? v : 0;
}

bool ParamConfigFlashHeaderLayout::readFields(uint32_t& length, uint32_t& dataCrc, uint32_t& headerCrc) const {
  // Rule: the whole header lies inside the image before any of its fields is believed.
  if (!m_reader.fits(m_base, m_headerSize)) return false;
  // The header already fits as a whole, so these reads cannot run off the image.
  return m_reader.readFlashU32Header(m_base + m_lengthPos, length) &&
         m_reader.readFlashU32Header(m_base + m_dataCrcPos, dataCrc) &&
         m_reader.readFlashU32Header(m_base + m_headerCrcPos, headerCrc);
}

bool ParamConfigFlashHeaderLayout::dataBlock(uint64_t& begin, uint64_t& end) const {
  uint32_t length = 0, dataCrc = 0, headerCrc = 0;
  if (!readFields(length, dataCrc, headerCrc)) return false;
  // In 64 bits a length up to 2^32 - 1 cannot wrap. For a K3 full image (B = 0x1000) with length
  // 0x200, the block is [0x1010, 0x1210) and needs an image of at least 0x1210 bytes.
  const uint64_t first = m_base + m_headerSize;
  // Rule: the data length names bytes the image really holds.
  if (!m_reader.fits(first, length)) return false;
  begin = first;
  end = first + length;
  return true;
}

tE_ImageCheck ParamConfigFlashHeaderLayout::check() const {
  uint32_t length = 0, dataCrc = 0, headerCrc = 0;
  // The order of the tests matches the enum's order, so the first failing rule is the one
  // reported.
  if (!readFields(length, dataCrc, headerCrc)) return IMAGE_CHECK_NO_HEADER;
  uint64_t begin = 0, end = 0;
  if (!dataBlock(begin, end)) return IMAGE_CHECK_DATA_PAST_END;
  if (crc_utils::CRC32(m_bytes.data() + begin, static_cast<size_t>(end - begin)) != dataCrc)
    return IMAGE_CHECK_DATA_CRC;
  // readFields has confirmed the header lies inside the image, so reading m_headerCrcPos bytes
  // from m_base stays in bounds.
  if (crc_utils::CRC32(m_bytes.data() + m_base, m_headerCrcPos) != headerCrc) return IMAGE_CHECK_HEADER_CRC;
  return IMAGE_CHECK_OK;
}

bool ParamConfigFlashHeaderLayout::update() {
  uint64_t begin = 0, end = 0;
  if (!dataBlock(begin, end)) return false;
  const uint32_t dataCrc = crc_utils::CRC32(m_bytes.data() + begin, static_cast<size_t>(end - begin));
  // The data CRC is stored first because its field lies inside the bytes the header CRC covers;
  // the other order would leave the header CRC stale. Both writes fit, because dataBlock confirmed
  // the header does.
  m_writer.writeFlashInHeader(m_base + m_dataCrcPos, dataCrc);
  const uint32_t headerCrc = crc_utils::CRC32(m_bytes.data() + m_base, m_headerCrcPos);
  m_writer.writeFlashInHeader(m_base + m_headerCrcPos, headerCrc);
  // update() reports success only when the refreshed image now passes every check.
  return integrityCheck();
}

// Images ------------------------------------------------------------------------------------------

IParamConfigFlash::IParamConfigFlash(t_flash_type kind, std::vector<uint8_t> bytes)
    : m_kind(kind), m_channel(flashTypeChannel(kind)), m_bytes(std::move(bytes)) {
  // Only the K7 kinds are little-endian; every other kind, the K4 ones included, is read and
  // written big-endian.
  const bool k3 = !(kind == FLASH_TYPE_K7_PARAMCONFIG || kind == FLASH_TYPE_K7_FULL);
  // The reader and writer keep references to this object's m_bytes, which is initialised before
  // them; the class is not copyable, so those references cannot end up pointing at another
  // object's bytes.
  m_reader.reset(new ParamConfigFlashReader(m_bytes, k3));
  m_writer.reset(new ParamConfigFlashWriter(m_bytes, k3));
  switch (kind) {
    case FLASH_TYPE_K3_FULL:
      m_header.reset(new CastelorFlashHeaderK3(*m_reader, *m_writer, m_bytes));
      break;
    case FLASH_TYPE_K4_FULL_A:
      m_header.reset(new CastelorFlashHeaderK4A(*m_reader, *m_writer, m_bytes));
      break;
    case FLASH_TYPE_K4_FULL_B:
      m_header.reset(new CastelorFlashHeaderK4B(*m_reader, *m_writer, m_bytes));
      break;
    case FLASH_TYPE_K7_PARAMCONFIG:
      m_header.reset(new ParamConfigFlashHeaderK7(*m_reader, *m_writer, m_bytes));
      break;
    case FLASH_TYPE_K7_FULL:
      m_header.reset(new CastelorFlashHeaderK7(*m_reader, *m_writer, m_bytes));
      break;
    // Besides kinds 0, 2 and 3, any other value, FLASH_TYPE_NONE among them, also reaches this
    // branch.
    default:  // kinds 0, 2 and 3: the K3 header at the start of the file
      m_header.reset(new ParamConfigFlashHeaderK3(*m_reader, *m_writer, m_bytes));
      break;
  }
  // With the bias, descriptor offset 4092 lands at B + 16, the first data byte of the block.
  if (kind == FLASH_TYPE_K4_PARAMCONFIG_B || kind == FLASH_TYPE_K4_FULL_B) m_offsetBias = kK4BlockBBias;
}

IParamConfigFlash::t_paramconfig_binary IParamConfigFlash::getParamConfigBinary() const {
  t_paramconfig_binary b;
  b.size = static_cast<uint32_t>(m_bytes.size());
  // The caller gets a copy, so changes to it never reach the image.
  b.data = m_bytes;
  return b;
}

bool IParamConfigFlash::lookup(const t_param& param, t_ParamDescriptorAttributes& out) const {
  // An unreadable revision field gives 0, and the lookup is then made for revision 0.
  const unsigned int revision = getSvnRev();
  if (!ParamDescriptorLibGetParamAttribs(m_channel, param, revision, out)) {
    m_error = "no descriptor of the parameter for revision " + std::to_string(revision);
    return false;
  }
  return true;
}

bool IParamConfigFlash::valuePosition(const t_ParamDescriptorAttributes& d, uint64_t& position) const {
  const unsigned size = static_cast<unsigned>(d.elementSize);
  if (!(size == 1 || size == 2 || size == 4)) {
    m_error = "descriptor item size is not 1, 2 or 4";
    return false;
  }
  // Rule: the offset, less the block's numbering bias, lies after the block's header.
  if (d.offset < static_cast<uint64_t>(m_offsetBias) + m_header->headerSize()) {
    m_error = "parameter offset lies inside the image header";
    return false;
  }
  uint64_t begin = 0, end = 0;
  if (!m_header->dataBlock(begin, end)) {
    // check() gives the specific reason: a header that does not fit or a data length that runs
    // past the end.
    m_error = ImageCheckText(m_header->check());
    return false;
  }
  const uint64_t first = m_header->headerPosition() + d.offset - m_offsetBias;
  const uint64_t length = static_cast<uint64_t>(d.elementCount) * size;
  // Rule: the whole value lies inside the data block that the header's CRC covers.
  if (first < begin || first > end || length > end - first) {
    m_error = "parameter lies outside the image data";
    return false;
  }
  position = first;
  return true;
}

std::vector<uint32_t> IParamConfigFlash::readParameterValue(const t_param& param) const {
  std::vector<uint32_t> items;
  t_ParamDescriptorAttributes d;
  uint64_t position = 0;
  if (!lookup(param, d) || !valuePosition(d, position)) return items;
  // valuePosition has confirmed the span lies inside the data block, so this read succeeds and its
  // result is not tested.
  m_reader->readFlashValue(position, static_cast<unsigned>(d.elementSize), d.elementCount, items);
  // On any failure above, m_error keeps that failure's reason and an empty vector is returned; a
  // descriptor with zero elements also yields an empty vector, but clears the error.
  m_error.clear();
  return items;
}

bool IParamConfigFlash::writeParameterValue(const t_param& param, const std::vector<uint32_t>& items) {
  t_ParamDescriptorAttributes d;
  if (!lookup(param, d)) return false;
  // The descriptor is looked up under the revision the header names before the write.
  return writeParameterValue(d, items);
}

bool IParamConfigFlash::writeParameterValue(const t_ParamDescriptorAttributes& d, const std::vector<uint32_t>& items) {
  // Rule: an image whose own check fails is never sealed with fresh CRCs over a new value.
  const tE_ImageCheck before = m_header->check();
  if (before != IMAGE_CHECK_OK) {
    m_error = ImageCheckText(before);
    return false;
  }
  uint64_t position = 0;
  if (!valuePosition(d, position)) return false;
  // This test runs here, even though the writer repeats it, so the failure gets its own message.
  if (items.size() < d.elementCount) {
    m_error = "fewer values than the parameter holds";
    return false;
  }
  if (!m_writer->writeFlashValue(position, static_cast<unsigned>(d.elementSize), d.elementCount, items)) {
    m_error = "value could not be written";
    return false;
  }
  // The error is cleared before the refresh, so the result of update() alone reports whether the
  // sealed image now passes its check.
  m_error.clear();
  return m_header->update();
}

ParamConfigFlashK3::ParamConfigFlashK3(std::vector<uint8_t> bytes)
    : IParamConfigFlash(FLASH_TYPE_K3_PARAMCONFIG, std::move(bytes)) {}
CastelorFlashK3::CastelorFlashK3(std::vector<uint8_t> bytes) : IParamConfigFlash(FLASH_TYPE_K3_FULL, std::move(bytes)) {}
// Any kind other than block B is treated as block A.
ParamConfigFlashK4::ParamConfigFlashK4(t_flash_type kind, std::vector<uint8_t> bytes)
    : IParamConfigFlash(kind == FLASH_TYPE_K4_PARAMCONFIG_B ? FLASH_TYPE_K4_PARAMCONFIG_B : FLASH_TYPE_K4_PARAMCONFIG_A,
                        std::move(bytes)) {}
CastelorFlashK4A::CastelorFlashK4A(std::vector<uint8_t> bytes)
    : IParamConfigFlash(FLASH_TYPE_K4_FULL_A, std::move(bytes)) {}
CastelorFlashK4B::CastelorFlashK4B(std::vector<uint8_t> bytes)
    : IParamConfigFlash(FLASH_TYPE_K4_FULL_B, std::move(bytes)) {}
ParamConfigFlashK7::ParamConfigFlashK7(std::vector<uint8_t> bytes)
    : IParamConfigFlash(FLASH_TYPE_K7_PARAMCONFIG, std::move(bytes)) {}
CastelorFlashK7::CastelorFlashK7(std::vector<uint8_t> bytes) : IParamConfigFlash(FLASH_TYPE_K7_FULL, std::move(bytes)) {}

std::unique_ptr<IParamConfigFlash> makeParamConfigFlash(t_flash_type kind, std::vector<uint8_t> bytes) {
  switch (kind) {
    case FLASH_TYPE_K3_PARAMCONFIG:
      return std::unique_ptr<IParamConfigFlash>(new ParamConfigFlashK3(std::move(bytes)));
    case FLASH_TYPE_K3_FULL:
      return std::unique_ptr<IParamConfigFlash>(new CastelorFlashK3(std::move(bytes)));
    case FLASH_TYPE_K4_PARAMCONFIG_A:
    case FLASH_TYPE_K4_PARAMCONFIG_B:
      return std::unique_ptr<IParamConfigFlash>(new ParamConfigFlashK4(kind, std::move(bytes)));
    case FLASH_TYPE_K4_FULL_A:
      return std::unique_ptr<IParamConfigFlash>(new CastelorFlashK4A(std::move(bytes)));
    case FLASH_TYPE_K4_FULL_B:
      return std::unique_ptr<IParamConfigFlash>(new CastelorFlashK4B(std::move(bytes)));
    case FLASH_TYPE_K7_PARAMCONFIG:
      return std::unique_ptr<IParamConfigFlash>(new ParamConfigFlashK7(std::move(bytes)));
    case FLASH_TYPE_K7_FULL:
      return std::unique_ptr<IParamConfigFlash>(new CastelorFlashK7(std::move(bytes)));
    // FLASH_TYPE_NONE and any other value outside 0 to 7 get no image object.
    default:
      return nullptr;
  }
}
