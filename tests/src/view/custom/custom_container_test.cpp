// The parameter container over fixture images of each family: loads from image files and packages
// (and the loads that must leave nothing behind), the typed setters and getters, the change counts
// per source, writes to the adapter through a scripted bridge, and the package rebuilt on save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "IParamEngineBridge.h"
#include "custom_container_support.h"
#include "untar.h"

namespace {

namespace fs = std::filesystem;
using namespace customtest;

// An engine bridge whose chip line and write results the test sets; it records every write.
class ScriptedBridge : public IParamEngineBridge {
 public:
  // When false, GetChipLine returns false and leaves its argument untouched. A buffer load with
  // DATA_SOURCE_ADAPTER then fails, the same as a load with no bridge at all.
  bool answers = true;
  // The chip line reported to the container. It starts as K7, so an adapter buffer is read as a K7
  // image unless a case picks another line.
  engine_app::tE_ChipLine line = engine_app::CHIP_LINE_K7;
  // Looked up with operator[], so a parameter never named here is inserted as false and its write
  // succeeds. Cases set an entry to true to make one write fail, and clear the map to make every
  // write succeed again.
  std::map<t_param, bool> fails;  // parameters whose write fails
  // One entry per SetParam call, in call order, holding the parameter and its items widened to
  // uint32_t. Cases compare both the order of parameters and the values against what was changed.
  std::vector<std::pair<t_param, std::vector<uint32_t>>> writes;
  std::vector<int> widths;  // item width of each write, negative for a list write

  bool GetChipLine(engine_app::tE_ChipLine& out) override {
    if (answers) out = line;
    return answers;
  }
  // Each scalar overload records a one-item list with its byte width, and each list overload
  // copies the elements widened to uint32_t with the negative width. A case can therefore tell
  // whether the container wrote a scalar or a list, and at what size.
  bool SetParam(const t_param& p, const uint8_t& v) override { return Record(p, {v}, 1); }
  bool SetParam(const t_param& p, const uint16_t& v) override { return Record(p, {v}, 2); }
  bool SetParam(const t_param& p, const uint32_t& v) override { return Record(p, {v}, 4); }
  bool SetParam(const t_param& p, const std::vector<uint8_t>& v) override { return Record(p, {v.begin(), v.end()}, -1); }
  bool SetParam(const t_param& p, const std::vector<uint16_t>& v) override { return Record(p, {v.begin(), v.end()}, -2); }
  bool SetParam(const t_param& p, const std::vector<uint32_t>& v) override { return Record(p, v, -4); }

 private:
  // The write is recorded before its result is decided, so a failed write still appears in writes.
  // That is how a case can see that the container stopped right after the failing write rather
  // than before it.
  bool Record(const t_param& p, std::vector<uint32_t> v, int width) {
    writes.emplace_back(p, std::move(v));
    widths.push_back(width);
    return !fails[p];
  }
};

// Points the system's temporary folder at a scratch folder of the test, so that what a load extracts
// (and leaves behind) can be counted.
class TempFolderScope {
 public:
  // Keeps the caller's TMPDIR, if there was one, and creates the folder before pointing TMPDIR at
  // it. Anything a package load extracts through the system's temporary folder then lands where
  // EntriesBelow can count it.
  explicit TempFolderScope(const std::string& folder) {
    const char* old = std::getenv("TMPDIR");
    had_ = old != nullptr;
    if (had_) old_ = old;
    fs::create_directories(folder);
    setenv("TMPDIR", folder.c_str(), 1);
  }
  // Puts TMPDIR back, or removes it if it was unset before, so later tests see the original
  // environment. old_ is a copy, so a setenv call cannot change it.
  ~TempFolderScope() {
    if (had_)
      setenv("TMPDIR", old_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

 private:
  bool had_ = false;
  std::string old_;
};

// Counts every file and folder at any depth, but not the folder itself, so zero means nothing was
// left behind. The folder must exist, because the std::filesystem iterator throws otherwise;
// TempFolderScope creates it.
size_t EntriesBelow(const std::string& folder) {
  size_t n = 0;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) ++n;
  return n;
}

// A package of the given members (name, bytes) in this order.
std::string Package(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
  // Members are added in vector order, and the whole archive comes back as one string, ready to be
  // written to a .tvk file or cut short.
  testsupport::TarBuilder tar;
  for (const auto& m : members) tar.Add(m.first, AsString(m.second));
  return tar.Finish();
}

// Short member contents that are neither images nor tar headers. They are compared byte for byte
// after a package is rebuilt, to show these members pass through unchanged.
const std::vector<uint8_t> kHwVersion = {'h', 'w', ':', '1', '\n'};
const std::vector<uint8_t> kReadme = {'r', 'e', 'a', 'd', ' ', 'm', 'e', '\n'};

// --- loads from image files

struct FileLoadCase {
  // kind is the fixture image written, and source is what a load of it must report. other is a
  // different file source that a second Load must refuse while the image is held. channel is the
  // family that GetFlashChannel must report.
  t_flash_type kind;
  tE_dataSource source;
  tE_dataSource other;
  t_param_channel channel;
};

class ContainerFileLoads : public ::testing::TestWithParam<FileLoadCase> {};

TEST_P(ContainerFileLoads, LoadsOnceAndReportsTheImage) {
  const FileLoadCase& c = GetParam();
  LoadedContainer l(c.kind);
  ASSERT_TRUE(l.loaded);
  CustomParamContainer& box = l.container;
  EXPECT_TRUE(box.IsInit());
  EXPECT_EQ(box.GetSource(), c.source);
  EXPECT_EQ(box.GetFlashType(), c.kind);
  EXPECT_EQ(box.GetFlashSVNRev(), RevisionOf(c.kind));
  EXPECT_EQ(box.GetFlashChannel(), c.channel);
  EXPECT_TRUE(box.IsFlashSVNRevisionSupported());
  engine_app::tS_ChipInfo chip;
  EXPECT_FALSE(box.GetChipInfo(chip));  // only adapter loads carry one

  // The hardware code is read through its own parameter, which is not in the list.
  ParamFlash image(c.kind, l.path);
  const std::vector<uint32_t> code = image.readParameterValue(hardware_code);
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(box.GetHardwareCode(), code[0]);
  EXPECT_EQ(box.Size(), 0u);

  // Loaded: the same source again is true, another false; the image stays.
  const std::string second = l.dir.file("second.bin");
  // The second file carries revision 1. If the second Load replaced the held image, GetFlashSVNRev
  // would no longer match RevisionOf(kind), which the check below makes visible.
  WriteBytes(second, paramflashtest::BuildImage(c.kind, 1));
  EXPECT_TRUE(box.Load(c.source, second));
  EXPECT_FALSE(box.Load(c.other, second));
  EXPECT_EQ(box.GetFlashSVNRev(), RevisionOf(c.kind));

  // Unload returns true and clears both the init flag and the source, so the container is back in
  // the state WithoutAnImage checks.
  EXPECT_TRUE(box.Unload());
  EXPECT_FALSE(box.IsInit());
  EXPECT_EQ(box.GetSource(), DATA_SOURCE_NONE);
}

// Each family pairs its kind with a different "other" source, so all three file sources are
// covered as the refused one. Cases are named by the numeric value of the kind.
INSTANTIATE_TEST_SUITE_P(
    Families, ContainerFileLoads,
    ::testing::Values(FileLoadCase{FLASH_TYPE_K3_PARAMCONFIG, DATA_SOURCE_PARAMCONFIG, DATA_SOURCE_TVK, PARAM_CHANNEL_K3},
                      FileLoadCase{FLASH_TYPE_K7_PARAMCONFIG, DATA_SOURCE_PARAMCONFIG, DATA_SOURCE_FULL_FLASH, PARAM_CHANNEL_K7},
                      FileLoadCase{FLASH_TYPE_K3_FULL, DATA_SOURCE_FULL_FLASH, DATA_SOURCE_PARAMCONFIG, PARAM_CHANNEL_K3},
                      FileLoadCase{FLASH_TYPE_K7_FULL, DATA_SOURCE_FULL_FLASH, DATA_SOURCE_TVK, PARAM_CHANNEL_K7}),
    [](const ::testing::TestParamInfo<FileLoadCase>& info) { return "kind" + std::to_string(info.param.kind); });

// A default-constructed container, with no bridge and nothing loaded, must refuse or report "none"
// through every query and setter. Its revision reads 0xFFFFFFFF, which is -1 as int32_t.
TEST(ContainerLoads, WithoutAnImage) {
  CustomParamContainer box;
  EXPECT_FALSE(box.IsInit());
  EXPECT_EQ(box.GetSource(), DATA_SOURCE_NONE);
  EXPECT_EQ(box.GetFlashSVNRev(), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<int32_t>(box.GetFlashSVNRev()), -1);
  EXPECT_EQ(box.GetFlashChannel(), PARAM_CHANNEL_NONE);
  EXPECT_EQ(box.GetFlashType(), FLASH_TYPE_NONE);
  EXPECT_FALSE(box.IsFlashSVNRevisionSupported());
  EXPECT_FALSE(box.AddParam(board_options));
  EXPECT_EQ(box.GetCustomParam(board_options), nullptr);
  EXPECT_EQ(box.GetHardwareCode(), 0);
  EXPECT_EQ(box.GetNumParamsModified(), 0);
  uint8_t v = 0;
  EXPECT_FALSE(box.GetParamValue(board_options, v));
  EXPECT_FALSE(box.SetParamValue(board_options, uint8_t{1}));
  EXPECT_FALSE(box.SaveToAdaptor());
  // The count is preset to 7, so the check below shows that SaveContentToAdaptor sets it to 0 even
  // when it fails.
  int count = 7;
  EXPECT_FALSE(box.SaveContentToAdaptor(count));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(box.SaveToTVK("/nonexistent/x.tvk"));
  EXPECT_FALSE(box.SaveContent(DATA_SOURCE_PARAMCONFIG, "/nonexistent/x.bin"));
  EXPECT_FALSE(box.SaveContent(DATA_SOURCE_NONE, "/nonexistent/x.bin"));
  // The vector is pre-filled, so an empty result shows that GetParamNames clears its output rather
  // than only appending to it.
  std::vector<t_param> names = {board_options};
  box.GetParamNames(names);
  EXPECT_TRUE(names.empty());
}

// Revision 1234 is unknown to the descriptor tables. The image still loads, but the revision is
// reported as unsupported, each parameter is unsupported, and the hardware code reads 0, the same
// as with no image.
TEST(ContainerLoads, UnknownRevisionLoadsButIsNotSupported) {
  testsupport::ScratchDir dir;
  WriteBytes(dir.file("old.bin"), paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 1234));
  CustomParamContainer box;
  ASSERT_TRUE(box.Load(DATA_SOURCE_PARAMCONFIG, dir.file("old.bin")));
  EXPECT_FALSE(box.IsFlashSVNRevisionSupported());
  ASSERT_TRUE(box.AddParam(board_options));  // support is not checked when adding
  EXPECT_FALSE(box.IsParamSupportedInTheFlash(board_options));
  EXPECT_EQ(box.GetHardwareCode(), 0);
}

TEST(ContainerLoads, DamagedImageIsNeverKept) {
  testsupport::ScratchDir dir;
  struct Case {
    const char* what;
    tE_dataSource source;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> badData = Image(FLASH_TYPE_K7_PARAMCONFIG);
  badData[100] ^= 0xFF;  // the data no longer matches its CRC
  std::vector<uint8_t> badFull = Image(FLASH_TYPE_K3_FULL);
  badFull[0x1000 + 13] ^= 0x01;  // header CRC
  std::vector<uint8_t> cut = Image(FLASH_TYPE_K3_PARAMCONFIG);
  cut.resize(2000);  // ends inside its data block
  const Case cases[] = {
      {"data CRC", DATA_SOURCE_PARAMCONFIG, badData},
      {"header CRC of a full image", DATA_SOURCE_FULL_FLASH, badFull},
      {"cut short", DATA_SOURCE_PARAMCONFIG, cut},
      {"three bytes", DATA_SOURCE_PARAMCONFIG, {1, 2, 3}},
      {"empty file", DATA_SOURCE_FULL_FLASH, {}},
  };
  // Each damaged case uses a fresh container, which must reject the load and stay empty. The same
  // container must then accept a sound image, which a failed load that kept a source or an image
  // would block through the already-loaded rule.
  for (const Case& c : cases) {
    WriteBytes(dir.file("bad.bin"), c.bytes);
    CustomParamContainer box;
    EXPECT_FALSE(box.Load(c.source, dir.file("bad.bin"))) << c.what;
    EXPECT_FALSE(box.IsInit()) << c.what;
    EXPECT_EQ(box.GetSource(), DATA_SOURCE_NONE) << c.what;
    EXPECT_FALSE(box.AddParam(board_options)) << c.what;
    // Nothing was kept, so a sound image loads next.
    WriteBytes(dir.file("good.bin"), Image(FLASH_TYPE_K7_PARAMCONFIG));
    EXPECT_TRUE(box.Load(DATA_SOURCE_PARAMCONFIG, dir.file("good.bin"))) << c.what;
  }
  // A path that does not exist fails the same way as a damaged file.
  CustomParamContainer box;
  EXPECT_FALSE(box.Load(DATA_SOURCE_PARAMCONFIG, dir.file("missing.bin")));
  EXPECT_FALSE(box.IsInit());
}

// The file form of Load with DATA_SOURCE_ADAPTER, and the buffer form with a file source, both end
// the process with this message rather than returning false. EXPECT_DEATH runs each block in a
// child process.
TEST(ContainerLoadsDeathTest, UnknownSourceIsFatal) {
  testsupport::ScratchDir dir;
  WriteBytes(dir.file("image.bin"), Image(FLASH_TYPE_K3_PARAMCONFIG));
  EXPECT_DEATH(
      {
        CustomParamContainer box;
        box.Load(DATA_SOURCE_ADAPTER, dir.file("image.bin"));
      },
      "Cannot create CustomParamContainer");
  EXPECT_DEATH(
      {
        ScriptedBridge bridge;
        CustomParamContainer box(&bridge);
        const uint8_t b[4] = {};
        box.Load(DATA_SOURCE_PARAMCONFIG, b, 4, engine_app::tS_ChipInfo());
      },
      "Cannot create CustomParamContainer");
}

// --- loads from packages

TEST(ContainerPackages, TheLastParamconfigMemberIsTheImage) {
  // The package holds a text member, a folder entry, and two parameter images: a K3 one in a
  // subfolder and a K7 paramconfig.bin last. The container reports K7 and its revision, so the
  // last member named paramconfig is the one loaded.
  testsupport::ScratchDir dir;
  TempFolderScope tmp(dir.file("tmp"));
  const std::string pkg = dir.file("two.tvk");
  testsupport::TarBuilder tar;
  tar.Add("hw_version.txt", AsString(kHwVersion));
  // Typeflag '5' marks a tar directory entry. It is extracted as no file, which is why three files
  // are expected below and not four.
  tar.Add("cfg/", "", '5');
  tar.Add("cfg/paramconfig_k3.bin", AsString(Image(FLASH_TYPE_K3_PARAMCONFIG)));
  tar.Add("paramconfig.bin", AsString(Image(FLASH_TYPE_K7_PARAMCONFIG)));
  {
    // The inner scope closes the stream, so every byte is flushed to disk before Load reads the
    // package.
    std::ofstream f(pkg, std::ios::binary);
    f << tar.Finish();
  }
  CustomParamContainer box;
  ASSERT_TRUE(box.Load(DATA_SOURCE_TVK, pkg));
  EXPECT_EQ(box.GetSource(), DATA_SOURCE_TVK);
  EXPECT_EQ(box.GetFlashChannel(), PARAM_CHANNEL_K7);
  EXPECT_EQ(box.GetFlashSVNRev(), kK7Rev);
  // Extracted files keep member order, so index 1 is the K3 member in the subfolder.
  const std::vector<std::string> files = box.GetExtractedFiles();
  ASSERT_EQ(files.size(), 3u);  // the folder member is no file
  for (const std::string& f : files) EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_EQ(fs::path(files[1]).filename(), "paramconfig_k3.bin");
  // As with image files, the same source again is true and another source is false.
  EXPECT_TRUE(box.Load(DATA_SOURCE_TVK, pkg));
  EXPECT_FALSE(box.Load(DATA_SOURCE_PARAMCONFIG, pkg));
  // Unload removes every extracted file and leaves nothing in the temporary folder, so extraction
  // is tied to the loaded state.
  box.Unload();
  for (const std::string& f : files) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_EQ(EntriesBelow(dir.file("tmp")), 0u);
}

TEST(ContainerPackages, FailedLoadsLeaveNothingLoadedOrExtracted) {
  testsupport::ScratchDir dir;
  // A temporary folder whose own path names "paramconfig": only the members' paths may count.
  const std::string tmpFolder = dir.file("paramconfig_tmp");
  TempFolderScope tmp(tmpFolder);
  // Flipping one bit at byte 40 damages the K3 image, so a package with only this member has no
  // usable image.
  std::vector<uint8_t> damaged = Image(FLASH_TYPE_K3_PARAMCONFIG);
  damaged[40] ^= 0x10;
  // A sound two-member package, used only to be cut short. The first 512-byte header and 512 bytes
  // of padded text put the image's header at 1024 and its data at 1536. The cut at
  // 512+512+512+1000 = 2536 lands 1000 bytes into the image, and the cut at 1124 lands inside the
  // second header.
  const std::string whole = Package({{"hw_version.txt", kHwVersion}, {"paramconfig.bin", Image(FLASH_TYPE_K3_PARAMCONFIG)}});
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"no paramconfig member", Package({{"hw_version.txt", kHwVersion}, {"firmware.bin", kReadme}})},
      {"damaged paramconfig member", Package({{"hw_version.txt", kHwVersion}, {"paramconfig.bin", damaged}})},
      {"the second of two paramconfig members damaged",
       Package({{"paramconfig_a.bin", Image(FLASH_TYPE_K7_PARAMCONFIG)}, {"paramconfig_b.bin", damaged}})},
      {"truncated inside the image", whole.substr(0, 512 + 512 + 512 + 1000)},
      {"truncated inside a header", whole.substr(0, 512 + 512 + 100)},
      {"not a tar archive", std::string(1024, 'x')},
      {"empty", std::string()},
  };
  // Every case must fail with nothing loaded, no extracted files listed, and nothing left under
  // the temporary folder. That includes cases that extracted members before the failure was found.
  for (const Case& c : cases) {
    const std::string pkg = dir.file("bad.tvk");
    {
      std::ofstream f(pkg, std::ios::binary);
      f << c.bytes;
    }
    CustomParamContainer box;
    EXPECT_FALSE(box.Load(DATA_SOURCE_TVK, pkg)) << c.what;
    EXPECT_FALSE(box.IsInit()) << c.what;
    EXPECT_EQ(box.GetSource(), DATA_SOURCE_NONE) << c.what;
    EXPECT_TRUE(box.GetExtractedFiles().empty()) << c.what;
    EXPECT_EQ(EntriesBelow(tmpFolder), 0u) << c.what;
  }
  // A missing package creates nothing in the temporary folder either.
  CustomParamContainer box;
  EXPECT_FALSE(box.Load(DATA_SOURCE_TVK, dir.file("missing.tvk")));
  EXPECT_EQ(EntriesBelow(tmpFolder), 0u);
}

// --- setters and getters

TEST(ContainerSetters, ScalarListAndTextRules) {
  LoadedContainer l(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(l.loaded);
  CustomParamContainer& box = l.container;
  for (t_param p : {board_options, board_options2, board_options3, statinfo_user_sta_hfid, led_control})
    ASSERT_TRUE(box.AddParam(p));
  // Adding a parameter already in the list is true but does not add it twice, so Size stays 5.
  ASSERT_TRUE(box.AddParam(board_options));  // already there
  EXPECT_EQ(box.Size(), 5u);
  // A parameter absent from this K7 revision is still accepted into the list, but it is reported
  // as unsupported. nni_ctrl was never added.
  EXPECT_TRUE(box.AddParam(dynamicpwrctrl_mode));  // not in this K7 revision
  EXPECT_FALSE(box.IsParamSupportedInTheFlash(dynamicpwrctrl_mode));
  EXPECT_TRUE(box.IsParamInTheContainer(dynamicpwrctrl_mode));
  EXPECT_FALSE(box.IsParamInTheContainer(nni_ctrl));

  uint8_t b8 = 0;
  ASSERT_TRUE(box.GetParamValue(board_options, b8));
  // Scalar: unchanged is true and uncounted; changed is counted once per write.
  EXPECT_TRUE(box.SetParamValue(board_options, b8));
  EXPECT_EQ(box.GetNumParamsModified(), 0);
  EXPECT_FALSE(box.GetCustomParam(board_options)->IsAdaptorModified());
  EXPECT_TRUE(box.SetParamValue(board_options, static_cast<uint8_t>(b8 ^ 0x10)));
  EXPECT_EQ(box.GetNumParamsModified(), 1);
  EXPECT_TRUE(box.GetCustomParam(board_options)->IsAdaptorModified());
  // Wider numbers than the item are compared and stored at the item's width.
  EXPECT_TRUE(box.SetParamValue(board_options, static_cast<uint32_t>(0x100u | uint8_t(b8 ^ 0x10))));
  EXPECT_EQ(box.GetNumParamsModified(), 1);
  // Signed values are stored as their bit pattern at the item's width: -2 in 16 bits reads back as
  // 0xFFFE, and -1 in 32 bits as 0xFFFFFFFF.
  EXPECT_TRUE(box.SetParamValue(board_options2, int16_t{-2}));
  uint16_t b16 = 0;
  ASSERT_TRUE(box.GetParamValue(board_options2, b16));
  EXPECT_EQ(b16, 0xFFFE);
  EXPECT_TRUE(box.SetParamValue(board_options3, int32_t{-1}));
  unsigned long wide = 0;
  ASSERT_TRUE(box.GetParamValue(board_options3, wide));
  EXPECT_EQ(wide, 0xFFFFFFFFul);
  int8_t signedByte = 0;
  ASSERT_TRUE(box.GetParamValue(board_options, signedByte));
  EXPECT_EQ(static_cast<uint8_t>(signedByte), static_cast<uint8_t>(b8 ^ 0x10));
  // Three changing writes so far, one each to board_options, board_options2 and board_options3.
  EXPECT_EQ(box.GetNumParamsModified(), 3);
  // Not supported or not in the list: false, nothing counted.
  EXPECT_FALSE(box.SetParamValue(dynamicpwrctrl_mode, uint32_t{1}));
  EXPECT_FALSE(box.SetParamValue(nni_ctrl, uint8_t{1}));
  EXPECT_FALSE(box.GetParamValue(dynamicpwrctrl_mode, b8));
  EXPECT_EQ(box.GetNumParamsModified(), 3);

  // Lists: unchanged is false; a shorter list is refused; a longer one is cut to the element count.
  const t_ParamDescriptorAttributes hfid = Descriptor(FLASH_TYPE_K7_PARAMCONFIG, statinfo_user_sta_hfid);
  ASSERT_EQ(hfid.elementCount, 64);
  std::vector<uint8_t> current;
  ASSERT_TRUE(box.GetParamValue(statinfo_user_sta_hfid, current));
  ASSERT_EQ(current.size(), 64u);
  // Unlike a scalar, a list write that changes nothing returns false.
  EXPECT_FALSE(box.SetParamValue(statinfo_user_sta_hfid, current));
  // A 10-item list is refused even though its first item differs. The 80-item list is cut to 64,
  // so its changed item 63 is stored and the 0xEE tail is dropped.
  std::vector<uint8_t> shorter(current.begin(), current.begin() + 10);
  shorter[0] ^= 1;
  EXPECT_FALSE(box.SetParamValue(statinfo_user_sta_hfid, shorter));
  std::vector<uint8_t> longer = current;
  longer[63] ^= 1;
  longer.resize(80, 0xEE);
  EXPECT_TRUE(box.SetParamValue(statinfo_user_sta_hfid, longer));
  std::vector<uint8_t> after;
  ASSERT_TRUE(box.GetParamValue(statinfo_user_sta_hfid, after));
  EXPECT_EQ(after, std::vector<uint8_t>(longer.begin(), longer.begin() + 64));
  EXPECT_EQ(box.GetNumParamsModified(), 4);
  // The same items given as uint32_t compare equal, so the write is again refused as unchanged.
  std::vector<uint32_t> same32(after.begin(), after.end());
  EXPECT_FALSE(box.SetParamValue(statinfo_user_sta_hfid, same32));

  // Text: a 10-character name becomes 64 items, the name and 54 zeros.
  EXPECT_TRUE(box.SetParamValue(statinfo_user_sta_hfid, std::string("Living-Rm1")));
  std::vector<uint8_t> name;
  ASSERT_TRUE(box.GetParamValue(statinfo_user_sta_hfid, name));
  std::vector<uint8_t> expected = {'L', 'i', 'v', 'i', 'n', 'g', '-', 'R', 'm', '1'};
  expected.resize(64, 0);
  EXPECT_EQ(name, expected);
  // The const char* form pads the same way, finds the value unchanged and returns false.
  EXPECT_FALSE(box.SetParamValue(statinfo_user_sta_hfid, "Living-Rm1"));  // unchanged
  std::string text;
  ASSERT_TRUE(box.GetParamValue(statinfo_user_sta_hfid, text));
  // The string getter returns all 64 items, trailing NULs included, so the text is 64 characters
  // long and not 10.
  EXPECT_EQ(text, std::string("Living-Rm1") + std::string(54, '\0'));
  // A UTF-8 name is stored byte by byte, and storing it again changes nothing.
  EXPECT_TRUE(box.SetParamValue(statinfo_user_sta_hfid, std::string("K\xC3\xBC" "che")));
  EXPECT_FALSE(box.SetParamValue(statinfo_user_sta_hfid, std::string("K\xC3\xBC" "che")));
  EXPECT_EQ(box.GetNumParamsModified(), 6);
  EXPECT_FALSE(box.SetParamValue(nni_ctrl, std::string("x")));
  EXPECT_FALSE(box.GetParamValue(nni_ctrl, text));
  // For a listed but unsupported parameter, the text getter returns true with no items, unlike
  // nni_ctrl, which is not in the list.
  EXPECT_TRUE(box.GetParamValue(dynamicpwrctrl_mode, text));  // in the list: true, no items
  EXPECT_TRUE(text.empty());

  // Saving to a file resets the count.
  EXPECT_TRUE(box.SaveContent(DATA_SOURCE_PARAMCONFIG, l.dir.file("saved.bin")));
  EXPECT_EQ(box.GetNumParamsModified(), 0);
  CustomParamContainer reread;
  ASSERT_TRUE(reread.Load(DATA_SOURCE_PARAMCONFIG, l.dir.file("saved.bin")));
  ASSERT_TRUE(reread.AddParam(statinfo_user_sta_hfid));
  ASSERT_TRUE(reread.GetParamValue(statinfo_user_sta_hfid, text));
  EXPECT_EQ(text.substr(0, 6), "K\xC3\xBC" "che");

  // Names come back in the order they were first added, the duplicate appears once, and the
  // unsupported parameter is included.
  std::vector<t_param> names;
  box.GetParamNames(names);
  EXPECT_EQ(names, (std::vector<t_param>{board_options, board_options2, board_options3, statinfo_user_sta_hfid,
                                         led_control, dynamicpwrctrl_mode}));
}

TEST(ContainerSetters, EnumerationsAreStoredAsNumbers) {
  LoadedContainer l(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(l.loaded);
  enum class PowerMode : uint32_t { First = 0, Second = 1, Third = 2 };
  ASSERT_TRUE(l.container.AddParam(dynamicpwrctrl_mode));
  uint8_t before = 0;
  ASSERT_TRUE(l.container.GetParamValue(dynamicpwrctrl_mode, before));
  // The mode is chosen to differ from the current value. A current value of 2 gives Second (1),
  // and any other gives Third (2), so the write always counts once.
  const PowerMode mode = before == 2 ? PowerMode::Second : PowerMode::Third;
  EXPECT_TRUE(l.container.SetParamValue(dynamicpwrctrl_mode, mode));
  uint32_t after = 0;
  ASSERT_TRUE(l.container.GetParamValue(dynamicpwrctrl_mode, after));
  EXPECT_EQ(after, static_cast<uint32_t>(mode));
  EXPECT_EQ(l.container.GetNumParamsModified(), 1);
}

// A scalar is shown as uppercase hex with at least two digits, so 0xA becomes "0A". A list is
// shown as two-digit items joined by commas, so "AB" begins 41,42 followed by its zero padding.
TEST(ContainerSetters, HexTextOfTheItems) {
  LoadedContainer l(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(l.loaded);
  ASSERT_TRUE(l.container.AddParam(led_control));
  ASSERT_TRUE(l.container.SetParamValue(led_control, uint32_t{0xA}));
  EXPECT_EQ(l.container.GetCustomParam(led_control)->GetValueTowxString(), "0A");
  ASSERT_TRUE(l.container.SetParamValue(led_control, uint32_t{0x1234ABCD}));
  EXPECT_EQ(l.container.GetCustomParam(led_control)->GetValueTowxString(), "1234ABCD");
  ASSERT_TRUE(l.container.AddParam(statinfo_user_sta_hfid));
  ASSERT_TRUE(l.container.SetParamValue(statinfo_user_sta_hfid, std::string("AB")));
  EXPECT_EQ(l.container.GetCustomParam(statinfo_user_sta_hfid)->GetValueTowxString().substr(0, 9), "41,42,00,");
  EXPECT_EQ(l.container.GetCustomParam(statinfo_user_sta_hfid)->GetParamNumOfItems(), 64u);
  EXPECT_EQ(l.container.GetCustomParam(statinfo_user_sta_hfid)->GetParamName(), "statinfo_user_sta_hfid");
}

TEST(ContainerSetters, TransformToU32) {
  // Leading whitespace is skipped and an optional 0x or 0X is taken, then hex digits are read up
  // to the first other character ("12 34" gives 0x12). No digits, or a sign, gives 0. More than 32
  // bits of value saturates to 0xFFFFFFFF, and leading zeros do not count toward that.
  const std::pair<const char*, uint32_t> cases[] = {
      {"1A", 0x1A},          {"  0x1f", 0x1F},     {"0XfF", 0xFF},           {"\t7", 7},
      {"12 34", 0x12},       {"", 0},              {"0x", 0},                {"zz", 0},
      {"-5", 0},             {"FFFFFFFF", 0xFFFFFFFFu}, {"100000000", 0xFFFFFFFFu}, {"123456789abcdef0123", 0xFFFFFFFFu},
      {"0000000000000042", 0x42}, {"0x0x1", 0},    {"dead beef", 0xDEAD},
  };
  for (const auto& c : cases) EXPECT_EQ(CustomParam::TransformToU32(c.first), c.second) << "'" << c.first << "'";
}

// Equality needs the same parameter list and the same values. Two empty containers are equal, and
// an empty one never equals a loaded one.
TEST(ContainerEquality, SameParametersAndValues) {
  LoadedContainer a(FLASH_TYPE_K7_PARAMCONFIG), b(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(a.loaded && b.loaded);
  EXPECT_TRUE(a.container == b.container);
  a.container.AddParam(board_options);
  EXPECT_FALSE(a.container == b.container);
  b.container.AddParam(board_options);
  EXPECT_TRUE(a.container == b.container);
  uint8_t v = 0;
  a.container.GetParamValue(board_options, v);
  a.container.SetParamValue(board_options, uint8_t(v + 1));
  EXPECT_FALSE(a.container == b.container);
  CustomParamContainer empty1, empty2;
  EXPECT_TRUE(empty1 == empty2);
  EXPECT_FALSE(empty1 == a.container);
}

// --- the adapter

std::vector<uint8_t> AdapterBuffer() { return Image(FLASH_TYPE_K7_PARAMCONFIG); }

TEST(ContainerAdapter, LoadsABufferByChipLine) {
  ScriptedBridge bridge;
  engine_app::tS_ChipInfo chip;
  chip.chip_line = engine_app::CHIP_LINE_K7;
  chip.chip_type = 8;
  const std::vector<uint8_t> k7 = AdapterBuffer();
  {
    CustomParamContainer box(&bridge);
    // A buffer load with DATA_SOURCE_ADAPTER takes its family from the bridge's chip line and
    // keeps the chip information passed in. GetChipInfo returns it unchanged.
    ASSERT_TRUE(box.Load(DATA_SOURCE_ADAPTER, k7.data(), static_cast<uint32_t>(k7.size()), chip));
    EXPECT_EQ(box.GetSource(), DATA_SOURCE_ADAPTER);
    EXPECT_EQ(box.GetFlashType(), FLASH_TYPE_K7_PARAMCONFIG);
    EXPECT_TRUE(box.IsFlashSVNRevisionSupported());
    engine_app::tS_ChipInfo out;
    ASSERT_TRUE(box.GetChipInfo(out));
    EXPECT_EQ(out, chip);
    // Loading from the adapter again keeps the image and stores the new chip information.
    std::vector<uint8_t> other = Image(FLASH_TYPE_K7_PARAMCONFIG);
    // The byte change and the new chip type arrive together. The revision staying kK7Rev shows the
    // held image was kept while the chip information was replaced.
    other[0] = 9;
    chip.chip_type = 9;
    EXPECT_TRUE(box.Load(DATA_SOURCE_ADAPTER, other.data(), static_cast<uint32_t>(other.size()), chip));
    ASSERT_TRUE(box.GetChipInfo(out));
    EXPECT_EQ(out.chip_type, 9u);
    EXPECT_EQ(box.GetFlashSVNRev(), kK7Rev);
  }
  {
    // K3 lines give a K3 image; the header is not checked for adapter buffers.
    bridge.line = engine_app::CHIP_LINE_OLDER_1;
    std::vector<uint8_t> k3 = Image(FLASH_TYPE_K3_PARAMCONFIG);
    // A flipped header byte does not stop a buffer load, and CHIP_LINE_OLDER_1 yields a K3 image
    // of the K3 revision.
    k3[12] ^= 0xFF;
    CustomParamContainer box(&bridge);
    ASSERT_TRUE(box.Load(DATA_SOURCE_ADAPTER, k3.data(), static_cast<uint32_t>(k3.size()), chip));
    EXPECT_EQ(box.GetFlashType(), FLASH_TYPE_K3_PARAMCONFIG);
    EXPECT_EQ(box.GetFlashSVNRev(), kK3Rev);
  }
  {
    // No answer from the engine, or no bridge: nothing loaded.
    bridge.answers = false;
    CustomParamContainer box(&bridge);
    EXPECT_FALSE(box.Load(DATA_SOURCE_ADAPTER, k7.data(), static_cast<uint32_t>(k7.size()), chip));
    EXPECT_FALSE(box.IsInit());
    CustomParamContainer unbridged;
    EXPECT_FALSE(unbridged.Load(DATA_SOURCE_ADAPTER, k7.data(), static_cast<uint32_t>(k7.size()), chip));
  }
  {
    // A container loaded from a file refuses an adapter buffer.
    bridge.answers = true;
    // Even with a bridge, a container already loaded from a file refuses an adapter buffer and has
    // no chip information.
    LoadedContainer l(FLASH_TYPE_K7_PARAMCONFIG, &bridge);
    ASSERT_TRUE(l.loaded);
    EXPECT_FALSE(l.container.Load(DATA_SOURCE_ADAPTER, k7.data(), static_cast<uint32_t>(k7.size()), chip));
    engine_app::tS_ChipInfo out;
    EXPECT_FALSE(l.container.GetChipInfo(out));
  }
}

TEST(ContainerAdapter, WritesOnlyFlaggedParametersInListOrderAndStopsAtAFailure) {
  ScriptedBridge bridge;
  const std::vector<uint8_t> buffer = AdapterBuffer();
  CustomParamContainer box(&bridge);
  ASSERT_TRUE(box.Load(DATA_SOURCE_ADAPTER, buffer.data(), static_cast<uint32_t>(buffer.size()), engine_app::tS_ChipInfo()));
  // Parameters are listed in this order. watchdog_ctrl is listed but never changed, so it must not
  // be written by SaveContentToAdaptor.
  const t_param order[] = {board_options3, watchdog_ctrl, board_options, board_options2, statinfo_user_sta_hfid};
  for (t_param p : order) ASSERT_TRUE(box.AddParam(p));
  uint32_t v32 = 0;
  box.GetParamValue(board_options3, v32);
  ASSERT_TRUE(box.SetParamValue(board_options3, v32 ^ 0x20));
  uint8_t v8 = 0;
  box.GetParamValue(board_options, v8);
  ASSERT_TRUE(box.SetParamValue(board_options, uint8_t(v8 ^ 2)));
  ASSERT_TRUE(box.SetParamValue(statinfo_user_sta_hfid, std::string("Attic")));
  EXPECT_EQ(box.GetNumParamsModified(), 3);  // flagged parameters, not the counter

  // With board_options failing, the first save writes board_options3 as a 4-byte scalar, then
  // board_options, and stops. hfid is not attempted. count is 1, the writes that succeeded, and
  // only board_options3 has its flag cleared, leaving 2 flagged.
  bridge.fails[board_options] = true;
  int count = -1;
  EXPECT_FALSE(box.SaveContentToAdaptor(count));
  EXPECT_EQ(count, 1);
  ASSERT_EQ(bridge.writes.size(), 2u);
  EXPECT_EQ(bridge.writes[0].first, board_options3);
  EXPECT_EQ(bridge.writes[0].second, std::vector<uint32_t>{v32 ^ 0x20});
  EXPECT_EQ(bridge.widths[0], 4);
  EXPECT_EQ(bridge.writes[1].first, board_options);
  EXPECT_EQ(bridge.widths[1], 1);
  EXPECT_FALSE(box.GetCustomParam(board_options3)->IsAdaptorModified());
  EXPECT_TRUE(box.GetCustomParam(board_options)->IsAdaptorModified());
  EXPECT_TRUE(box.GetCustomParam(statinfo_user_sta_hfid)->IsAdaptorModified());
  EXPECT_EQ(box.GetNumParamsModified(), 2);

  // Once the write succeeds, the rest follow; the name goes as a list of 64 bytes.
  bridge.fails.clear();
  bridge.writes.clear();
  bridge.widths.clear();
  EXPECT_TRUE(box.SaveContentToAdaptor(count));
  EXPECT_EQ(count, 2);
  ASSERT_EQ(bridge.writes.size(), 2u);
  EXPECT_EQ(bridge.writes[0].first, board_options);
  EXPECT_EQ(bridge.writes[1].first, statinfo_user_sta_hfid);
  EXPECT_EQ(bridge.widths[1], -1);
  EXPECT_EQ(bridge.writes[1].second.size(), 64u);
  EXPECT_EQ(box.GetNumParamsModified(), 0);

  // SaveContent to the adapter writes every parameter of the list; unsupported ones are skipped.
  bridge.writes.clear();
  ASSERT_TRUE(box.AddParam(dynamicpwrctrl_mode));
  EXPECT_TRUE(box.SaveContent(DATA_SOURCE_ADAPTER, ""));
  ASSERT_EQ(bridge.writes.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(bridge.writes[i].first, order[i]);
  // SaveToAdaptor stops at the failing second write, watchdog_ctrl, so only two writes are made.
  bridge.fails[watchdog_ctrl] = true;
  bridge.writes.clear();
  EXPECT_FALSE(box.SaveToAdaptor());
  EXPECT_EQ(bridge.writes.size(), 2u);
}

TEST(ContainerAdapter, FileSourcesCountChanges) {
  ScriptedBridge bridge;
  LoadedContainer l(FLASH_TYPE_K3_PARAMCONFIG, &bridge);
  ASSERT_TRUE(l.loaded);
  CustomParamContainer& box = l.container;
  ASSERT_TRUE(box.AddParam(led_control));
  // For a container loaded from a file, each changing write counts, so two writes to one parameter
  // give 2. The adapter save then writes led_control once, with its latest value 2, reports 1, and
  // leaves a count of 1.
  ASSERT_TRUE(box.SetParamValue(led_control, uint32_t{1}));
  ASSERT_TRUE(box.SetParamValue(led_control, uint32_t{2}));
  EXPECT_EQ(box.GetNumParamsModified(), 2);  // two changes of one parameter
  int count = 0;
  EXPECT_TRUE(box.SaveContentToAdaptor(count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(box.GetNumParamsModified(), 1);
  ASSERT_EQ(bridge.writes.size(), 1u);
  EXPECT_EQ(bridge.writes[0].second, std::vector<uint32_t>{2});
}

// --- snapshots and swaps

// A snapshot puts back values, flags and the count of the image it was taken of, and of no other:
// not after the container was loaded again, also when swapped into another container meanwhile.
TEST(ContainerSnapshots, RestoreOnlyTheImageTheyWereTakenOf) {
  LoadedContainer l(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(l.loaded);
  CustomParamContainer& box = l.container;
  ASSERT_TRUE(box.AddParam(led_control));
  ASSERT_TRUE(box.AddParam(led_options));
  uint32_t control = 0, options = 0;
  ASSERT_TRUE(box.GetParamValue(led_control, control));
  ASSERT_TRUE(box.GetParamValue(led_options, options));
  ASSERT_TRUE(box.SetParamValue(led_options, options + 1));  // an edit before: stays flagged
  // before.bin holds the image with the first led_options edit. Saving it also resets the count,
  // which is why the restored count below is 1 and not 2.
  const std::vector<uint8_t> before = [&] {
    EXPECT_TRUE(box.SaveContent(DATA_SOURCE_PARAMCONFIG, l.dir.file("before.bin")));
    return ReadBytes(l.dir.file("before.bin"));
  }();
  ASSERT_TRUE(box.SetParamValue(led_options, options + 2));
  // The snapshot holds control unchanged and unflagged, led_options at +2 and flagged, and a count
  // of 1. The two edits after it are what the restore must undo.
  const CustomParamContainer::tS_Snapshot snapshot = box.TakeSnapshot();
  ASSERT_TRUE(box.SetParamValue(led_control, control + 5));
  ASSERT_TRUE(box.SetParamValue(led_options, options + 3));

  // Swapped out and back: the snapshot follows its image.
  CustomParamContainer other;
  // After the swap, box is empty and refuses the snapshot. Once the image is swapped back, the
  // same snapshot restores values, flags and count.
  other.Swap(box);
  EXPECT_FALSE(box.IsInit());
  EXPECT_FALSE(box.RestoreSnapshot(snapshot));
  box.Swap(other);
  EXPECT_TRUE(box.RestoreSnapshot(snapshot));
  uint32_t value = 0;
  ASSERT_TRUE(box.GetParamValue(led_control, value));
  EXPECT_EQ(value, control);
  EXPECT_FALSE(box.GetCustomParam(led_control)->IsAdaptorModified());
  EXPECT_TRUE(box.GetCustomParam(led_options)->IsAdaptorModified());
  EXPECT_EQ(box.GetNumParamsModified(), 1);
  // Putting led_options back to +1 and saving gives exactly the bytes of before.bin. That shows
  // the restore left no other byte of the image changed.
  ASSERT_TRUE(box.SetParamValue(led_options, options + 1));
  EXPECT_TRUE(box.SaveContent(DATA_SOURCE_PARAMCONFIG, l.dir.file("after.bin")));
  EXPECT_EQ(ReadBytes(l.dir.file("after.bin")), before);

  // Loaded again from the same file: another image, left alone.
  ASSERT_TRUE(box.SetParamValue(led_control, control + 7));
  // The snapshot is taken of the image before Unload. The reload from the same file is treated as
  // a new image, so the restore is refused and control+9 stays.
  const CustomParamContainer::tS_Snapshot old = box.TakeSnapshot();
  box.Unload();
  ASSERT_TRUE(box.Load(DATA_SOURCE_PARAMCONFIG, l.dir.file("after.bin")));
  ASSERT_TRUE(box.AddParam(led_control));
  ASSERT_TRUE(box.SetParamValue(led_control, control + 9));
  EXPECT_FALSE(box.RestoreSnapshot(old));
  ASSERT_TRUE(box.GetParamValue(led_control, value));
  EXPECT_EQ(value, control + 9);
  // A snapshot of an empty container restores nothing, even into another empty container.
  EXPECT_FALSE(CustomParamContainer().RestoreSnapshot(CustomParamContainer().TakeSnapshot()));
}

// --- the package rebuilt

struct Member {
  std::string name;
  std::vector<uint8_t> data;
};

// Reads members until Next stops returning Member. Each member's data is read in chunks until its
// size is reached, a read returns something other than Member, or a read gives zero bytes. The
// archive must end cleanly after the last member.
std::vector<Member> ReadPackage(const std::string& path) {
  const std::string bytes = testsupport::ReadFile(path);
  TTarMemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  TTarReader reader(source);
  std::vector<Member> members;
  tS_TarMember m;
  tE_TarResult r;
  while ((r = reader.Next(&m)) == tE_TarResult::Member) {
    Member out{m.name, {}};
    out.data.resize(m.size);
    size_t got = 0, at = 0;
    while (at < out.data.size() && reader.ReadData(out.data.data() + at, out.data.size() - at, &got) == tE_TarResult::Member && got)
      at += got;
    members.push_back(out);
  }
  EXPECT_EQ(r, tE_TarResult::End);
  return members;
}

TEST(ContainerPackages, SaveRebuildsThePackageWithTheNewImage) {
  testsupport::ScratchDir dir;
  TempFolderScope tmp(dir.file("tmp"));
  const std::string pkg = dir.file("in.tvk");
  const std::vector<uint8_t> image = Image(FLASH_TYPE_K7_PARAMCONFIG);
  // 9000 bytes span 17 full 512-byte blocks plus 296, so the member ends mid-block. The i*13 byte
  // pattern makes a misplaced or dropped block show in the comparison.
  std::vector<uint8_t> big(9000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 13);
  const std::string longName(120, 'n');
  const std::string utf8Name = "Gr\xC3\xBC\xC3\x9F" "e.txt";
  testsupport::TarBuilder tar;
  tar.Add("hw_version.txt", AsString(kHwVersion));
  tar.Add("sub/paramconfig.bin", AsString(image));
  tar.Add("firmware.bin", AsString(big));
  // PAX path records give one member a 120-character name, longer than the 100-byte ustar name
  // field, and another a UTF-8 name. Both must survive the rebuild.
  tar.Pax(testsupport::TarBuilder::PaxRecord("path", longName)).Add("short", AsString(kReadme));
  tar.Pax(testsupport::TarBuilder::PaxRecord("path", utf8Name)).Add("x", AsString(kHwVersion));
  {
    std::ofstream f(pkg, std::ios::binary);
    f << tar.Finish();
  }
  CustomParamContainer box;
  ASSERT_TRUE(box.Load(DATA_SOURCE_TVK, pkg));
  ASSERT_TRUE(box.AddParam(board_options2));
  uint16_t v = 0;
  ASSERT_TRUE(box.GetParamValue(board_options2, v));
  ASSERT_TRUE(box.SetParamValue(board_options2, uint16_t(v ^ 0x8001)));
  EXPECT_EQ(box.GetNumParamsModified(), 1);

  const std::string out = dir.file("out.tvk");
  // The output file already holds three bytes, so the checks below show the save replaced it.
  WriteBytes(out, {'o', 'l', 'd'});
  ASSERT_TRUE(box.SaveContent(DATA_SOURCE_TVK, out));
  EXPECT_EQ(box.GetNumParamsModified(), 0);

  const std::vector<Member> members = ReadPackage(out);
  ASSERT_EQ(members.size(), 5u);
  EXPECT_EQ(members[0].name, "hw_version.txt");
  EXPECT_EQ(members[0].data, kHwVersion);
  EXPECT_EQ(members[1].name, "paramconfig.bin");  // file name and extension only
  EXPECT_EQ(members[2].name, "firmware.bin");
  EXPECT_EQ(members[2].data, big);
  EXPECT_EQ(members[3].name, longName);
  EXPECT_EQ(members[3].data, kReadme);
  EXPECT_EQ(members[4].name, utf8Name);
  EXPECT_EQ(members[4].data, kHwVersion);

  // The image member holds the new value, sealed with valid CRCs; every other byte as before.
  ParamFlash saved(FLASH_TYPE_K7_PARAMCONFIG, members[1].data.data(), static_cast<uint32_t>(members[1].data.size()));
  EXPECT_TRUE(saved.integrityCheck());
  ASSERT_EQ(saved.readParameterValue(board_options2), std::vector<uint32_t>{uint32_t(v ^ 0x8001)});
  ASSERT_EQ(members[1].data.size(), image.size());
  const t_ParamDescriptorAttributes d = Descriptor(FLASH_TYPE_K7_PARAMCONFIG, board_options2);
  size_t differing = 0;
  for (size_t i = 32; i < image.size(); ++i)
    if (members[1].data[i] != image[i]) {
      ++differing;
      EXPECT_TRUE(i >= d.offset && i < d.endOffset()) << "byte " << i;
    }
  EXPECT_EQ(differing, 2u);

  // The rebuilt package loads again with the value.
  CustomParamContainer again;
  // The rebuilt package goes through the same extraction and member choice as the original and
  // yields the edited value.
  ASSERT_TRUE(again.Load(DATA_SOURCE_TVK, out));
  ASSERT_TRUE(again.AddParam(board_options2));
  uint16_t back = 0;
  ASSERT_TRUE(again.GetParamValue(board_options2, back));
  EXPECT_EQ(back, uint16_t(v ^ 0x8001));

  // A save that cannot be written fails; not loaded from a package: false.
  EXPECT_FALSE(box.SaveToTVK(dir.file("no/such/folder/out.tvk")));
  LoadedContainer file(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(file.loaded);
  EXPECT_FALSE(file.container.SaveToTVK(dir.file("x.tvk")));
  EXPECT_FALSE(fs::exists(dir.file("x.tvk")));
}

}  // namespace
