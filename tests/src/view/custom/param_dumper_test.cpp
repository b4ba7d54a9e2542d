// The image dumpers against a scripted bridge that answers every parameter of a revision's table with
// values of its own: the K3 and K7 images equal ones built independently from those values and pass
// the header check; plconfig_prev_state is stored as 0; answers whose item size or count differs from
// the table abort the dump without writing past the parameter; the list forms read only the listed
// parameters; the TR-069 dumper splits the values between image A and image B.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "ParamConfigDumper.h"
#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"
#include "ParamFlash.h"
#include "crc_utils.h"
#include "t_param.h"

namespace {

using Raw = tS_ParamRawRead;

// The value every item of a parameter holds on the scripted adapter.
uint32_t ItemValue(const t_ParamDescriptorAttributes& d, unsigned i) {
  // Placing the flash index in each byte and adding a step per item index gives every item of
  // every parameter its own value. For example, flashIndex 2 and item 1 give 0x02020202 +
  // 0x00070003 = 0x02090205, and 0x02090205 XOR 0x5A5A5A5A is 0x5853585F.
  const uint32_t v = (uint32_t{d.flashIndex} * 0x01010101u + i * 0x00070003u) ^ 0x5A5A5A5Au;
  // The value is cut to the item width so it fits the parameter. From the example above, a 2-byte
  // item holds 0x585F and a 1-byte item holds 0x5F.
  return d.elementSize == PARAM_ITEM_SIZE_4 ? v : d.elementSize == PARAM_ITEM_SIZE_2 ? (v & 0xFFFF) : (v & 0xFF);
}

// Stands in for the adapter. Each GetParam answer is built from the descriptor table of the
// bridge's own revision and channel, and every request is logged in reads. The public fields let a
// test withhold the chip line or revision, fail chosen reads, or replace an answer outright.
class ScriptedBridge : public IParamDumpBridge {
 public:
  ScriptedBridge(engine_app::tE_ChipLine line, uint32_t revision, t_param_channel channel)
      : m_line(line), m_revision(revision), m_channel(channel) {}

  // The chip line is written even when m_hasLine is false. The return value alone tells the dumper
  // that no line is known.
  bool GetChipLine(engine_app::tE_ChipLine& line) override {
    line = m_line;
    return m_hasLine;
  }
  bool GetParamConfigSVNver(uint32_t& revision) override {
    revision = m_revision;
    return m_hasRevision;
  }
  // The parameter is logged before any check, so failed and rejected reads are counted too.
  // MissingAnswersAbort relies on this to see exactly where the dump stopped.
  bool GetParam(uint32_t revision, t_param param, t_param_channel channel, Raw& out) override {
    Raw* result = &out;
    reads.push_back(param);
    if (revision != m_revision || channel != m_channel || failRead.count(param)) return false;
    t_ParamDescriptorAttributes d;
    // A parameter that is not in this revision's table for the channel is refused like a failed
    // read.
    if (!ParamDescriptorLibGetParamAttribs(channel, param, revision, d)) return false;
    result->element_size = static_cast<uint16_t>(d.elementSize);
    result->element_count = d.elementCount;
    result->values.clear();
    for (unsigned i = 0; i < d.elementCount; ++i) result->values.push_back(ItemValue(d, i));
    // An override is applied after the table-built answer and replaces its size, count and values
    // whole. This lets a test send answers whose size or count disagree with the table.
    auto o = override.find(param);
    if (o != override.end()) *result = o->second;
    return true;
  }

  // Both are true by default. Setting one to false makes the matching query fail while still
  // filling in the value.
  bool m_hasLine = true, m_hasRevision = true;
  std::map<t_param, Raw> override;
  std::set<t_param> failRead;
  // Holds every GetParam call in call order, including the ones that returned false.
  std::vector<t_param> reads;

 private:
  engine_app::tE_ChipLine m_line;
  uint32_t m_revision;
  t_param_channel m_channel;
};

// The image an adapter's values make, built here without the dumper: fill, values at their offsets
// (big-endian for K3, little-endian for K7, plconfig_prev_state 0), then the header.
std::vector<uint8_t> Expected(t_param_channel channel, uint32_t revision, uint32_t* dataLength) {
  // K3 images are 0xFF filler except the last four bytes, which are zero (the K3 test reads them
  // back as 0). Other channels keep 0xFF through the end.
  std::vector<uint8_t> img(4096, 0xFF);
  if (channel == PARAM_CHANNEL_K3) std::fill(img.begin() + 4092, img.end(), 0);
  uint32_t length = 0;
  // Each item is written at d.offset + i * size. K3 puts the most significant byte first and K7
  // puts it last. For example, a 2-byte value 0x585F at offset 100 becomes 0x58, 0x5F on K3 and
  // 0x5F, 0x58 on K7.
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision)) {
    t_ParamDescriptorAttributes d;
    ParamDescriptorLibGetParamAttribs(channel, p, revision, d);
    const unsigned size = d.elementSize;
    for (unsigned i = 0; i < d.elementCount; ++i) {
      const uint32_t v = p == plconfig_prev_state ? 0 : ItemValue(d, i);
      for (unsigned b = 0; b < size; ++b)
        img.at(d.offset + i * size + b) =
            static_cast<uint8_t>(v >> (channel == PARAM_CHANNEL_K3 ? 8 * (size - 1 - b) : 8 * b));
    }
    // The data length counts only the bytes of the values, not any gaps between offsets.
    length += d.elementCount * size;
  }
  *dataLength = length;
  // The header bytes stay as filler here. The K3 test adds the header with buildImgDataHeader, and
  // the K7 test compares only from byte 32 on.
  return img;
}

uint32_t BE32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }
uint32_t LE32(const uint8_t* p) { return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]; }

TEST(ParamDumperTest, K3Revision32596) {
  ScriptedBridge bridge(engine_app::CHIP_LINE_OLDER_0, 32596, PARAM_CHANNEL_K3);
  std::vector<uint8_t> buffer(4096, 0xAB);
  unsigned int length = 0;
  // The buffer is prefilled with 0xAB, so any byte the dumper did not write stands out in the
  // comparisons below.
  ASSERT_TRUE(dumpParamsFromAdaptor(&bridge, buffer.data(), length));
  // A K3 dump always reports the full 4096-byte image, whatever its data length.
  EXPECT_EQ(length, 4096u);
  uint32_t dataLength = 0;
  std::vector<uint8_t> expected = Expected(PARAM_CHANNEL_K3, 32596, &dataLength);
  EXPECT_EQ(dataLength, 2995u);
  // The header is built by the library helper over the independently built image. This way the
  // whole-buffer comparison covers the header as well as the values.
  dumper_utils::buildImgDataHeader(expected.data(), dataLength, 32596);
  EXPECT_EQ(buffer, expected);
  // Header fields, values 16 to 3010, fill to 4091, zero last word.
  EXPECT_EQ(BE32(&buffer[0]), 32596u);
  // K3 header, all big-endian: revision at 0, data length at 4, CRC of the data at 8, and CRC of
  // the first 12 header bytes at 12.
  EXPECT_EQ(BE32(&buffer[4]), 2995u);
  EXPECT_EQ(BE32(&buffer[8]), crc_utils::CRC32(&buffer[16], 2995));
  EXPECT_EQ(BE32(&buffer[12]), crc_utils::CRC32(&buffer[0], 12));
  // The values start at byte 16, so 16 + 2995 = 3011 is the first filler byte.
  for (size_t i = 3011; i < 4092; ++i) ASSERT_EQ(buffer[i], 0xFF) << i;
  EXPECT_EQ(BE32(&buffer[4092]), 0u);
  // ParamFlash parses the dumped bytes on its own. This checks the image against a second reader,
  // not just against Expected.
  ParamFlash image(FLASH_TYPE_K3_PARAMCONFIG, buffer.data(), length);
  EXPECT_TRUE(image.integrityCheck());
  // plconfig_prev_state reads non-zero on the adapter and is stored as 0.
  t_ParamDescriptorAttributes prev;
  ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, plconfig_prev_state, 32596u, prev));
  // A non-zero adapter value makes the stored 0 a real rewrite rather than a coincidence.
  EXPECT_NE(ItemValue(prev, 0), 0u);
  EXPECT_EQ(image.readParameterValue(plconfig_prev_state), std::vector<uint32_t>{0});
  // One read per parameter of the table, in flash-index order.
  EXPECT_EQ(bridge.reads, ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K3, 32596u));
}

TEST(ParamDumperTest, K7Revision9045) {
  // Both chip lines must choose the K7 channel and produce the same image.
  for (auto line : {engine_app::CHIP_LINE_K7, engine_app::CHIP_LINE_K7_1216}) {
    ScriptedBridge bridge(line, 9045, PARAM_CHANNEL_K7);
    std::vector<uint8_t> buffer(4096, 0xAB);
    unsigned int length = 0;
    ASSERT_TRUE(dumpParamsFromAdaptor(&bridge, buffer.data(), length));
    // The K7 image is only a 32-byte header plus the 2748 data bytes: 32 + 2748 = 2780.
    EXPECT_EQ(length, 2780u);
    uint32_t dataLength = 0;
    const std::vector<uint8_t> expected = Expected(PARAM_CHANNEL_K7, 9045, &dataLength);
    EXPECT_EQ(dataLength, 2748u);
    // K7 header, all little-endian: 1 in byte 0, data length at 4, data CRC at 12, revision at 16,
    // and the CRC of bytes 0 to 27 at 28. The listed bytes are zero.
    EXPECT_EQ(buffer[0], 1);
    for (size_t i : {1, 2, 3, 8, 9, 10, 11, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(LE32(&buffer[4]), 2748u);
    EXPECT_EQ(LE32(&buffer[12]), crc_utils::CRC32(&buffer[32], 2748));
    EXPECT_EQ(LE32(&buffer[16]), 9045u);
    EXPECT_EQ(LE32(&buffer[28]), crc_utils::CRC32(&buffer[0], 28));
    // Only the data area is compared, because the expected image's header bytes are still filler.
    EXPECT_TRUE(std::equal(buffer.begin() + 32, buffer.begin() + 2780, expected.begin() + 32));
    EXPECT_EQ(buffer[2780], 0xAB);  // the caller's buffer is written only as far as the image
    ParamFlash image(FLASH_TYPE_K7_PARAMCONFIG, buffer.data(), length);
    EXPECT_TRUE(image.integrityCheck());
    EXPECT_EQ(image.readParameterValue(plconfig_prev_state), std::vector<uint32_t>{0});
  }
}

TEST(ParamDumperTest, AnswersThatDisagreeWithTheTableAbort) {
  // Pick a 1-byte parameter and a multi-item one of the K3 table.
  t_param one = plconfig_prev_state;
  t_param many = t_param(0);
  t_ParamDescriptorAttributes dMany;
  // The loop does not break, so `many` ends up as the last 1-byte parameter with more than four
  // items in flash-index order.
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K3, 32596u)) {
    t_ParamDescriptorAttributes d;
    ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, p, 32596u, d);
    if (d.elementCount > 4 && d.elementSize == PARAM_ITEM_SIZE_1) {
      many = p;
      dMany = d;
    }
  }
  // Fails the test when the table has no such parameter.
  ASSERT_GT(dMany.elementCount, 4u);
  struct Case {
    const char* what;
    t_param param;
    Raw raw;
  };
  // Each Raw is given as {item size, item count, values}.
  Raw twoBytes{2, 1, {1}};
  // Sixty-four extra items would run well past the end of the parameter's bytes if they were
  // placed.
  Raw more{1, static_cast<uint16_t>(dMany.elementCount + 64), std::vector<uint32_t>(dMany.elementCount + 64, 0xEE)};
  Raw fewer{1, static_cast<uint16_t>(dMany.elementCount - 1), std::vector<uint32_t>(dMany.elementCount - 1, 0xEE)};
  Raw size3{3, 1, {1}};
  // The count claims one item but three values come back.
  Raw countLies{1, 1, {1, 2, 3}};
  const Case cases[] = {{"2-byte item where the table says 1", one, twoBytes},
                        {"more items than the table", many, more},
                        {"fewer items than the table", many, fewer},
                        {"3-byte items", one, size3},
                        {"count and values disagree", one, countLies}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each bad answer is tried on both the K3 and the K7 dumper.
    for (auto line : {engine_app::CHIP_LINE_OLDER_0, engine_app::CHIP_LINE_K7}) {
      const bool k7 = line == engine_app::CHIP_LINE_K7;
      ScriptedBridge bridge(line, k7 ? 9045 : 32596, k7 ? PARAM_CHANNEL_K7 : PARAM_CHANNEL_K3);
      bridge.override[c.param] = c.raw;
      std::vector<uint8_t> buffer(4096, 0xAB);
      // Length starts at 7 so the test can see that a failed dump leaves it alone.
      unsigned int length = 7;
      EXPECT_FALSE(dumpParamsFromAdaptor(&bridge, buffer.data(), length));
      EXPECT_EQ(length, 7u);
      // On failure no byte of the caller's buffer changes, not even the ones for parameters read
      // before the bad answer.
      EXPECT_EQ(buffer, std::vector<uint8_t>(4096, 0xAB));
    }
  }
  // Direct placement: an answer with more items never writes past its parameter.
  ScriptedBridge bridge(engine_app::CHIP_LINE_OLDER_0, 32596, PARAM_CHANNEL_K3);
  ParamConfigDumperK3 dumper(&bridge);
  // Called directly, SaveParamValue refuses the oversized answer even before any image exists.
  EXPECT_FALSE(dumper.SaveParamValue(more, PARAM_CHANNEL_K3, many));  // no image yet
}

TEST(ParamDumperTest, MissingAnswersAbort) {
  std::vector<uint8_t> buffer(4096, 0xAB);
  unsigned int length = 0;
  // A null bridge is rejected.
  EXPECT_FALSE(dumpParamsFromAdaptor(nullptr, buffer.data(), length));
  ScriptedBridge noLine(engine_app::CHIP_LINE_OLDER_0, 32596, PARAM_CHANNEL_K3);
  noLine.m_hasLine = false;
  EXPECT_FALSE(dumpParamsFromAdaptor(&noLine, buffer.data(), length));
  // The chip-line query comes before any parameter read, so a missing line stops the dump with no
  // reads.
  EXPECT_TRUE(noLine.reads.empty());
  ScriptedBridge noRevision(engine_app::CHIP_LINE_OLDER_0, 32596, PARAM_CHANNEL_K3);
  noRevision.m_hasRevision = false;
  EXPECT_FALSE(dumpParamsFromAdaptor(&noRevision, buffer.data(), length));
  ScriptedBridge unknown(engine_app::CHIP_LINE_OLDER_0, 12345, PARAM_CHANNEL_K3);
  // Revision 12345 has no table, so the dump fails before it asks for a single value.
  EXPECT_FALSE(dumpParamsFromAdaptor(&unknown, buffer.data(), length));
  EXPECT_TRUE(unknown.reads.empty());
  ScriptedBridge failing(engine_app::CHIP_LINE_K7, 9045, PARAM_CHANNEL_K7);
  const std::vector<t_param> order = ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K7, 9045u);
  // One read in the middle of the K7 table is made to fail.
  failing.failRead.insert(order[order.size() / 2]);
  EXPECT_FALSE(dumpParamsFromAdaptor(&failing, buffer.data(), length));
  // Reads stop at the failed one: with 100 parameters, index 50 fails and 51 reads are logged.
  EXPECT_EQ(failing.reads.size(), order.size() / 2 + 1);  // stops at the failed read
  EXPECT_EQ(buffer, std::vector<uint8_t>(4096, 0xAB));
}

TEST(ParamDumperTest, ListFormsReadOnlyTheListedParameters) {
  const std::vector<t_param> order = ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K3, 32596u);
  ASSERT_GT(order.size(), 10u);
  // Listed out of order, plus one the table lacks.
  std::vector<t_param> list = {order[7], order[2], plconfig_prev_state, t_param(4000)};
  ScriptedBridge bridge(engine_app::CHIP_LINE_OLDER_0, 32596, PARAM_CHANNEL_K3);
  // The buffer is prefilled with zero, so a 0xFF byte later proves the dumper wrote its own
  // filler.
  std::vector<uint8_t> buffer(4096, 0);
  unsigned int length = 0;
  ASSERT_TRUE(dumpParamsFromAdaptor(&bridge, list, buffer.data(), length));
  std::vector<t_param> expectedReads;
  // Reads follow the table's flash-index order, kept to the listed parameters, and ignore the
  // order of the list.
  for (t_param p : order)
    if (p == order[7] || p == order[2] || p == plconfig_prev_state) expectedReads.push_back(p);
  EXPECT_EQ(bridge.reads, expectedReads);
  uint32_t expectedLength = 0;
  std::set<uint32_t> placed;
  for (t_param p : expectedReads) {
    t_ParamDescriptorAttributes d;
    ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, p, 32596u, d);
    // The header's data length counts only the listed parameters.
    expectedLength += d.elementCount * d.elementSize;
    // Records every byte that a listed parameter occupies, from offset up to endOffset.
    for (uint32_t i = d.offset; i < d.endOffset(); ++i) placed.insert(i);
  }
  EXPECT_EQ(BE32(&buffer[4]), expectedLength);
  // Every byte between the header and the last word that no listed parameter covers must hold
  // filler.
  for (uint32_t i = 16; i < 4092; ++i) {
    if (!placed.count(i)) {
      ASSERT_EQ(buffer[i], 0xFF) << i;  // every other value keeps the fill
    }
  }
  ParamFlash image(FLASH_TYPE_K3_PARAMCONFIG, buffer.data(), length);
  EXPECT_TRUE(image.integrityCheck());
}

// A TR-069 table of a revision no real table has, with values at the edges of image A and B.
constexpr uint32_t kFixtureRev = 4242;
// Builds a TR-069 descriptor from the given name, flash index, count, size and offset. Other
// attributes keep their defaults.
t_ParamDescriptorAttributes D(const char* name, unsigned flash, unsigned count, t_param_itemSize size, unsigned offset) {
  t_ParamDescriptorAttributes d;
  d.channel = PARAM_CHANNEL_K4_TR069;
  d.name = name;
  d.flashIndex = static_cast<uint16_t>(flash);
  d.elementCount = static_cast<uint16_t>(count);
  d.elementSize = size;
  d.offset = offset;
  return d;
}
// Seven parameters under kFixtureRev. Offset 4091 is the last byte of image A, offset 4092 starts
// image B at its byte 16, and offset 8168 fills B's last four bytes.
void FixtureTables() {
  ParamDescriptorFactory* f = ParamDescriptorFactory::getInstance();
  f->addParamDescriptorAttributes(url, kFixtureRev, D("url", 1, 4, PARAM_ITEM_SIZE_1, 16));
  f->addParamDescriptorAttributes(plconfig_prev_state, kFixtureRev, D("plconfig_prev_state", 2, 1, PARAM_ITEM_SIZE_1, 20));
  f->addParamDescriptorAttributes(stun_client_wait_time, kFixtureRev,
                                  D("stun_client_wait_time", 3, 1, PARAM_ITEM_SIZE_2, 22));
  f->addParamDescriptorAttributes(periodic_inform_interval, kFixtureRev,
                                  D("periodic_inform_interval", 4, 1, PARAM_ITEM_SIZE_4, 24));
  f->addParamDescriptorAttributes(enableCWMP, kFixtureRev, D("enableCWMP", 5, 1, PARAM_ITEM_SIZE_1, 4091));
  f->addParamDescriptorAttributes(manufacturer_connection_request_username, kFixtureRev,
                                  D("manufacturer_connection_request_username", 6, 3, PARAM_ITEM_SIZE_1, 4092));
  f->addParamDescriptorAttributes(manufacturer_periodic_inform_interval, kFixtureRev,
                                  D("manufacturer_periodic_inform_interval", 7, 1, PARAM_ITEM_SIZE_4, 8168));
}

class TR69DumperTest : public ::testing::Test {
 protected:
  // The library is closed before the fixture source is installed and closed again afterwards.
  // TearDown also clears the source, so later tests see the normal tables.
  void SetUp() override {
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(&FixtureTables);
  }
  void TearDown() override {
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(nullptr);
  }
};

TEST_F(TR69DumperTest, ValuesSplitBetweenImageAAndImageB) {
  ScriptedBridge bridge(engine_app::CHIP_LINE_OLDER_0, kFixtureRev, PARAM_CHANNEL_K4_TR069);
  // The overrides give each parameter a value that can be recognised in the images.
  bridge.override[url] = Raw{1, 4, {'h', 't', 't', 'p'}};
  bridge.override[plconfig_prev_state] = Raw{1, 1, {1}};
  bridge.override[stun_client_wait_time] = Raw{2, 1, {0x1234}};
  bridge.override[periodic_inform_interval] = Raw{4, 1, {0xA1B2C3D4}};
  bridge.override[enableCWMP] = Raw{1, 1, {0x77}};
  bridge.override[manufacturer_connection_request_username] = Raw{1, 3, {'a', 'b', 'c'}};
  bridge.override[manufacturer_periodic_inform_interval] = Raw{4, 1, {0x01020304}};
  TR69ParamConfigDumper dumper(&bridge);
  ASSERT_EQ(dumper.Exec(), TR69ParamConfigDumper::DONE);
  // Parameters below offset 4092 go to image A: 4 (url) + 1 + 2 + 4 + 1 (enableCWMP) = 12 bytes.
  // The rest go to image B: 3 + 4 = 7 bytes.
  EXPECT_EQ(dumper.DataLength(TR69ParamConfigDumper::IMG_A), 4u + 1 + 2 + 4 + 1);
  EXPECT_EQ(dumper.DataLength(TR69ParamConfigDumper::IMG_B), 3u + 4);
  std::vector<uint8_t> a(4096), b(4096);
  dumper.getImageData(a.data(), TR69ParamConfigDumper::IMG_A);
  dumper.getImageData(b.data(), TR69ParamConfigDumper::IMG_B);
  EXPECT_EQ(std::string(a.begin() + 16, a.begin() + 20), "http");
  // The adapter answered 1 here.
  EXPECT_EQ(a[20], 0);  // plconfig_prev_state stored as 0
  // TR-069 values are stored big-endian, so 0x1234 becomes 0x12, 0x34.
  EXPECT_EQ(a[22], 0x12);
  EXPECT_EQ(a[23], 0x34);
  EXPECT_EQ(BE32(&a[24]), 0xA1B2C3D4u);
  EXPECT_EQ(a[4091], 0x77);  // offset 4091: the last byte of image A
  EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 19), "abc");  // offset 4092: byte 16 of image B
  // Image B's bytes sit 4076 below the parameter offset: 4092 - 4076 = 16 for the username and
  // 8168 - 4076 = 4092 here.
  EXPECT_EQ(BE32(&b[8168 - 4076]), 0x01020304u);
  EXPECT_EQ(BE32(&a[0]), kFixtureRev);
  // The header layout matches K3: revision at 0, data length at 4, data CRC at 8, header CRC at
  // 12.
  EXPECT_EQ(BE32(&a[4]), 12u);
  EXPECT_EQ(BE32(&b[4]), 7u);
  EXPECT_EQ(BE32(&a[12]), crc_utils::CRC32(&a[0], 12));
  // Image B's data CRC covers data-length bytes (7) starting at byte 16.
  EXPECT_EQ(BE32(&b[8]), crc_utils::CRC32(&b[16], 7));
  // The rest of both images stays zero.
  for (size_t i = 28; i < 4091; ++i) ASSERT_EQ(a[i], 0) << i;
  for (size_t i = 19; i < 4092; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST_F(TR69DumperTest, ResultCodes) {
  {
    ScriptedBridge bridge(engine_app::CHIP_LINE_OLDER_0, kFixtureRev, PARAM_CHANNEL_K4_TR069);
    bridge.m_hasRevision = false;
    EXPECT_EQ(TR69ParamConfigDumper(&bridge).Exec(), TR69ParamConfigDumper::NO_REVISION);
  }
  {
    // Revision 1 has no TR-069 table, so NOT_SUPPORTED is returned.
    ScriptedBridge bridge(engine_app::CHIP_LINE_OLDER_0, 1, PARAM_CHANNEL_K4_TR069);
    EXPECT_EQ(TR69ParamConfigDumper(&bridge).Exec(), TR69ParamConfigDumper::NOT_SUPPORTED);
  }
  {
    ScriptedBridge bridge(engine_app::CHIP_LINE_OLDER_0, kFixtureRev, PARAM_CHANNEL_K4_TR069);
    bridge.failRead.insert(enableCWMP);
    EXPECT_EQ(TR69ParamConfigDumper(&bridge).Exec(), TR69ParamConfigDumper::READ_FAILED);
  }
  // The answers for enableCWMP are checked in turn: a 2-byte item, two items, and 200 items where
  // the table has one 1-byte item at offset 4091. Each must end in PLACE_FAILED.
  const Raw bad[] = {Raw{2, 1, {1}}, Raw{1, 2, {1, 2}}, Raw{1, 200, std::vector<uint32_t>(200, 9)}};
  for (const Raw& r : bad) {
    ScriptedBridge bridge(engine_app::CHIP_LINE_OLDER_0, kFixtureRev, PARAM_CHANNEL_K4_TR069);
    bridge.override[enableCWMP] = r;
    TR69ParamConfigDumper dumper(&bridge);
    EXPECT_EQ(dumper.Exec(), TR69ParamConfigDumper::PLACE_FAILED);
  }
}

}  // namespace
