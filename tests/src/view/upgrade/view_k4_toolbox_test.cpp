// The K4 downloadable image (header, entries and their order, member typing by the path inside the
// package, failures and the 4 GiB limit, nothing extracted left behind) and the certificate bin (layout,
// both CRC-32s, the 4076-byte limit, the output name and a refused *.bin input).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "HVTK4Toolbox.h"
#include "crc_utils.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScratchDir;
using testsupport::TarBuilder;

// `LE32` decodes the image's little-endian header fields and `BE32` the certificate bin's
// big-endian ones. The bytes 00 00 03 E9 give 1001 through `BE32`.
uint32_t LE32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint32_t BE32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Byte i is `seed + 7·i`, wrapped to a char, so members built from different seeds or lengths
// differ in content and a misplaced entry shows up.
std::string Bytes(size_t n, char seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7);
  return s;
}

// Points the system's temporary folder (TMPDIR) at a folder of the test's own while it lives, so that
// what package extractions leave there can be seen without other tests' folders.
class PrivateTmp {
 public:
  // Keeps the previous TMPDIR, if any, so the destructor can restore it, or unset it when there
  // was none.
  explicit PrivateTmp(const std::string& folder) : m_folder(folder) {
    fs::create_directories(folder);
    const char* old = std::getenv("TMPDIR");
    m_had = old != nullptr;
    if (old) m_old = old;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~PrivateTmp() {
    if (m_had) ::setenv("TMPDIR", m_old.c_str(), 1); else ::unsetenv("TMPDIR");
  }
  // True when the extraction left no file or folder behind in the private temporary folder.
  bool Empty() const { return fs::is_empty(m_folder); }

 private:
  std::string m_folder, m_old;
  bool m_had = false;
};

// Images are freed through `HVTK4Toolbox::Release`, never with `delete`.
struct ImageDeleter {
  void operator()(HVTK4Toolbox::tS_BinFile* f) const { HVTK4Toolbox::Release(f); }
};
using Image = std::unique_ptr<HVTK4Toolbox::tS_BinFile, ImageDeleter>;

struct ExpectedEntry {
  uint32_t target;
  std::string data;
};

// Checks an image's header and that its entries are exactly `expected`, in order.
void ExpectImage(const HVTK4Toolbox::tS_BinFile& image, const std::vector<ExpectedEntry>& expected) {
  // An image is a 48-byte header plus, per entry, a 32-byte entry header and its data. One 10-byte
  // firmware member gives 48 + 32 + 10 = 90.
  size_t total = 48;
  for (const auto& e : expected) total += 32 + e.data.size();
  ASSERT_EQ(image.size, total);
  // The header is the 16-byte marker, the entry count as LE32 at offset 16, and zeros from 20 to
  // 47.
  EXPECT_EQ(0, std::memcmp(image.bytes, HVTK4Toolbox::kImageMarker, 16));
  EXPECT_EQ(LE32(image.bytes + 16), expected.size());
  for (size_t i = 20; i < 48; ++i) EXPECT_EQ(image.bytes[i], 0) << "header byte " << i;
  size_t at = 48;
  for (size_t k = 0; k < expected.size(); ++k) {
    // Each entry header holds the data length as LE32, the target code as LE32, and 24 zero bytes,
    // followed directly by the data.
    EXPECT_EQ(LE32(image.bytes + at), expected[k].data.size()) << "entry " << k;
    EXPECT_EQ(LE32(image.bytes + at + 4), expected[k].target) << "entry " << k;
    for (size_t i = 8; i < 32; ++i) EXPECT_EQ(image.bytes[at + i], 0) << "entry " << k << " byte " << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.bytes + at + 32), expected[k].data.size()),
              expected[k].data)
        << "entry " << k;
    at += 32 + expected[k].data.size();
  }
}

// `type` is preset to 77 so that a member `MemberKind` does not type leaves it untouched, which
// the second check verifies.
TEST(ViewK4ToolboxTest, MemberTypingAndTargetCodes) {
  struct Case {
    const char* name;
    HVTK4Toolbox::tE_MemberKind kind;
    int type;
  };
  const Case cases[] = {
      {"hw_version.txt", HVTK4Toolbox::MEMBER_VERSION_INFO, -1},
      {"fw_upgrade_hw_version.bin", HVTK4Toolbox::MEMBER_VERSION_INFO, -1},  // first rule wins
      {"fw_upgrade_pensa_tr069slave_no_diag.bin", HVTK4Toolbox::MEMBER_ENTRY, 8},
      {"fw_upgrade.bin", HVTK4Toolbox::MEMBER_FIRMWARE, 0},
      {"fw_upgrade_paramconfig.bin", HVTK4Toolbox::MEMBER_FIRMWARE, 0},
      {"K4/paramconfig.bin", HVTK4Toolbox::MEMBER_ENTRY, 2},
      {"bin_upgrade.bin", HVTK4Toolbox::MEMBER_ENTRY, 1},
      {"tr069cfg.bin", HVTK4Toolbox::MEMBER_ENTRY, 9},
      {"tr069bcfg.bin", HVTK4Toolbox::MEMBER_ENTRY, 11},
      {"readme.txt", HVTK4Toolbox::MEMBER_UNTYPED, -1},
      {"", HVTK4Toolbox::MEMBER_UNTYPED, -1},
  };
  for (const Case& c : cases) {
    auto type = static_cast<engine_app::UpgradeType>(77);
    EXPECT_EQ(HVTK4Toolbox::MemberKind(c.name, type), c.kind) << c.name;
    EXPECT_EQ(static_cast<int>(type), c.type >= 0 ? c.type : 77) << c.name;
  }
  // Indexed by upgrade type. -1 means `TargetCode` returns false and leaves `code` at 99. Type 2
  // (paramconfig) maps to target 1 and type 1 (bin_upgrade) to 3, which the package cases below
  // rely on.
  const int targets[14] = {0, 3, 1, -1, -1, -1, -1, -1, 7, 8, 9, 10, 11, -1};
  for (int t = 0; t < 14; ++t) {
    uint32_t code = 99;
    const bool has = HVTK4Toolbox::TargetCode(static_cast<engine_app::UpgradeType>(t), code);
    EXPECT_EQ(has, targets[t] >= 0) << t;
    EXPECT_EQ(static_cast<int>(code), has ? targets[t] : 99) << t;
  }
}

// Entries keep the package order, the firmware entry is placed last, and version and untyped
// members contribute nothing.
TEST(ViewK4ToolboxTest, ImagesBuiltFromPackages) {
  const std::string fw = Bytes(10, 'f'), param = Bytes(33, 'p'), micro = Bytes(700, 'm'),
                    cfg = Bytes(5, 'c'), tr069 = Bytes(600, 't'), cfgb = Bytes(1, 'b'), fw2 = Bytes(3, 'z');
  struct Case {
    const char* what;
    std::string package;
    std::vector<ExpectedEntry> entries;  // empty: no image
  };
  const Case cases[] = {
      {"one 10-byte firmware member gives 90 bytes", TarBuilder().Add("fw_upgrade.bin", fw).Finish(), {{0, fw}}},
      {"package order, firmware last, version information skipped",
       TarBuilder()
           .Add("paramconfig.bin", param)
           .Add("fw_upgrade.bin", fw)
           .Add("bin_upgrade.bin", micro)
           .Add("tr069cfg.bin", cfg)
           .Add("hw_version.txt", "flags=release\n")
           .Finish(),
       {{1, param}, {3, micro}, {8, cfg}, {0, fw}}},
      {"the TR-069 image is told by its marker; B configuration; untyped members skipped",
       TarBuilder()
           .Add("fw_upgrade_pensa_tr069slave_no_diag.bin", tr069)
           .Add("notes.txt", "x")
           .Add("fw_upgrade.bin", fw)
           .Add("tr069bcfg.bin", cfgb)
           .Finish(),
       {{7, tr069}, {10, cfgb}, {0, fw}}},
      {"the last of several firmware images is used",
       TarBuilder().Add("a/fw_upgrade.bin", fw).Add("b/fw_upgrade.bin", fw2).Add("paramconfig.bin", param).Finish(),
       {{1, param}, {0, fw2}}},
      {"an empty member is an entry of length 0",
       TarBuilder().Add("paramconfig.bin", "").Add("fw_upgrade.bin", fw).Finish(), {{1, ""}, {0, fw}}},
      {"no firmware image", TarBuilder().Add("paramconfig.bin", param).Add("bin_upgrade.bin", micro).Finish(), {}},
      {"only version information", TarBuilder().Add("hw_version.txt", "x").Finish(), {}},
      {"not a package", std::string(1024, 'x'), {}},
      {"a header whose checksum disagrees", TarBuilder().Add("fw_upgrade.bin", fw).Finish().replace(0, 1, "g"), {}},
      {"cut short", TarBuilder().Add("fw_upgrade.bin", Bytes(2000, 'q')).Finish().substr(0, 1024), {}},
      {"a hostile name", TarBuilder().Add("../fw_upgrade.bin", fw).Finish(), {}},
  };
  // A private temporary folder makes leftovers of each extraction visible to `tmp.Empty()`.
  ScratchDir dir;
  PrivateTmp tmp(dir.file("tmp"));
  HVTK4Toolbox toolbox;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case overwrites the same package path.
    const std::string package = dir.file("package.tvk");
    WriteFile(package, c.package);
    Image image(toolbox.BuildDownloableTVKImage(wxString::FromUTF8(package)));
    // An empty expected list means the build must fail with a null image.
    if (c.entries.empty()) {
      EXPECT_EQ(image, nullptr);
    } else {
      ASSERT_NE(image, nullptr);
      ExpectImage(*image, c.entries);
    }
    // Nothing extracted stays behind, folder included.
    EXPECT_TRUE(tmp.Empty());
  }
  // A package file that does not exist gives no image.
  Image none(toolbox.BuildDownloableTVKImage(wxString::FromUTF8(dir.file("missing.tvk"))));
  EXPECT_EQ(none, nullptr);
}

TEST(ViewK4ToolboxTest, MembersAreTypedByTheirPathInsideThePackage) {
  // A temporary folder whose own name would match a typing rule must not type the members.
  ScratchDir dir;
  // The folder name contains both "hw_version" and "paramconfig". Had typing looked at the full
  // extraction path, the members would have been typed as version information instead of giving
  // targets 3 and 0.
  PrivateTmp tmp(dir.file("hw_version_paramconfig"));
  const std::string fw = Bytes(10, 'f'), micro = Bytes(4, 'm');
  const std::string package = dir.file("p.tvk");
  WriteFile(package, TarBuilder().Add("bin_upgrade.bin", micro).Add("fw_upgrade.bin", fw).Finish());
  Image image(HVTK4Toolbox().BuildDownloableTVKImage(wxString::FromUTF8(package)));
  ASSERT_NE(image, nullptr);
  ExpectImage(*image, {{3, micro}, {0, fw}});
  EXPECT_TRUE(tmp.Empty());  // the extraction folder went too
}

TEST(ViewK4ToolboxTest, UnreadableMembersGiveNoImage) {
  ScratchDir dir;
  WriteFile(dir.file("fw_upgrade.bin"), Bytes(10, 'f'));
  WriteFile(dir.file("paramconfig.bin"), Bytes(8, 'p'));
  // A folder opens as a path, but reading it fails, so it exercises a read error rather than a
  // missing file.
  fs::create_directory(dir.file("tr069cfg.bin"));  // opens, but does not read
  HVTK4Toolbox toolbox;
  using Members = std::vector<std::pair<std::string, std::string>>;
  const Members good = {{dir.file("paramconfig.bin"), "paramconfig.bin"}, {dir.file("fw_upgrade.bin"), "fw_upgrade.bin"}};
  Image ok(toolbox.BuildImageFromMembers(good));
  ASSERT_NE(ok, nullptr);
  // 48 + (32 + 8) + (32 + 10) = 130.
  EXPECT_EQ(ok->size, 48u + 40 + 42);
  // In order: a missing parameter member, an unreadable one, a missing firmware member, an
  // unreadable one, and no firmware member at all. Each must give no image.
  const Members cases[] = {
      {{dir.file("gone.bin"), "paramconfig.bin"}, {dir.file("fw_upgrade.bin"), "fw_upgrade.bin"}},
      {{dir.file("tr069cfg.bin"), "tr069cfg.bin"}, {dir.file("fw_upgrade.bin"), "fw_upgrade.bin"}},
      {{dir.file("paramconfig.bin"), "paramconfig.bin"}, {dir.file("gone.bin"), "fw_upgrade.bin"}},
      {{dir.file("paramconfig.bin"), "paramconfig.bin"}, {dir.file("tr069cfg.bin"), "fw_upgrade.bin"}},
      {{dir.file("paramconfig.bin"), "paramconfig.bin"}},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    Image image(toolbox.BuildImageFromMembers(cases[i]));
    EXPECT_EQ(image, nullptr) << i;
  }
  // Even a readable file yields no entry when opened with `UPGRADE_HEADER_INFO`.
  Image untyped(toolbox.OpenFile(dir.file("fw_upgrade.bin").c_str(), engine_app::UPGRADE_HEADER_INFO));
  EXPECT_EQ(untyped, nullptr);
}

TEST(ViewK4ToolboxTest, SizesOf4GiBOrMoreAreRefused) {
  ScratchDir dir;
  HVTK4Toolbox toolbox;
  // Sparse members: the length is refused before anything is allocated or read.
  for (uint64_t length : {uint64_t{1} << 32, (uint64_t{1} << 32) - 32, (uint64_t{1} << 32) + 5}) {
    const std::string path = dir.file("big.bin");
    { std::ofstream(path, std::ios::binary); }
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(length)), 0);
    Image entry(toolbox.OpenFile(path.c_str(), engine_app::UPGRADE_FIRMWARE_IMAGE));
    EXPECT_EQ(entry, nullptr) << length;
  }
  // Entries whose sizes add up to 4 GiB or more: refused before the image is allocated.
  auto fake = [](uint32_t length) {
    auto* e = new HVTK4Toolbox::tS_BinFile;
    e->size = length + 32;
    e->bytes = static_cast<unsigned char*>(std::calloc(32, 1));
    e->bytes[0] = static_cast<unsigned char>(length);
    e->bytes[1] = static_cast<unsigned char>(length >> 8);
    e->bytes[2] = static_cast<unsigned char>(length >> 16);
    e->bytes[3] = static_cast<unsigned char>(length >> 24);
    return e;
  };
  // 48 + 2 × 32 + the lengths make exactly 4 GiB.
  std::vector<HVTK4Toolbox::tS_BinFile*> entries = {fake(0x80000000u), fake(0x7FFFFF90u)};
  Image image(toolbox.CreateFile(entries));
  EXPECT_EQ(image, nullptr);
  // An entry whose header disagrees with its size.
  std::vector<HVTK4Toolbox::tS_BinFile*> lying = {fake(0)};
  // A header length of 0 implies a size of 32, so 31 disagrees.
  lying[0]->size = 31;
  Image bad(toolbox.CreateFile(lying));
  EXPECT_EQ(bad, nullptr);
  // The test releases the entries itself after `CreateFile` has been given them.
  for (auto* e : entries) HVTK4Toolbox::Release(e);
  for (auto* e : lying) HVTK4Toolbox::Release(e);
}

TEST(ViewK4ToolboxTest, CertificateBinLayout) {
  ScratchDir dir;
  HVTK4Toolbox toolbox;
  // 4076 is the largest accepted length: the 16-byte header plus 4076 data bytes put the
  // terminating NUL at offset 4092, the first byte of the closing zero word, and the 0xFF fill is
  // empty.
  for (size_t n : {size_t{0}, size_t{1}, size_t{1000}, size_t{4075}, size_t{4076}}) {
    SCOPED_TRACE(n);
    const std::string cert = Bytes(n, 'A');
    WriteFile(dir.file("server.pem"), cert);
    const wxString out = toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("server.pem")));
    ASSERT_EQ(out, wxString::FromUTF8(dir.file("server.bin")));
    const std::string bin = testsupport::ReadFile(dir.file("server.bin"));
    ASSERT_EQ(bin.size(), 4096u);
    const auto* b = reinterpret_cast<const unsigned char*>(bin.data());
    // Layout, all big-endian: zero at 0, the length including the NUL at 4, the CRC-32 of data and
    // NUL at 8, the CRC-32 of the first 12 bytes at 12. The data starts at 16 and is followed by
    // the NUL, 0xFF fill up to 4092, and a final zero word.
    EXPECT_EQ(BE32(b), 0u);
    EXPECT_EQ(BE32(b + 4), n + 1);
    EXPECT_EQ(bin.substr(16, n), cert);
    EXPECT_EQ(b[16 + n], 0);
    for (size_t i = 17 + n; i < 4092; ++i) ASSERT_EQ(b[i], 0xFF) << i;
    EXPECT_EQ(BE32(b + 4092), 0u);
    EXPECT_EQ(BE32(b + 8), crc_utils::CRC32(b + 16, n + 1));
    EXPECT_EQ(BE32(b + 12), crc_utils::CRC32(b, 12));
  }
  // The 1,000-byte certificate's header bytes, written out.
  WriteFile(dir.file("server.pem"), Bytes(1000, 'A'));
  toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("server.pem")));
  const std::string bin = testsupport::ReadFile(dir.file("server.bin"));
  // 1000 bytes plus the NUL make 1001, or 0x3E9.
  EXPECT_EQ(bin.substr(0, 8), std::string("\0\0\0\0\0\0\x03\xE9", 8));
  // The NUL sits at 16 + 1000 = 1016, the fill runs from 1017 through 4091, and the zero word
  // starts at 4092.
  EXPECT_EQ(bin[1016], '\0');
  EXPECT_EQ(bin[1017], '\xFF');
  EXPECT_EQ(bin[4091], '\xFF');
}

TEST(ViewK4ToolboxTest, CertificateBinRefusals) {
  ScratchDir dir;
  HVTK4Toolbox toolbox;
  // 4,077 bytes: refused, nothing written, an existing bin kept as it was.
  WriteFile(dir.file("big.pem"), Bytes(4077, 'x'));
  EXPECT_EQ(toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("big.pem"))), wxString());
  EXPECT_FALSE(fs::exists(dir.file("big.bin")));
  WriteFile(dir.file("big.bin"), "earlier");
  EXPECT_EQ(toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("big.pem"))), wxString());
  EXPECT_EQ(testsupport::ReadFile(dir.file("big.bin")), "earlier");
  // A certificate named *.bin would be overwritten by its own bin.
  WriteFile(dir.file("cert.bin"), "PEM");
  // An input ending in .bin is refused and left as it was.
  EXPECT_EQ(toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("cert.bin"))), wxString());
  EXPECT_EQ(testsupport::ReadFile(dir.file("cert.bin")), "PEM");
  // Missing, a folder, an output folder that cannot be written.
  EXPECT_EQ(toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("missing.pem"))), wxString());
  fs::create_directory(dir.file("folder.pem"));
  EXPECT_EQ(toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("folder.pem"))), wxString());
  WriteFile(dir.file("blocked.crt"), "c");
  // A folder named blocked.bin takes the output's place, so the bin cannot be written.
  fs::create_directory(dir.file("blocked.bin"));
  EXPECT_EQ(toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("blocked.crt"))), wxString());
  // Only the bins asked for exist; no temporary file is left.
  std::set<std::string> names;
  // Collecting every name in the folder also shows that no temporary file was left.
  for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"big.pem", "big.bin", "cert.bin", "folder.pem", "blocked.crt", "blocked.bin"}));
}

TEST(ViewK4ToolboxTest, CertificateBinNames) {
  ScratchDir dir;
  HVTK4Toolbox toolbox;
  struct Case {
    const char* in;
    const char* out;
  };
  // The last extension is replaced by .bin ("a.b.pem" becomes "a.b.bin"), and a name without an
  // extension gets .bin appended.
  const Case cases[] = {{"server.pem", "server.bin"}, {"client.cer", "client.bin"}, {"ca.crt", "ca.bin"},
                        {"noext", "noext.bin"}, {"a.b.pem", "a.b.bin"}};
  for (const Case& c : cases) {
    WriteFile(dir.file(c.in), "CERT");
    EXPECT_EQ(toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file(c.in))), wxString::FromUTF8(dir.file(c.out))) << c.in;
    EXPECT_EQ(testsupport::ReadFile(dir.file(c.out)).size(), 4096u) << c.in;
  }
  // An existing server.bin is overwritten.
  WriteFile(dir.file("server.bin"), "old");
  WriteFile(dir.file("server.pem"), "NEW");
  EXPECT_EQ(toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("server.pem"))), wxString::FromUTF8(dir.file("server.bin")));
  // Offsets 16 to 19 hold "NEW" and its NUL.
  EXPECT_EQ(testsupport::ReadFile(dir.file("server.bin")).substr(16, 4), std::string("NEW\0", 4));
}

}  // namespace
