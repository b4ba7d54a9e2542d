// ParamFlash: loading, detection, value access and saving of parameter images.
#include "ParamFlash.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <cstdio>
#include <cstring>

#include "crc_utils.h"
#include "encryp_utils.h"

// The size is checked twice: up front via fstat for regular files, and while reading for streams
// whose size is unknown. On any failure bytes is left untouched and why, when given, gets the
// message.
bool ReadFileWithin(const std::string& path, uint64_t maxSize, std::vector<uint8_t>& bytes, std::string* why,
                    const std::function<std::string(const std::string& size)>& tooLarge) {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail("cannot open " + path + ": " + std::strerror(errno));
  struct stat st;
  // The fstat check is applied only to regular files; anything else relies on the running total in
  // the loop.
  if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxSize) {
    std::fclose(f);
    return fail(tooLarge(std::to_string(st.st_size)));
  }
  std::vector<uint8_t> out;
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n > 0) {
      // The check comes before the insert, so no more than maxSize bytes are ever held. Example:
      // with maxSize 100000, the second 65536-byte chunk would make 131072 and fails.
      if (out.size() + n > maxSize) {
        std::fclose(f);
        return fail(tooLarge("more than " + std::to_string(maxSize)));
      }
      out.insert(out.end(), chunk, chunk + n);
    }
    // A short read means end of file or an error, and ferror tells the two apart.
    if (n < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) return fail("cannot read " + path);
  // bytes is swapped only on success.
  bytes.swap(out);
  return true;
}

bool ParamFlashReadFile(const std::string& path, uint64_t maxSize, std::vector<uint8_t>& bytes, std::string* why) {
  return ReadFileWithin(path, maxSize, bytes, why,
                        [&](const std::string&) { return path + " is larger than an image can be"; });
}

bool ParamFlashGetFlashType(const std::string& path, const t_bin_img_file_type& fileKind, t_flash_type& kind) {
  // Only these two file kinds are detected; any other kind returns false and leaves kind
  // unchanged.
  if (fileKind != BIN_IMG_FILE_PARAMCONFIG && fileKind != BIN_IMG_FILE_FULL_FLASH) return false;
  std::vector<uint8_t> b;
  if (!ParamFlashReadFile(path, kParamFlashMaxFileSize, b, nullptr)) return false;
  // Rule: the kind is read from the first four bytes; a shorter file is not an image.
  if (b.size() < 4) return false;
  if (fileKind == BIN_IMG_FILE_PARAMCONFIG) {
    // A K3 image begins with its revision (32-bit big-endian, low bytes at 2 and 3); a K7 image
    // with the byte 1 and three zero bytes.
    kind = (b[2] != 0 || b[3] != 0) ? FLASH_TYPE_K3_PARAMCONFIG : FLASH_TYPE_K7_PARAMCONFIG;
  } else {
    // A full image counts as K3 only when its first four bytes equal this fixed pattern; any other
    // start is taken as K7.
    const bool k3 = b[0] == 0x99 && b[1] == 0x00 && b[2] == 0x00 && b[3] == 0xFF;
    kind = k3 ? FLASH_TYPE_K3_FULL : FLASH_TYPE_K7_FULL;
  }
  return true;
}

uint32_t ParamFlashCRC32(const uint8_t* data, uint32_t length) { return crc_utils::CRC32(data, length); }
uint16_t ParamFlashU16Swap(uint16_t value) { return crc_utils::u16Swap(value); }
uint32_t ParamFlashU32Swap(uint32_t value) { return crc_utils::u32Swap(value); }

bool ParamFlashEncryptBuffer(uint8_t* data, uint32_t length) {
  // The header is updated only when encryption reports success.
  if (encryp_utils::EncryptParamconfig(data, static_cast<uint16_t>(length))) encryp_utils::updateHeader(data);
  return false;
}

ParamFlash::ParamFlash(const t_flash_type& kind, const std::string& path) : m_kind(kind) {
  std::vector<uint8_t> bytes;
  // On a read failure the kind becomes NONE and the reason is kept. m_image stays null, so every
  // accessor falls back.
  if (!ParamFlashReadFile(path, kParamFlashMaxFileSize, bytes, &m_loadError)) {
    m_kind = FLASH_TYPE_NONE;
    return;
  }
  load(std::move(bytes));
}

ParamFlash::ParamFlash(const t_flash_type& kind, const uint8_t* bytes, uint32_t size) : m_kind(kind) {
  // A null pointer is accepted only with size 0, which loads an empty byte vector.
  if (!bytes && size) {
    m_kind = FLASH_TYPE_NONE;
    m_loadError = "no image bytes";
    return;
  }
  load(std::vector<uint8_t>(bytes, bytes + size));
}

ParamFlash::~ParamFlash() = default;

void ParamFlash::load(std::vector<uint8_t> bytes) {
  // An unsupported kind leaves m_image null, and the kind number goes into the error text.
  if (!isImageFlashType(m_kind)) {
    m_loadError = "unknown image kind " + std::to_string(static_cast<int>(m_kind));
    m_kind = FLASH_TYPE_NONE;
    return;
  }
  m_image = makeParamConfigFlash(m_kind, std::move(bytes));
}

bool ParamFlash::integrityCheck() const { return m_image && m_image->integrityCheck(); }

tE_ImageCheck ParamFlash::check() const { return m_image ? m_image->check() : IMAGE_CHECK_NO_HEADER; }

uint32_t ParamFlash::getSvnRev() const { return m_image ? m_image->getSvnRev() : 0; }

std::vector<uint32_t> ParamFlash::readParameterValue(const t_param& param) const {
  return m_image ? m_image->readParameterValue(param) : std::vector<uint32_t>();
}

bool ParamFlash::writeParameterValue(const t_param& param, const std::vector<uint32_t>& items) {
  return m_image && m_image->writeParameterValue(param, items);
}

bool ParamFlash::writeParameterValue(const t_param&, const t_ParamDescriptorAttributes& descriptor,
                                     const std::vector<uint32_t>& items) {
  return m_image && m_image->writeParameterValue(descriptor, items);
}

bool ParamFlash::updateHeader() { return m_image && m_image->updateHeader(); }

bool ParamFlash::save(const std::string& path, std::string* why) const {
  if (!m_image) {
    if (why) *why = "no image is loaded";
    return false;
  }
  return ParamFlashWriteFile(path, m_image->bytes(), why);
}

bool ParamFlash::save(unsigned char*& buffer, unsigned int& size) const {
  if (!m_image) return false;
  // Frees the caller's previous buffer, which must be null or come from new[]. The caller owns the
  // new buffer and frees it with delete[].
  delete[] buffer;
  const std::vector<uint8_t>& b = m_image->bytes();
  // An empty image still gets a one-byte allocation, so buffer is non-null while size is 0.
  buffer = new unsigned char[b.empty() ? 1 : b.size()];
  if (!b.empty()) std::memcpy(buffer, b.data(), b.size());
  size = static_cast<unsigned int>(b.size());
  return true;
}

IParamConfigFlash::t_paramconfig_binary ParamFlash::getParamConfigBinary() const {
  return m_image ? m_image->getParamConfigBinary() : IParamConfigFlash::t_paramconfig_binary();
}

// Copies bytes [offset, offset+length) of other into a copy of this image and writes the result.
// Neither loaded image changes.
bool ParamFlash::mergeAndSave(const std::string& path, const ParamFlash* other, uint32_t offset, uint32_t length,
                              std::string* why) const {
  auto refuse = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  auto k4Full = [](t_flash_type k) { return k == FLASH_TYPE_K4_FULL_A || k == FLASH_TYPE_K4_FULL_B; };
  if (!m_image || !other || !other->m_image) return refuse("no image is loaded");
  if (!k4Full(m_kind) || !k4Full(other->m_kind)) return refuse("the images are not parts of a full flash image");
  std::vector<uint8_t> merged = m_image->bytes();
  const std::vector<uint8_t>& theirs = other->m_image->bytes();
  // The end is computed in 64 bits so it cannot wrap. Example: offset 0xFFFFFFF0 with length 0x20
  // gives 0x100000010 and is refused, instead of wrapping to 0x10.
  const uint64_t end = static_cast<uint64_t>(offset) + length;
  // Rule: the span is taken from, and put into, bytes both images really hold.
  if (end > merged.size() || end > theirs.size()) return refuse("the loaded image is shorter than a full flash image");
  // A zero length skips the copy and writes this image unchanged.
  if (length) std::memcpy(merged.data() + offset, theirs.data() + offset, length);
  return ParamFlashWriteFile(path, merged, why);
}

std::string ParamFlash::lastError() const {
  // The load error, when there is one, is reported only while no image object exists.
  if (!m_image) return m_loadError.empty() ? "no image" : m_loadError;
  return m_image->lastError();
}
