// Parameter images: the header of each chip family, bounds-checked readers and writers of values in
// the image's byte order, and one image class per kind of file that places a parameter's value at
// its descriptor offset plus the kind's shift.
//
// An image is bytes from a file the user picked. Every header field, offset and length is checked
// against the image's real length (in 64-bit arithmetic, so no sum wraps) before it is used; a value
// is read or written only where it lies wholly inside the data block that the header's CRC covers.
// A value write refuses an image whose own check fails, so damaged bytes are never sealed with fresh
// CRCs; updateHeader() alone computes CRCs over whatever the image holds (for an image being built).
//
// Header layouts (B = the kind's header position):
//
//   K3 and K4 kinds, 16 bytes, every field 32-bit big-endian
//     B+0  SVN revision        B+4  data length
//     B+8  CRC-32 of the data  B+12 CRC-32 of bytes B+0..B+11
//     B+16 first data byte
//
//   K7 kinds, 32 bytes, little-endian
//     B+0  one byte (1 in images this system builds; not checked)
//     B+4  data length (32)    B+12 CRC-32 of the data (32)
//     B+16 SVN revision (16)   B+28 CRC-32 of bytes B+0..B+27 (32)
//     B+32 first data byte; every other header byte is carried unchanged
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ParamDescriptorAttributes.h"

// The kind of a parameter image.
enum t_flash_type : int {
  FLASH_TYPE_K3_PARAMCONFIG = 0,    // K3 parameter-configuration image (header at 0)
  FLASH_TYPE_K3_FULL = 1,           // K3 full flash image (header at 0x1000)
  FLASH_TYPE_K4_PARAMCONFIG_A = 2,  // K4 TR-069 block A as a parameter-configuration image
  FLASH_TYPE_K4_PARAMCONFIG_B = 3,  // K4 TR-069 block B as a parameter-configuration image
  FLASH_TYPE_K4_FULL_A = 4,         // block A inside a K4 full flash image (header at 0x100000)
  FLASH_TYPE_K4_FULL_B = 5,         // block B inside a K4 full flash image (header at 0x1F2000)
  FLASH_TYPE_K7_PARAMCONFIG = 6,    // K7 parameter-configuration image (header at 0)
  FLASH_TYPE_K7_FULL = 7,           // K7 full flash image (header at 0x9000)
  FLASH_TYPE_NONE = 14,             // the file could not be read
};

// The kind of file a user picked.
enum t_bin_img_file_type : int {
  BIN_IMG_FILE_PARAMCONFIG = 0,
  BIN_IMG_FILE_FULL_FLASH = 1,
};

// True for the kinds 0 to 7.
bool isImageFlashType(int kind);
// The descriptor family of an image kind: 0 for kinds 0 and 1, 1 for 2 to 5, 2 for 6 and 7, 3 otherwise.
t_param_channel flashTypeChannel(t_flash_type kind);
// Header position B of an image kind (0 for kinds outside 0 to 7).
uint32_t flashTypeHeaderPosition(t_flash_type kind);
// Header size of an image kind: 16 for the K3 and K4 kinds, 32 for the K7 kinds.
uint32_t flashTypeHeaderSize(t_flash_type kind);

// Outcome of an image's header check, in the order the checks run.
enum tE_ImageCheck : int {
  IMAGE_CHECK_OK = 0,
  IMAGE_CHECK_NO_HEADER,      // the image ends before the end of its header
  IMAGE_CHECK_DATA_PAST_END,  // the header's data length runs past the end of the image
  IMAGE_CHECK_DATA_CRC,       // the data CRC differs from the one stored
  IMAGE_CHECK_HEADER_CRC,     // the header CRC differs from the one stored
};
// "image ends inside its header", ... (one text per outcome), or "Unknown (%d)".
const char* ImageCheckText(tE_ImageCheck check);

// Image files larger than this are refused (the largest full flash image is a few MiB).
constexpr uint64_t kParamFlashMaxFileSize = 64u * 1024u * 1024u;

// Reads values of the image's byte order (big-endian unless the image is of a K7 kind). Every read
// checks its span against the image first and returns false, touching nothing, when it does not fit.
class IParamConfigFlashReader {
 public:
  IParamConfigFlashReader(const std::vector<uint8_t>& bytes, bool k3) : m_bytes(bytes), m_k3(k3) {}
  virtual ~IParamConfigFlashReader() = default;
  IParamConfigFlashReader(const IParamConfigFlashReader&) = delete;
  IParamConfigFlashReader& operator=(const IParamConfigFlashReader&) = delete;

  // count items of itemSize (1, 2 or 4) bytes from position, each widened to 32 bits.
  virtual bool readFlashValue(uint64_t position, unsigned itemSize, unsigned count,
                              std::vector<uint32_t>& items) const = 0;

  bool readFlashU8(uint64_t position, uint8_t& value) const;
  bool readFlashU16(uint64_t position, uint16_t& value) const;
  bool readFlashU32(uint64_t position, uint32_t& value) const;
  // Header fields share the byte order of the values.
  bool readFlashU16Header(uint64_t position, uint16_t& value) const { return readFlashU16(position, value); }
  bool readFlashU32Header(uint64_t position, uint32_t& value) const { return readFlashU32(position, value); }
  bool isK3() const { return m_k3; }
  // True when [position, position + length) lies inside the image.
  bool fits(uint64_t position, uint64_t length) const;

 protected:
  bool readItem(uint64_t position, unsigned size, uint32_t& value) const;
  const std::vector<uint8_t>& m_bytes;
  const bool m_k3;
};

class ParamConfigFlashReader : public IParamConfigFlashReader {
 public:
  using IParamConfigFlashReader::IParamConfigFlashReader;
  bool readFlashValue(uint64_t position, unsigned itemSize, unsigned count,
                      std::vector<uint32_t>& items) const override;
};

// Writes values in the image's byte order; a write that would not fit writes nothing.
class IParamConfigFlashWriter {
 public:
  IParamConfigFlashWriter(std::vector<uint8_t>& bytes, bool k3) : m_bytes(bytes), m_k3(k3) {}
  virtual ~IParamConfigFlashWriter() = default;
  IParamConfigFlashWriter(const IParamConfigFlashWriter&) = delete;
  IParamConfigFlashWriter& operator=(const IParamConfigFlashWriter&) = delete;

  // The first count items, each cut to itemSize (1, 2 or 4) bytes; false (nothing written) when the
  // span does not fit, the size is not 1, 2 or 4, or fewer than count items are given.
  virtual bool writeFlashValue(uint64_t position, unsigned itemSize, unsigned count,
                               const std::vector<uint32_t>& items) = 0;

  bool writeFlashU8(uint64_t position, uint8_t value);
  bool writeFlashU16(uint64_t position, uint16_t value);
  bool writeFlashU32(uint64_t position, uint32_t value);
  // A 32-bit header field in the header's byte order.
  bool writeFlashInHeader(uint64_t position, uint32_t value) { return writeFlashU32(position, value); }
  bool isK3() const { return m_k3; }

 protected:
  bool fits(uint64_t position, uint64_t length) const;
  void writeItem(uint64_t position, unsigned size, uint32_t value);
  std::vector<uint8_t>& m_bytes;
  const bool m_k3;
};

class ParamConfigFlashWriter : public IParamConfigFlashWriter {
 public:
  using IParamConfigFlashWriter::IParamConfigFlashWriter;
  bool writeFlashValue(uint64_t position, unsigned itemSize, unsigned count,
                       const std::vector<uint32_t>& items) override;
};

// The header of an image: where its fields lie, its check and its refresh.
class IParamConfigFlashHeader {
 public:
  virtual ~IParamConfigFlashHeader() = default;
  // The revision the header names; 0 when the image ends before that field.
  virtual uint32_t getSvnRev() const = 0;
  // Stores the data CRC, then the header CRC over the header that now holds it; returns the check.
  // Writes nothing when the header or the data block does not lie inside the image.
  virtual bool update() = 0;
  virtual bool integrityCheck() const = 0;
  // The check with the reason it failed.
  virtual tE_ImageCheck check() const = 0;
  // The data block [begin, end) the header describes, when header and block lie inside the image.
  virtual bool dataBlock(uint64_t& begin, uint64_t& end) const = 0;
};

// Both header layouts as positions relative to the header position B; the subclasses set them.
class ParamConfigFlashHeaderLayout : public IParamConfigFlashHeader {
 public:
  uint32_t getSvnRev() const override;
  bool update() override;
  bool integrityCheck() const override { return check() == IMAGE_CHECK_OK; }
  tE_ImageCheck check() const override;
  bool dataBlock(uint64_t& begin, uint64_t& end) const override;

  uint64_t headerPosition() const { return m_base; }
  uint32_t headerSize() const { return m_headerSize; }

 protected:
  ParamConfigFlashHeaderLayout(const IParamConfigFlashReader& reader, IParamConfigFlashWriter& writer,
                               const std::vector<uint8_t>& bytes)
      : m_reader(reader), m_writer(writer), m_bytes(bytes) {}
  // Reads the data length and both stored CRCs; false when the header does not lie in the image.
  bool readFields(uint32_t& length, uint32_t& dataCrc, uint32_t& headerCrc) const;

  const IParamConfigFlashReader& m_reader;
  IParamConfigFlashWriter& m_writer;
  const std::vector<uint8_t>& m_bytes;
  uint64_t m_base = 0;           // B
  uint32_t m_headerSize = 16;    // data starts at B + m_headerSize
  uint32_t m_svnPos = 0;         // revision field (relative to B)
  unsigned m_svnWidth = 4;       // revision width in bytes
  uint32_t m_lengthPos = 4;      // data length field
  uint32_t m_dataCrcPos = 8;     // data CRC field
  uint32_t m_headerCrcPos = 12;  // header CRC field; the header CRC covers the bytes before it
};

// 16-byte big-endian header of the K3 and K4 kinds.
class ParamConfigFlashHeaderK3Class : public ParamConfigFlashHeaderLayout {
 protected:
  ParamConfigFlashHeaderK3Class(const IParamConfigFlashReader& r, IParamConfigFlashWriter& w,
                                const std::vector<uint8_t>& bytes, uint64_t base);
};
class ParamConfigFlashHeaderK3 : public ParamConfigFlashHeaderK3Class {
 public:
  ParamConfigFlashHeaderK3(const IParamConfigFlashReader& r, IParamConfigFlashWriter& w, const std::vector<uint8_t>& b)
      : ParamConfigFlashHeaderK3Class(r, w, b, 0) {}
};
class CastelorFlashHeaderK3 : public ParamConfigFlashHeaderK3Class {
 public:
  CastelorFlashHeaderK3(const IParamConfigFlashReader& r, IParamConfigFlashWriter& w, const std::vector<uint8_t>& b)
      : ParamConfigFlashHeaderK3Class(r, w, b, 0x1000) {}
};
class CastelorFlashHeaderK4A : public ParamConfigFlashHeaderK3Class {
 public:
  CastelorFlashHeaderK4A(const IParamConfigFlashReader& r, IParamConfigFlashWriter& w, const std::vector<uint8_t>& b)
      : ParamConfigFlashHeaderK3Class(r, w, b, 0x100000) {}
};
class CastelorFlashHeaderK4B : public ParamConfigFlashHeaderK3Class {
 public:
  CastelorFlashHeaderK4B(const IParamConfigFlashReader& r, IParamConfigFlashWriter& w, const std::vector<uint8_t>& b)
      : ParamConfigFlashHeaderK3Class(r, w, b, 0x1F2000) {}
};

// 32-byte little-endian header of the K7 kinds.
class ParamConfigFlashHeaderK7Class : public ParamConfigFlashHeaderLayout {
 protected:
  ParamConfigFlashHeaderK7Class(const IParamConfigFlashReader& r, IParamConfigFlashWriter& w,
                                const std::vector<uint8_t>& bytes, uint64_t base);
};
class ParamConfigFlashHeaderK7 : public ParamConfigFlashHeaderK7Class {
 public:
  ParamConfigFlashHeaderK7(const IParamConfigFlashReader& r, IParamConfigFlashWriter& w, const std::vector<uint8_t>& b)
      : ParamConfigFlashHeaderK7Class(r, w, b, 0) {}
};
class CastelorFlashHeaderK7 : public ParamConfigFlashHeaderK7Class {
 public:
  CastelorFlashHeaderK7(const IParamConfigFlashReader& r, IParamConfigFlashWriter& w, const std::vector<uint8_t>& b)
      : ParamConfigFlashHeaderK7Class(r, w, b, 0x9000) {}
};

// Base of the image classes: the kind, its own copy of the bytes, and the reader, writer and header
// over that copy.
class IParamConfigFlash {
 public:
  // The image bytes.
  struct t_paramconfig_binary {
    uint32_t size = 0;
    std::vector<uint8_t> data;  // size bytes
  };

  virtual ~IParamConfigFlash() = default;
  IParamConfigFlash(const IParamConfigFlash&) = delete;
  IParamConfigFlash& operator=(const IParamConfigFlash&) = delete;

  // The parameter's items looked up under the image's family and the revision its header names;
  // empty without a descriptor, or when the value does not lie inside the header's data block.
  virtual std::vector<uint32_t> readParameterValue(const t_param& param) const;
  // Writes the first element-count items at the parameter's place and refreshes both CRCs; the
  // result is the check after the refresh. False, the image unchanged, without a descriptor, with
  // fewer items than the descriptor's count, when the value does not lie inside the data block, or
  // when the image's own check fails before the write.
  virtual bool writeParameterValue(const t_param& param, const std::vector<uint32_t>& items);
  // The same at the place a given descriptor names, with no lookup.
  bool writeParameterValue(const t_ParamDescriptorAttributes& descriptor, const std::vector<uint32_t>& items);

  uint32_t getSvnRev() const { return m_header->getSvnRev(); }
  bool updateHeader() { return m_header->update(); }
  bool integrityCheck() const { return m_header->integrityCheck(); }
  tE_ImageCheck check() const { return m_header->check(); }
  t_paramconfig_binary getParamConfigBinary() const;

  t_flash_type kind() const { return m_kind; }
  t_param_channel channel() const { return m_channel; }
  const std::vector<uint8_t>& bytes() const { return m_bytes; }
  // Why the last read or write of a value failed ("" after a success).
  const std::string& lastError() const { return m_error; }
  // The image position of a descriptor's first item; false when the value does not lie wholly inside
  // the header's data block.
  bool valuePosition(const t_ParamDescriptorAttributes& descriptor, uint64_t& position) const;

 protected:
  IParamConfigFlash(t_flash_type kind, std::vector<uint8_t> bytes);

  const t_flash_type m_kind;
  const t_param_channel m_channel;
  std::vector<uint8_t> m_bytes;
  std::unique_ptr<IParamConfigFlashReader> m_reader;
  std::unique_ptr<IParamConfigFlashWriter> m_writer;
  std::unique_ptr<ParamConfigFlashHeaderLayout> m_header;
  // Subtracted from a descriptor offset before the header position is added: the K4 B blocks
  // number their parameters from 4092, which their block holds from byte 16.
  uint32_t m_offsetBias = 0;
  mutable std::string m_error;

 private:
  bool lookup(const t_param& param, t_ParamDescriptorAttributes& out) const;
};

class ParamConfigFlashK3 : public IParamConfigFlash {
 public:
  explicit ParamConfigFlashK3(std::vector<uint8_t> bytes);
};
class CastelorFlashK3 : public IParamConfigFlash {
 public:
  explicit CastelorFlashK3(std::vector<uint8_t> bytes);
};
// Kind 2 (block A) or 3 (block B), named by its creator.
class ParamConfigFlashK4 : public IParamConfigFlash {
 public:
  ParamConfigFlashK4(t_flash_type kind, std::vector<uint8_t> bytes);
};
class CastelorFlashK4A : public IParamConfigFlash {
 public:
  explicit CastelorFlashK4A(std::vector<uint8_t> bytes);
};
class CastelorFlashK4B : public IParamConfigFlash {
 public:
  explicit CastelorFlashK4B(std::vector<uint8_t> bytes);
};
class ParamConfigFlashK7 : public IParamConfigFlash {
 public:
  explicit ParamConfigFlashK7(std::vector<uint8_t> bytes);
};
class CastelorFlashK7 : public IParamConfigFlash {
 public:
  explicit CastelorFlashK7(std::vector<uint8_t> bytes);
};

// The image object of a kind over the bytes; null for a kind outside 0 to 7.
std::unique_ptr<IParamConfigFlash> makeParamConfigFlash(t_flash_type kind, std::vector<uint8_t> bytes);
