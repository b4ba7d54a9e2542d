// Image dumpers: rebuild the authenticated adapter's parameter image on the host by reading its
// parameters one by one (in flash-index order of its revision's table) and placing each value at its
// descriptor offset, then writing the header with both CRC-32s. K3 layout (family 0, big-endian,
// 16-byte header, always 4,096 bytes), K7 layout (family 2, little-endian, 32-byte header) and the
// two 4,096-byte TR-069 images of a K4 entity (family 1).
#pragma once

#include <cstdint>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/EngineTypes.h"

// One parameter as the adapter holds it in flash: item size (1, 2 or 4), item count, one number per item.
struct tS_ParamRawRead {
  uint16_t element_size = 0;
  uint16_t element_count = 0;
  std::vector<uint32_t> values;
};

// What a dumper asks of the authenticated adapter, through the engine bridge.
class IParamDumpBridge {
 public:
  virtual ~IParamDumpBridge() = default;
  // The adapter's chip line; false without an answer.
  virtual bool GetChipLine(engine_app::tE_ChipLine& line) = 0;
  // The revision of the adapter's parameter configuration; false without an answer.
  virtual bool GetParamConfigSVNver(uint32_t& revision) = 0;
  // One parameter's raw read; false when it was not read.
  virtual bool GetParam(uint32_t revision, t_param param, t_param_channel channel, tS_ParamRawRead& result) = 0;
};

namespace dumper_utils {

constexpr uint32_t kImageSize = 4096;

// K3-layout header: big-endian revision at 0, data length at 4, CRC-32 of `dataLength` bytes from 16
// at 8, CRC-32 of bytes 0 to 11 at 12. `image` holds kImageSize bytes; a data length reaching past the
// image is cut to it.
void buildImgDataHeader(uint8_t* image, uint32_t dataLength, uint32_t svnRevision);
// 23 plconfig_prev_state: always stored as 0 in a dumped image.
bool IsPrevStateParam(const t_param& param);

}  // namespace dumper_utils

class IParamConfigDumper {
 public:
  IParamConfigDumper(IParamDumpBridge* bridge, t_param_channel channel);
  virtual ~IParamConfigDumper();
  IParamConfigDumper(const IParamConfigDumper&) = delete;
  IParamConfigDumper& operator=(const IParamConfigDumper&) = delete;

  // Rebuilds the image: the buffer (owned by the dumper, kImageSize bytes) and its length, or null.
  virtual uint8_t* Exec(unsigned int& length) = 0;
  // The same, reading and placing only the parameters of the table that stand in `params`.
  virtual uint8_t* Exec(const std::vector<t_param>& params, unsigned int& length) = 0;

  // Places one parameter's values at its descriptor offset. False when there is no descriptor, the
  // item size or count differs from the descriptor's, the item size is not 1, 2 or 4, or the value
  // would not lie inside the image.
  bool SaveParamValue(const tS_ParamRawRead& result, const t_param_channel& channel,
                      const t_param& param);

  uint32_t DataLength() const { return m_dataLength; }
  uint32_t SvnRevision() const { return m_svnRevision; }

 protected:
  // Reads the revision and every listed parameter of its table into a fresh image filled with
  // `fill`; false (image freed) on the first failure. A null list reads the whole table.
  bool ReadAll(const std::vector<t_param>* only);

  IParamDumpBridge* m_bridge;
  t_param_channel m_channel;
  uint8_t* m_image = nullptr;
  uint32_t m_dataLength = 0;
  uint32_t m_svnRevision = 0;
  bool m_zeroLastWord = false;  // K3 images end in a zero word, K7 images in fill bytes
};

class ParamConfigDumperK3 : public IParamConfigDumper {
 public:
  explicit ParamConfigDumperK3(IParamDumpBridge* bridge) : IParamConfigDumper(bridge, PARAM_CHANNEL_K3) {
    m_zeroLastWord = true;
  }
  uint8_t* Exec(unsigned int& length) override;
  uint8_t* Exec(const std::vector<t_param>& params, unsigned int& length) override;

 private:
  uint8_t* Finish(unsigned int& length);
};

class ParamConfigDumperK7 : public IParamConfigDumper {
 public:
  // K7 header positions.
  static constexpr uint32_t kHeaderOffset = 0, kDataLengthOffset = 4, kDataCrcOffset = 12, kSvnOffset = 16,
                            kHeaderCrcOffset = 28, kDataOffset = 32;

  explicit ParamConfigDumperK7(IParamDumpBridge* bridge) : IParamConfigDumper(bridge, PARAM_CHANNEL_K7) {}
  uint8_t* Exec(unsigned int& length) override;
  uint8_t* Exec(const std::vector<t_param>& params, unsigned int& length) override;
  // Byte 0 is 1, the rest of bytes 0 to 31 zero, then the little-endian revision, data length and CRCs.
  void buildImgDataHeader();

 private:
  uint8_t* Finish(unsigned int& length);
};

// Rebuilds the authenticated adapter's image into `buffer` (at least 4,096 bytes) with the dumper of
// its chip line (K7 for lines 2 and 3, K3 otherwise); false, buffer untouched, on any failure.
bool dumpParamsFromAdaptor(IParamDumpBridge* bridge, unsigned char* buffer, unsigned int& length);
// The same, reading only the listed parameters; the others keep the fill bytes.
bool dumpParamsFromAdaptor(IParamDumpBridge* bridge, std::vector<t_param>& params, unsigned char* buffer,
                           unsigned int& length);

// The two TR-069 images of a K4 entity: values with a descriptor offset below 4092 go into image A at
// that offset, the others into image B at offset - 4076 (its first value at byte 16).
class TR69ParamConfigDumper {
 public:
  enum ImgType { IMG_A = 0, IMG_B = 1 };
  // Exec results.
  enum Result { NO_REVISION = 0, DONE = 1, NOT_SUPPORTED = 2, READ_FAILED = 5, PLACE_FAILED = 6 };
  static constexpr uint32_t kBlockBOffset = 4092;  // descriptor offsets from here lie in image B
  static constexpr uint32_t kBlockBShift = 4076;   // image B offset = descriptor offset - this

  explicit TR69ParamConfigDumper(IParamDumpBridge* bridge);

  int Exec();
  // Writes the K3-layout header into the image and copies its 4,096 bytes into `buffer`.
  void getImageData(unsigned char* buffer, ImgType type);

  uint32_t DataLength(ImgType type) const { return m_dataLength[type]; }
  uint32_t SvnRevision() const { return m_svnRevision; }

 private:
  bool Place(const tS_ParamRawRead& result, const t_param& param);

  IParamDumpBridge* m_bridge;
  uint32_t m_svnRevision = 0;
  uint8_t m_image[2][dumper_utils::kImageSize] = {};
  uint32_t m_dataLength[2] = {0, 0};
};
