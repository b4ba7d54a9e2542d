// Parameter images: CRC-32, the header layout of each chip family, round trips of every image kind
// with value positions and byte order, kind detection, saving and merging, and the images that must
// be refused (truncated, wrong CRC, wrong kind, lengths past the end).
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ParamDescriptorLib.h"
#include "ParamFlash.h"
#include "crc_utils.h"
#include "paramflash_image_support.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace paramflashtest;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, because both
// stream iterators are then already at the end.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of this statement, so the file is complete on disk
// before the caller reads it back or detects its kind.
void WriteAll(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// --- CRC-32 and byte swaps

TEST(ParamFlashCrc, KnownAnswers) {
  // The nine ASCII digits are the usual CRC-32 check input; both the shared helper and the image
  // module's own function must give the known check value 0xCBF43926.
  const char* check = "123456789";
  EXPECT_EQ(crc_utils::CRC32(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
  EXPECT_EQ(ParamFlashCRC32(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
  const char* fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(crc_utils::CRC32(reinterpret_cast<const uint8_t*>(fox), std::strlen(fox)), 0x414FA339u);
  // Empty input gives 0 because the initial and final inversions cancel with no bytes between
  // them; a null pointer with length 0 must not be touched.
  EXPECT_EQ(crc_utils::CRC32(nullptr, 0), 0u);
  const uint8_t zeros[4] = {0, 0, 0, 0};
  // Zero bytes do not give a zero CRC, so an erased or zeroed block still fails a check against a
  // real CRC.
  EXPECT_EQ(crc_utils::CRC32(zeros, 4), 0x2144DF1Cu);
  // Continuing over a second part equals one pass over both.
  EXPECT_EQ(crc_utils::CRC32Update(crc_utils::CRC32(reinterpret_cast<const uint8_t*>(check), 4),
                                   reinterpret_cast<const uint8_t*>(check) + 4, 5),
            0xCBF43926u);
  // The swaps reverse byte order, for example 0x1234 becomes 0x3412 and 0x12345678 becomes
  // 0x78563412.
  EXPECT_EQ(ParamFlashU16Swap(0x1234), 0x3412);
  EXPECT_EQ(ParamFlashU32Swap(0x12345678u), 0x78563412u);
}

TEST(ParamFlashCrc, EncryptionChangesNothing) {
  std::vector<uint8_t> b = BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  const std::vector<uint8_t> before = b;
  // The encrypt call reports false; comparing the whole vector afterwards shows that no byte was
  // changed either.
  EXPECT_FALSE(ParamFlashEncryptBuffer(b.data(), static_cast<uint32_t>(b.size())));
  EXPECT_EQ(b, before);
}

// --- header layouts

TEST(ParamFlashHeader, K3LayoutIsBigEndianWithRevisionFirst) {
  // 00 00 7F 54 = revision 32596; a 4-byte data block 11 22 33 44.
  std::vector<uint8_t> b(20, 0);
  // Revision 32596 is 0x00007F54, so in the big-endian field at 0 only bytes 2 and 3 are non-zero.
  b[2] = 0x7F, b[3] = 0x54;
  // Data length 4 lies in the lowest byte of the big-endian length field that starts at offset 4.
  b[7] = 4;
  b[16] = 0x11, b[17] = 0x22, b[18] = 0x33, b[19] = 0x44;
  // Sealed by hand in order: the data CRC at 8 covers bytes 16 to 19, then the header CRC at 12
  // covers bytes 0 to 11, which include the data CRC just stored.
  const uint32_t dataCrc = crc_utils::CRC32(b.data() + 16, 4);
  PutBe32(b, 8, dataCrc);
  PutBe32(b, 12, crc_utils::CRC32(b.data(), 12));
  ParamFlash f(FLASH_TYPE_K3_PARAMCONFIG, b.data(), static_cast<uint32_t>(b.size()));
  EXPECT_TRUE(f.integrityCheck());
  EXPECT_EQ(f.getSvnRev(), 32596u);
  // Big-endian, so the most significant byte of the data CRC sits at offset 8.
  EXPECT_EQ(b[8], dataCrc >> 24);  // the CRC in the header's byte order
  // The header CRC covers bytes 0 to 11 only: changing it alone breaks only the header check.
  b[12] ^= 1;
  // Only the header CRC itself was flipped, so the data CRC at 8 still matches and the reported
  // reason must be the header CRC.
  EXPECT_EQ(ParamFlash(FLASH_TYPE_K3_PARAMCONFIG, b.data(), 20).check(), IMAGE_CHECK_HEADER_CRC);
}

TEST(ParamFlashHeader, K7LayoutIsLittleEndianWithSixteenBitRevision) {
  // A 32-byte header followed by a 4-byte data block.
  std::vector<uint8_t> b(36, 0);
  // Byte 0 holds 1, as SealK7 writes it and as kind detection expects of a K7 parameter image.
  b[0] = 1;
  b[4] = 4;  // data length 4
  // Little-endian, low byte first: 0x36C1 is 14017.
  b[16] = 0xC1, b[17] = 0x36;  // revision 14017 (0x36C1)
  b[18] = 0xEE;                // upper half of a 32-bit field: not part of the 16-bit revision
  b[32] = 0x11, b[33] = 0x22, b[34] = 0x33, b[35] = 0x44;
  const uint32_t dataCrc = crc_utils::CRC32(b.data() + 32, 4);
  PutLe32(b, 12, dataCrc);
  // The header CRC covers bytes 0 to 27, which include the revision bytes, the stray 0xEE at 18
  // and the data CRC at 12.
  PutLe32(b, 28, crc_utils::CRC32(b.data(), 28));
  ParamFlash f(FLASH_TYPE_K7_PARAMCONFIG, b.data(), static_cast<uint32_t>(b.size()));
  EXPECT_TRUE(f.integrityCheck());
  EXPECT_EQ(f.getSvnRev(), 14017u);
  // Little-endian, so the data CRC's lowest byte is at offset 12.
  EXPECT_EQ(b[12], dataCrc & 0xFF);
  // Header bytes outside the named fields are covered by the header CRC and carried unchanged.
  ASSERT_TRUE(f.updateHeader());
  // Resealing must reproduce every byte, 0xEE at 18 included, so the resealed image equals the
  // input exactly.
  EXPECT_EQ(f.getParamConfigBinary().data, b);
}

TEST(ParamFlashHeader, RefreshStoresDataCrcBeforeHeaderCrc) {
  std::vector<uint8_t> b = BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  // Offset 100 lies in the data block (16 to 4095), so only the data CRC stops matching; the
  // header bytes and their CRC are unchanged.
  b[100] ^= 0xFF;  // data changed behind the header's back
  ParamFlash f(FLASH_TYPE_K3_PARAMCONFIG, b.data(), static_cast<uint32_t>(b.size()));
  EXPECT_EQ(f.check(), IMAGE_CHECK_DATA_CRC);
  ASSERT_TRUE(f.updateHeader());  // an explicit seal of an image being built
  const std::vector<uint8_t> out = f.getParamConfigBinary().data;
  // The expected CRCs are recomputed from the output here, independently of the module.
  const uint32_t dataCrc = crc_utils::CRC32(out.data() + 16, kK3DataLength);
  // Reads the big-endian data CRC field at 8 back by hand.
  EXPECT_EQ((uint32_t(out[8]) << 24) | (out[9] << 16) | (out[10] << 8) | out[11], dataCrc);
  const uint32_t headerCrc = crc_utils::CRC32(out.data(), 12);
  // The header CRC must cover the new data CRC; had the header been sealed before the data CRC was
  // stored, this value would be stale and the integrity check below would fail.
  EXPECT_EQ((uint32_t(out[12]) << 24) | (out[13] << 16) | (out[14] << 8) | out[15], headerCrc);
  EXPECT_TRUE(f.integrityCheck());
}

// --- round trips of every kind

struct ValueAt {
  // The parameter to probe.
  t_param param;
  // 1, 2 or 4.
  unsigned size;      // bytes per item
  uint64_t position;  // where item 0 lies in the image
};

// One case per image kind: a name for the test, the kind to open, the revision sealed into the
// header, and the values to probe.
struct KindCase {
  const char* name;
  t_flash_type kind;
  uint32_t revision;
  std::vector<ValueAt> values;
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class ParamFlashRoundTrip : public ::testing::TestWithParam<KindCase> {
 protected:
  // Each test gets its own scratch directory for the file it saves.
  testsupport::ScratchDir scratch_;
};

// One value per item: distinct bytes in every position so a misplaced or reversed byte shows.
uint32_t TestValue(unsigned size, unsigned item) {
  // Item 0 of size 4 is 0xA1B2C3D4 and item 1 is 0xA2B3C4D5; size 2 keeps the low half (0xC3D4 for
  // item 0), size 1 the low byte (0xD4).
  const uint32_t v = 0xA1B2C3D4u + item * 0x01010101u;
  return size == 4 ? v : size == 2 ? (v & 0xFFFF) : (v & 0xFF);
}

TEST_P(ParamFlashRoundTrip, ValuesLandAtTheirPositionsInTheKindsByteOrder) {
  const KindCase& c = GetParam();
  // The K7 kinds store values little-endian; every other kind stores them big-endian.
  const bool k7 = c.kind == FLASH_TYPE_K7_PARAMCONFIG || c.kind == FLASH_TYPE_K7_FULL;
  // The image depends on the kind: 4096 bytes for parameter images, 0x3000 for K3 full, 0x1F3000
  // for K4 full, 0xA000 for K7 full.
  ParamFlash f(c.kind, BuildImage(c.kind, c.revision).data(), static_cast<uint32_t>(BuildImage(c.kind, c.revision).size()));
  ASSERT_TRUE(f.integrityCheck()) << f.lastError();
  // The revision read from the header must equal the one sealed into it.
  EXPECT_EQ(f.getSvnRev(), c.revision);

  for (const ValueAt& v : c.values) {
    // Labels any failure inside the loop with the parameter being probed.
    SCOPED_TRACE(v.param);
    // Reading before writing checks the position: every byte of the fill pattern is known, (offset
    // * 7 + 3) modulo 256.
    const std::vector<uint32_t> before = f.readParameterValue(v.param);
    ASSERT_FALSE(before.empty()) << f.lastError();
    // What the pattern holds at the position, in the kind's byte order.
    const std::vector<uint8_t> img = f.getParamConfigBinary().data;
    // Builds item 0 from the image bytes. For K3 mdio_slave_conf at 20, bytes 0x8F (20*7+3) and
    // 0x96 give 0x8F96; a K7 kind puts the first byte lowest instead.
    uint32_t expect0 = 0;
    for (unsigned i = 0; i < v.size; ++i) {
      const uint32_t byte = img[v.position + i];
      expect0 |= k7 ? byte << (8 * i) : byte << (8 * (v.size - 1 - i));
    }
    EXPECT_EQ(before[0], expect0);

    std::vector<uint32_t> items;
    // As many items as the parameter holds, because a shorter list is refused.
    for (unsigned i = 0; i < before.size(); ++i) items.push_back(TestValue(v.size, i));
    ASSERT_TRUE(f.writeParameterValue(v.param, items)) << f.lastError();
    // A read straight after the write must return exactly the written items.
    EXPECT_EQ(f.readParameterValue(v.param), items);
    // Item 0's bytes at its position: most significant first except in the K7 kinds.
    const std::vector<uint8_t> out = f.getParamConfigBinary().data;
    for (unsigned i = 0; i < v.size; ++i) {
      // Same byte order rule as above, now checked on the bytes written.
      const unsigned shift = k7 ? 8 * i : 8 * (v.size - 1 - i);
      EXPECT_EQ(out[v.position + i], static_cast<uint8_t>(items[0] >> shift)) << "byte " << i;
    }
    // Each write must leave the image sealed, so the checks pass after every single value.
    EXPECT_TRUE(f.integrityCheck());
  }

  // Saved and loaded again from the file, every value reads back equal.
  const std::string path = scratch_.file(std::string(c.name) + ".bin");
  // Saving and reloading covers the path-based constructor and the file writer.
  ASSERT_TRUE(f.save(path));
  ParamFlash g(c.kind, path);
  // Opening a valid file keeps the requested kind rather than falling back to none.
  ASSERT_EQ(g.getFlashType(), c.kind);
  EXPECT_TRUE(g.integrityCheck());
  for (const ValueAt& v : c.values) EXPECT_EQ(g.readParameterValue(v.param), f.readParameterValue(v.param));
  // The file on disk must be byte for byte the image held in memory.
  EXPECT_EQ(ReadAll(path), f.getParamConfigBinary().data);
}

// K3 32596: watchdog1_timer (1 byte) at 22, mdio_slave_conf (2) at 20, plconfig_manufacturer_dak_1 (4)
// at 51, plconfig_manufacturer_nid (7 x 1) at 28. K4 33394: enableCWMP (1) at 3729,
// retry_min_wait_interval (4) at 3730, mdio_slave_conf (2) at 20 in block A; in block B
// manufacturer_connection_request_username (256 x 1) at 4092, manufacturer_periodic_inform_interval
// (4) at 5116. K7 14017: watchdog1_timer (1) at 34, powermgr_standby_timeout (2) at 616, led_control
// (4) at 652.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ParamFlashRoundTrip,
    ::testing::Values(
        KindCase{"k3_paramconfig", FLASH_TYPE_K3_PARAMCONFIG, 32596,
                 {{watchdog1_timer, 1, 22}, {mdio_slave_conf, 2, 20}, {plconfig_manufacturer_dak_1, 4, 51},
                  {plconfig_manufacturer_nid, 1, 28}}},
        KindCase{"k3_full", FLASH_TYPE_K3_FULL, 32596,
                 {{watchdog1_timer, 1, 0x1000 + 22}, {mdio_slave_conf, 2, 0x1000 + 20},
                  {plconfig_manufacturer_dak_1, 4, 0x1000 + 51}}},
        KindCase{"k4_paramconfig_a", FLASH_TYPE_K4_PARAMCONFIG_A, 33394,
                 {{enableCWMP, 1, 3729}, {retry_min_wait_interval, 4, 3730}, {mdio_slave_conf, 2, 20}}},
        KindCase{"k4_paramconfig_b", FLASH_TYPE_K4_PARAMCONFIG_B, 33394,
                 {{manufacturer_connection_request_username, 1, 16},
                  {manufacturer_periodic_inform_interval, 4, 5116 - 4076}}},
        KindCase{"k4_full_a", FLASH_TYPE_K4_FULL_A, 33394,
                 {{enableCWMP, 1, 0x100000 + 3729}, {retry_min_wait_interval, 4, 0x100000 + 3730},
                  {mdio_slave_conf, 2, 0x100000 + 20}}},
        KindCase{"k4_full_b", FLASH_TYPE_K4_FULL_B, 33394,
                 {{manufacturer_connection_request_username, 1, 0x1F2010},
                  {manufacturer_periodic_inform_interval, 4, 0x1F2000 + 5116 - 4076}}},
        KindCase{"k7_paramconfig", FLASH_TYPE_K7_PARAMCONFIG, 14017,
                 {{watchdog1_timer, 1, 34}, {powermgr_standby_timeout, 2, 616}, {led_control, 4, 652}}},
        KindCase{"k7_full", FLASH_TYPE_K7_FULL, 14017,
                 {{watchdog1_timer, 1, 0x9000 + 34}, {powermgr_standby_timeout, 2, 0x9000 + 616},
                  {led_control, 4, 0x9000 + 652}}}),
    [](const ::testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

TEST(ParamFlashValues, SixteenBitItemBytesPerFamily) {
  // 4096 is the size of a K3 parameter image as BuildImage makes it.
  ParamFlash k3(FLASH_TYPE_K3_PARAMCONFIG, BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596).data(), 4096);
  ASSERT_TRUE(k3.writeParameterValue(mdio_slave_conf, {0x1234}));
  // K3 is big-endian: 0x12 at the lower offset.
  EXPECT_EQ(k3.getParamConfigBinary().data[20], 0x12);
  EXPECT_EQ(k3.getParamConfigBinary().data[21], 0x34);
  ParamFlash k7(FLASH_TYPE_K7_PARAMCONFIG, BuildImage(FLASH_TYPE_K7_PARAMCONFIG, 14017).data(), 4096);
  ASSERT_TRUE(k7.writeParameterValue(powermgr_standby_timeout, {0x1234}));
  // K7 is little-endian: 0x34 at the lower offset.
  EXPECT_EQ(k7.getParamConfigBinary().data[616], 0x34);
  EXPECT_EQ(k7.getParamConfigBinary().data[617], 0x12);
  // Items are cut to their width; a longer list writes its first count items only.
  ASSERT_TRUE(k7.writeParameterValue(powermgr_standby_timeout, {0xABCD5678, 0x9999}));
  EXPECT_EQ(k7.readParameterValue(powermgr_standby_timeout), (std::vector<uint32_t>{0x5678}));
}

TEST(ParamFlashValues, ChangedValuesReadBackEqualAfterManyWrites) {
  // Every parameter of the K7 revision gets a value of its own; all of them read back afterwards.
  ParamFlash f(FLASH_TYPE_K7_PARAMCONFIG, BuildImage(FLASH_TYPE_K7_PARAMCONFIG, 14017).data(), 4096);
  // Every parameter written, with its items, to be read back once all writes are done.
  std::vector<std::pair<t_param, std::vector<uint32_t>>> written;
  // Counts across all parameters, so no two items get the same value.
  unsigned n = 0;
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K7, 14017)) {
    t_ParamDescriptorAttributes d;
    ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K7, p, 14017, d));
    // endOffset past 32 + 4064 = 4096 would lie beyond the one-block test image, so such
    // parameters are skipped.
    if (d.endOffset() > 32 + kK7DataLength) continue;  // beyond the test image's block
    std::vector<uint32_t> items;
    // Values are masked to the item width so the read-back list can equal the written one.
    const uint32_t mask = d.elementSize == 4 ? 0xFFFFFFFFu : d.elementSize == 2 ? 0xFFFFu : 0xFFu;
    // For example n = 1 gives 0x9E3779B9, masked to 0xB9 for a 1-byte item.
    for (unsigned i = 0; i < d.elementCount; ++i) items.push_back((0x9E3779B9u * (++n)) & mask);
    ASSERT_TRUE(f.writeParameterValue(p, items)) << d.name << ": " << f.lastError();
    written.emplace_back(p, items);
  }
  // Makes sure the loop really covered many parameters, so the test cannot pass with almost
  // nothing written.
  ASSERT_GT(written.size(), 100u);
  // Reading only after every write shows any later write that spilled into an earlier parameter.
  for (const auto& w : written) EXPECT_EQ(f.readParameterValue(w.first), w.second) << w.first;
  EXPECT_TRUE(f.integrityCheck());
}

TEST(ParamFlashValues, UnknownRevisionReadsNothingAndRefusesWrites) {
  // The image is sealed correctly, so any refusal below comes from its revision alone.
  std::vector<uint8_t> b = BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 12345);
  ParamFlash f(FLASH_TYPE_K3_PARAMCONFIG, b.data(), static_cast<uint32_t>(b.size()));
  ASSERT_TRUE(f.integrityCheck());
  EXPECT_TRUE(f.readParameterValue(watchdog1_timer).empty());
  EXPECT_FALSE(f.writeParameterValue(watchdog1_timer, {1}));
  // The refused write must leave every byte, the CRC fields included, as it was.
  EXPECT_EQ(f.getParamConfigBinary().data, b);
}

TEST(ParamFlashValues, FewerItemsThanTheParameterHoldsAreRefused) {
  std::vector<uint8_t> b = BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  ParamFlash f(FLASH_TYPE_K3_PARAMCONFIG, b.data(), static_cast<uint32_t>(b.size()));
  // Three items for a parameter of seven.
  EXPECT_FALSE(f.writeParameterValue(plconfig_manufacturer_nid, {1, 2, 3}));  // 7 items
  EXPECT_EQ(f.getParamConfigBinary().data, b);
}

TEST(ParamFlashValues, GivenDescriptorPlacesTheValue) {
  ParamFlash f(FLASH_TYPE_K3_PARAMCONFIG, BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596).data(), 4096);
  t_ParamDescriptorAttributes d;
  // A descriptor built by hand sets the position directly; the parameter id passed with it does
  // not decide where the value goes.
  d.channel = PARAM_CHANNEL_K3;
  d.offset = 1000;
  d.elementCount = 2;
  d.elementSize = PARAM_ITEM_SIZE_2;
  // Big-endian K3 items: 0xBEEF becomes BE EF and 0x0102 becomes 01 02 at offsets 1000 to 1003.
  ASSERT_TRUE(f.writeParameterValue(watchdog1_timer, d, {0xBEEF, 0x0102}));
  const std::vector<uint8_t> out = f.getParamConfigBinary().data;
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 1000, out.begin() + 1004), (std::vector<uint8_t>{0xBE, 0xEF, 1, 2}));
  EXPECT_TRUE(f.integrityCheck());
  // Inside the header, or past the data block: refused.
  d.offset = 8;
  EXPECT_FALSE(f.writeParameterValue(watchdog1_timer, d, {1, 2}));
  // Offset 4094 plus two 2-byte items ends at 4098, past the 4096-byte image.
  d.offset = 16 + kK3DataLength - 2;
  EXPECT_FALSE(f.writeParameterValue(watchdog1_timer, d, {1, 2}));
  // 0xFFFFFFFF plus 4 wraps to 3 in 32 bits; the write must still be refused.
  d.offset = 0xFFFFFFFFu;
  EXPECT_FALSE(f.writeParameterValue(watchdog1_timer, d, {1, 2}));
}

// --- kind detection

struct DetectCase {
  const char* name;
  // The bytes written as the whole test file.
  std::vector<uint8_t> head;
  // Which file kind the caller says it is: parameter image or full flash.
  t_bin_img_file_type file;
  // Whether detection must succeed.
  bool ok;
  // The kind expected when it succeeds.
  t_flash_type kind;
};
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class ParamFlashDetect : public ::testing::TestWithParam<DetectCase> {
 protected:
  testsupport::ScratchDir scratch_;
};

TEST_P(ParamFlashDetect, KindFromTheFirstBytes) {
  const DetectCase& c = GetParam();
  const std::string path = scratch_.file("image.bin");
  WriteAll(path, c.head);
  t_flash_type kind = FLASH_TYPE_NONE;
  // The detected kind is compared only on success; on failure its value is not checked here.
  EXPECT_EQ(ParamFlashGetFlashType(path, c.file, kind), c.ok);
  if (c.ok) {
    EXPECT_EQ(kind, c.kind);
  }
}

// At least four bytes are needed; 00 00 xx xx reads as K3 and 01 00 00 00 as K7; a full flash
// starting 99 00 00 FF is K3 and any other full flash K7; file kind 2 is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, ParamFlashDetect,
    ::testing::Values(DetectCase{"k3_revision_32596", {0, 0, 0x7F, 0x54, 0, 0}, BIN_IMG_FILE_PARAMCONFIG, true,
                                 FLASH_TYPE_K3_PARAMCONFIG},
                      DetectCase{"k3_low_byte_only", {0, 0, 0, 1}, BIN_IMG_FILE_PARAMCONFIG, true,
                                 FLASH_TYPE_K3_PARAMCONFIG},
                      DetectCase{"k7_begins_1_0_0_0", {1, 0, 0, 0, 9}, BIN_IMG_FILE_PARAMCONFIG, true,
                                 FLASH_TYPE_K7_PARAMCONFIG},
                      DetectCase{"k3_full_99_00_00_ff", {0x99, 0, 0, 0xFF}, BIN_IMG_FILE_FULL_FLASH, true,
                                 FLASH_TYPE_K3_FULL},
                      DetectCase{"other_full_is_k7", {0x99, 0, 0, 0xFE}, BIN_IMG_FILE_FULL_FLASH, true,
                                 FLASH_TYPE_K7_FULL},
                      DetectCase{"three_bytes_is_no_image", {0, 0, 0x7F}, BIN_IMG_FILE_PARAMCONFIG, false,
                                 FLASH_TYPE_NONE},
                      DetectCase{"empty_is_no_image", {}, BIN_IMG_FILE_FULL_FLASH, false, FLASH_TYPE_NONE},
                      DetectCase{"unknown_file_kind", {0, 0, 0x7F, 0x54}, static_cast<t_bin_img_file_type>(2), false,
                                 FLASH_TYPE_NONE}),
    [](const ::testing::TestParamInfo<DetectCase>& i) { return std::string(i.param.name); });

TEST(ParamFlashDetectMissing, MissingFileIsNoImage) {
  t_flash_type kind = FLASH_TYPE_K3_FULL;
  // The kind is preset to K3_FULL to show that a failed detection leaves it untouched.
  EXPECT_FALSE(ParamFlashGetFlashType("/nonexistent/dir/image.bin", BIN_IMG_FILE_PARAMCONFIG, kind));
  EXPECT_EQ(kind, FLASH_TYPE_K3_FULL);
}

// --- corruption table

struct Corruption {
  const char* name;
  // Opening with a kind other than the one built simulates a wrong-kind file.
  t_flash_type built;   // the kind the image was built as
  t_flash_type opened;  // the kind it is opened as
  // Changes the built image before it is opened.
  void (*damage)(std::vector<uint8_t>&);
  // The reason the check must report.
  tE_ImageCheck expected;
};
void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }

// Shrinks the image to n bytes, cutting off its header or data.
void Truncate(std::vector<uint8_t>& b, size_t n) { b.resize(n); }

class ParamFlashCorruption : public ::testing::TestWithParam<Corruption> {};

TEST_P(ParamFlashCorruption, RefusedWithItsReasonAndNeverResealed) {
  const Corruption& c = GetParam();
  // The revision follows the built kind's family, so the image is valid until it is damaged.
  std::vector<uint8_t> b = BuildImage(c.built, c.built == FLASH_TYPE_K7_PARAMCONFIG || c.built == FLASH_TYPE_K7_FULL ? 14017 : 32596);
  c.damage(b);
  ParamFlash f(c.opened, b.data(), static_cast<uint32_t>(b.size()));
  // On failure, prints the reason as text as well as the enum value.
  EXPECT_EQ(f.check(), c.expected) << ImageCheckText(f.check());
  EXPECT_FALSE(f.integrityCheck());
  const t_param p = watchdog1_timer;
  // A write must be refused on any failed check.
  EXPECT_FALSE(f.writeParameterValue(p, {0x5A}));
  EXPECT_FALSE(f.lastError().empty());
  // Nothing was written: no value and no fresh CRC.
  EXPECT_EQ(f.getParamConfigBinary().data, b);
  // Where the header or its data lies beyond the image, reading and even an explicit seal must
  // fail too.
  if (c.expected == IMAGE_CHECK_NO_HEADER || c.expected == IMAGE_CHECK_DATA_PAST_END) {
    EXPECT_TRUE(f.readParameterValue(p).empty());
    EXPECT_FALSE(f.updateHeader());  // not even an explicit seal can cover bytes that are not there
    EXPECT_EQ(f.getParamConfigBinary().data, b);
  }
}

// K7 length 4064 is stored E0 0F 00 00; read big-endian by K3 it is 0xE00F0000, far past the end,
// and the K3 length read little-endian is the same. A 4096-byte image opened as K3 full has no
// room for a header at 0x1000; a 0x3000 one opened as K7 full has none at 0x9000.
INSTANTIATE_TEST_SUITE_P(
    Images, ParamFlashCorruption,
    ::testing::Values(
        Corruption{"empty", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG, [](auto& b) { Truncate(b, 0); },
                   IMAGE_CHECK_NO_HEADER},
        Corruption{"k3_truncated_in_header", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG,
                   [](auto& b) { Truncate(b, 15); }, IMAGE_CHECK_NO_HEADER},
        Corruption{"k7_truncated_in_header", FLASH_TYPE_K7_PARAMCONFIG, FLASH_TYPE_K7_PARAMCONFIG,
                   [](auto& b) { Truncate(b, 31); }, IMAGE_CHECK_NO_HEADER},
        Corruption{"k3_truncated_in_data", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG,
                   [](auto& b) { Truncate(b, 4095); }, IMAGE_CHECK_DATA_PAST_END},
        Corruption{"k7_full_truncated_in_data", FLASH_TYPE_K7_FULL, FLASH_TYPE_K7_FULL,
                   [](auto& b) { Truncate(b, 0x9000 + 100); }, IMAGE_CHECK_DATA_PAST_END},
        Corruption{"k3_full_truncated_before_block", FLASH_TYPE_K3_FULL, FLASH_TYPE_K3_FULL,
                   [](auto& b) { Truncate(b, 0x1000 + 8); }, IMAGE_CHECK_NO_HEADER},
        Corruption{"k3_length_max", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG,
                   [](auto& b) { PutBe32(b, 4, 0xFFFFFFFFu); }, IMAGE_CHECK_DATA_PAST_END},
        Corruption{"k3_length_one_past_end", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG,
                   [](auto& b) { PutBe32(b, 4, kK3DataLength + 1); }, IMAGE_CHECK_DATA_PAST_END},
        Corruption{"k7_length_max", FLASH_TYPE_K7_PARAMCONFIG, FLASH_TYPE_K7_PARAMCONFIG,
                   [](auto& b) { PutLe32(b, 4, 0xFFFFFFF0u); }, IMAGE_CHECK_DATA_PAST_END},
        Corruption{"k3_data_crc_wrong", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG,
                   [](auto& b) { b[2000] ^= 0x01; }, IMAGE_CHECK_DATA_CRC},
        Corruption{"k7_data_crc_wrong", FLASH_TYPE_K7_PARAMCONFIG, FLASH_TYPE_K7_PARAMCONFIG,
                   [](auto& b) { b[4095] ^= 0x80; }, IMAGE_CHECK_DATA_CRC},
        Corruption{"k3_header_crc_wrong", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG,
                   [](auto& b) { b[15] ^= 0x01; }, IMAGE_CHECK_HEADER_CRC},
        Corruption{"k3_revision_changed", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG,
                   [](auto& b) { b[3] ^= 0x01; }, IMAGE_CHECK_HEADER_CRC},
        Corruption{"k7_header_crc_wrong", FLASH_TYPE_K7_PARAMCONFIG, FLASH_TYPE_K7_PARAMCONFIG,
                   [](auto& b) { b[20] ^= 0x01; }, IMAGE_CHECK_HEADER_CRC},
        Corruption{"k7_image_opened_as_k3", FLASH_TYPE_K7_PARAMCONFIG, FLASH_TYPE_K3_PARAMCONFIG, [](auto&) {},
                   IMAGE_CHECK_DATA_PAST_END},
        Corruption{"k3_image_opened_as_k7", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K7_PARAMCONFIG, [](auto&) {},
                   IMAGE_CHECK_DATA_PAST_END},
        Corruption{"k3_image_opened_as_full", FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K3_FULL, [](auto&) {},
                   IMAGE_CHECK_NO_HEADER},
        Corruption{"k3_full_opened_as_k7_full", FLASH_TYPE_K3_FULL, FLASH_TYPE_K7_FULL, [](auto&) {},
                   IMAGE_CHECK_NO_HEADER}),
    [](const ::testing::TestParamInfo<Corruption>& i) { return std::string(i.param.name); });

TEST(ParamFlashCorruptionData, ShortBlockKeepsParametersBeyondItOut) {
  // A consistent image whose data block ends before the parameter: its checks pass, but the value
  // lies outside what the CRC covers, so it is neither read nor written.
  std::vector<uint8_t> b = BuildImage(FLASH_TYPE_K7_PARAMCONFIG, 14017);
  // The image now ends at 600 bytes.
  b.resize(600);
  // Data length 568 makes the block end exactly at 600, so both CRCs match: watchdog1_timer at 34
  // lies inside, powermgr_standby_timeout at 616 outside.
  SealK7(b, 0, 14017, 600 - 32);
  ParamFlash f(FLASH_TYPE_K7_PARAMCONFIG, b.data(), static_cast<uint32_t>(b.size()));
  ASSERT_TRUE(f.integrityCheck());
  EXPECT_FALSE(f.readParameterValue(watchdog1_timer).empty());       // at 34: inside
  EXPECT_TRUE(f.readParameterValue(powermgr_standby_timeout).empty());  // at 616: outside
  EXPECT_FALSE(f.writeParameterValue(powermgr_standby_timeout, {1}));
  EXPECT_EQ(f.getParamConfigBinary().data, b);
  // The exact error text for a parameter beyond the data block.
  EXPECT_EQ(f.lastError(), "parameter lies outside the image data");
}

// --- files

TEST(ParamFlashFile, UnreadableFileIsKindNone) {
  // A file that cannot be read leaves the object with kind none, whatever kind was asked for.
  ParamFlash f(FLASH_TYPE_K3_PARAMCONFIG, "/nonexistent/dir/image.bin");
  EXPECT_EQ(f.getFlashType(), FLASH_TYPE_NONE);
  EXPECT_FALSE(f.integrityCheck());
  EXPECT_EQ(f.getSvnRev(), 0u);
  EXPECT_TRUE(f.readParameterValue(watchdog1_timer).empty());
  EXPECT_FALSE(f.writeParameterValue(watchdog1_timer, {1}));
  // Saving an object with no image fails for a path as well as for a buffer.
  EXPECT_FALSE(f.save(std::string("/tmp/never-written.bin")));
  unsigned char* buffer = nullptr;
  unsigned int size = 0;
  EXPECT_FALSE(f.save(buffer, size));
  // The error from the failed load is still reported after the failed saves.
  EXPECT_NE(f.lastError().find("cannot open"), std::string::npos);
  // A kind outside 0 to 7 has no image either.
  const std::vector<uint8_t> b = BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  // Kind 9 lies outside 0 to 7, so even a valid image is not taken.
  EXPECT_EQ(ParamFlash(static_cast<t_flash_type>(9), b.data(), 4096).getFlashType(), FLASH_TYPE_NONE);
}

TEST(ParamFlashFile, SaveReplacesTheFileOnlyWhenComplete) {
  testsupport::ScratchDir scratch;
  const std::string path = scratch.file("out.bin");
  // An existing 3-byte file that the save must replace completely.
  WriteAll(path, {1, 2, 3});
  ParamFlash f(FLASH_TYPE_K3_PARAMCONFIG, BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596).data(), 4096);
  ASSERT_TRUE(f.save(path));
  EXPECT_EQ(ReadAll(path), f.getParamConfigBinary().data);
  // A folder that does not exist: false, and nothing is left behind anywhere.
  EXPECT_FALSE(f.save(scratch.file("missing/out.bin")));
  size_t files = 0;
  // Only out.bin is a regular file in the scratch directory: no partial or temporary file stays
  // behind.
  for (const auto& e : fs::directory_iterator(scratch.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);

  unsigned char* buffer = new unsigned char[3];
  unsigned int size = 0;
  ASSERT_TRUE(f.save(buffer, size));
  // The buffer form reports the full image size, 4096 bytes.
  EXPECT_EQ(size, 4096u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + size), f.getParamConfigBinary().data);
  delete[] buffer;
}

TEST(ParamFlashFile, MergeTakesTheOtherImagesSpan) {
  testsupport::ScratchDir scratch;
  // One full K4 image opened twice: kind A uses the block at 0x100000 and kind B the one at
  // 0x1F2000.
  const std::vector<uint8_t> full = BuildImage(FLASH_TYPE_K4_FULL_A, 33394);
  ParamFlash a(FLASH_TYPE_K4_FULL_A, full.data(), static_cast<uint32_t>(full.size()));
  ParamFlash b(FLASH_TYPE_K4_FULL_B, full.data(), static_cast<uint32_t>(full.size()));
  ASSERT_TRUE(a.writeParameterValue(retry_min_wait_interval, {0x11223344}));
  ASSERT_TRUE(b.writeParameterValue(manufacturer_periodic_inform_interval, {0x55667788}));
  const std::string path = scratch.file("merged.bin");
  // The 4096 bytes at 0x1F2000 come from b, the rest from a, so each object's own write survives
  // in the merged file.
  ASSERT_TRUE(a.mergeAndSave(path, &b, 0x1F2000, 4096));
  // Reloaded from the merged file as both kinds, each reads its own block.
  ParamFlash ma(FLASH_TYPE_K4_FULL_A, path), mb(FLASH_TYPE_K4_FULL_B, path);
  EXPECT_EQ(ma.readParameterValue(retry_min_wait_interval), (std::vector<uint32_t>{0x11223344}));
  EXPECT_EQ(mb.readParameterValue(manufacturer_periodic_inform_interval), (std::vector<uint32_t>{0x55667788}));
  EXPECT_TRUE(ma.integrityCheck());
  EXPECT_TRUE(mb.integrityCheck());

  // Refused: no other image, a kind other than 4 and 5, a span past either image.
  const std::string other = scratch.file("refused.bin");
  // No other image.
  EXPECT_FALSE(a.mergeAndSave(other, nullptr, 0x1F2000, 4096));
  ParamFlash k3(FLASH_TYPE_K3_PARAMCONFIG, BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596).data(), 4096);
  // Either side of kind other than the K4 full kinds is refused.
  EXPECT_FALSE(a.mergeAndSave(other, &k3, 0, 16));
  EXPECT_FALSE(k3.mergeAndSave(other, &a, 0, 16));
  // 0x1F2000 + 0x2000 = 0x1F4000 lies past the 0x1F3000-byte images.
  EXPECT_FALSE(a.mergeAndSave(other, &b, 0x1F2000, 0x2000));
  // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits; the span must still be refused.
  EXPECT_FALSE(a.mergeAndSave(other, &b, 0xFFFFFFF0u, 0x20));
  // None of the refused merges may create the file.
  EXPECT_FALSE(fs::exists(other));
}

}  // namespace
