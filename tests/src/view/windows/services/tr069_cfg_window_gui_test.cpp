// The "Remote Management" window on a real display, driven from inside its modal loop, without an
// adapter: the seven pages before and after a load, the cells that queue parameters for the adaptor,
// package and full flash image round trips (load, edit, save, load again gives the edits), hostile,
// short and member-less files refused with their messages and reasons while the window keeps what it
// showed, saves into pipes that keep the window painting or say why they failed, a second package save
// of one load refused, a package save that failed (read-only folder) retried into a writable one with
// the edits, a stored text that is not UTF-8 kept byte for byte, and the cells of a
// revision without some parameters, also after a load of a later revision; a later revision after an
// older one typed wherever it holds values, a typed number beyond its item refused naming it. "Load from Adaptor" and
// "Save to Adaptor" against a scripted entity that answers a few milliseconds late: a painted busy
// window with its count done of all before the first request, no tick of the frame's timer meanwhile.
// Pictures of the seven pages and of the busy window kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "BusyWait.h"
#include "ParamDescriptorLib.h"
#include "TR069CFGWnd.h"
#include "TR069CellRules.h"
#include "src/view/custom/paramflash_image_support.h"
#include "src/view/tree/fake_engine_wrapper.h"
#include "src/view/utils/busy_repaints.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/slow_reader_pipe.h"
#include "support/small_disk.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "support/unread_pipe.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "t_param.h"

namespace {

namespace fs = std::filesystem;
using namespace settingstest;
using testsupport::ScratchDir;
using testsupport::TarBuilder;
using W = TR069CFGWnd;

// Both images of a revision with readable values: texts "v<param>", numbers, addresses 10.0.0.<param>,
// empty alias slots.
struct CleanImages {
  explicit CleanImages(uint32_t revision) {
    const std::vector<uint8_t> a0 = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_A, revision);
    const std::vector<uint8_t> b0 = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_B, revision);
    TR069CFGHelper h(nullptr, nullptr);
    h.LoadFromL2(a0.data(), b0.data());
    for (int p = 0; p < 400; ++p) {
      TR069CFGCustomParam* param = h.GetCustomParam(t_param(p));
      if (!param || !param->isSupported()) continue;
      switch (param->getType()) {
        case TR069CFGCustomParam::TYPE_TEXT: param->setS(tr069cells::CutUtf8("v" + std::to_string(p), param->descriptor().elementCount)); break;
        case TR069CFGCustomParam::TYPE_IPV4: param->setU(0x0A000000u | unsigned(p)); break;
        case TR069CFGCustomParam::TYPE_BYTES: param->setB(std::vector<uint8_t>(param->descriptor().elementCount, 0)); break;
        default: param->setU(unsigned(p % 100)); break;
      }
    }
    a = Bytes(*h.Image(false));
    b = Bytes(*h.Image(true));
  }
  static std::string Bytes(const ParamFlash& image) {
    unsigned char* buffer = nullptr;
    unsigned int size = 0;
    EXPECT_TRUE(image.save(buffer, size));
    std::string out(reinterpret_cast<const char*>(buffer), size);
    delete[] buffer;
    return out;
  }
  std::string a, b;
};

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Package(const CleanImages& images) {
  return TarBuilder()
      .Add("pkg/tr069cfg.bin", images.a)
      .Add("pkg/readme.txt", "kept as it is")
      .Add("pkg/tr069bcfg.bin", images.b)
      .Finish();
}

std::string FullImage(const CleanImages& images) {
  std::vector<uint8_t> full = paramflashtest::BuildImage(FLASH_TYPE_K4_FULL_A, 34061);
  std::copy(images.a.begin(), images.a.end(), full.begin() + 0x100000);
  std::copy(images.b.begin(), images.b.end(), full.begin() + 0x1F2000);
  return std::string(full.begin(), full.end());
}

// Every cell's text, page by page.
std::vector<std::string> Texts(W& w) {
  std::vector<std::string> out;
  for (int g = 0; g < W::GRID_COUNT; ++g) {
    wxGrid* grid = w.Grid(g);
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      for (int c = 0; c < grid->GetNumberCols(); ++c) out.push_back(grid->GetCellValue(r, c).utf8_string());
  }
  return out;
}

// A user selecting the cell (the grid sends its selection event).
void Select(W& w, int grid, int row, int column) { w.Grid(grid)->SetGridCursor(row, column); }

void DoubleClick(W& w, int grid, int row, int column) {
  wxGridEvent event(w.Grid(grid)->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, w.Grid(grid), row, column);
  w.Grid(grid)->ProcessWindowEvent(event);
}

// Runs the steps inside the window's loop and ends it, also after a failed assertion.
void RunAndEnd(W& w, const std::function<void()>& steps) {
  RunModal(w, [&] {
    steps();
    w.EndModal(0);
  });
}

bool Enabled(W& w, long button, long menu) {
  EXPECT_EQ(w.Button(button)->IsEnabled(), w.MenuItem(menu)->IsEnabled());
  return w.Button(button)->IsEnabled();
}

class TR069CfgWindowGuiTest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }
  // A package of the revision's clean images, as "<revision>.tvk" in the scratch folder: its path.
  std::string PackageOf(uint32_t revision) {
    const std::string path = dir.file(std::to_string(revision) + ".tvk");
    WriteFile(path, Package(CleanImages(revision)));
    return path;
  }

  const int asserts = testsupport::WxAssertCount();
  ScriptedDialogs dialogs;
  ScratchDir dir;
};

TEST_F(TR069CfgWindowGuiTest, BeforeAnyLoadNothingIsShownQueuedOrSavable) {
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    EXPECT_EQ(w.GetTitle(), "Remote Management");
    ASSERT_EQ(w.Notebook()->GetPageCount(), 7u);
    const char* tabs[] = {"DeviceInfo", "ManagementServer", "STUN", "IP settings", "HomePlug", "Alias", "Misc"};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(w.Notebook()->GetPageText(i), tabs[i]);
    const struct {
      int grid, rows, cols;
    } sizes[] = {{W::GRID_DEVINFO, 7, 2}, {W::GRID_MGMTSERVER, 9, 3}, {W::GRID_STUN, 13, 2}, {W::GRID_IP, 8, 3},
                 {W::GRID_HOMEPLUG, 2, 3}, {W::GRID_ALIAS, 6, 3},    {W::GRID_MISC, 5, 2}};
    for (const auto& s : sizes) {
      EXPECT_EQ(w.Grid(s.grid)->GetNumberRows(), s.rows) << s.grid;
      EXPECT_EQ(w.Grid(s.grid)->GetNumberCols(), s.cols) << s.grid;
      EXPECT_EQ(w.Grid(s.grid)->GetColLabelValue(0), "Parameter");
      EXPECT_EQ(w.Grid(s.grid)->GetColLabelValue(1), s.cols == 3 ? "User Value" : "Value");
    }
    for (const std::string& t : Texts(w)) EXPECT_EQ(t, "");
    EXPECT_EQ(w.CellMap().size(), 59u);
    EXPECT_TRUE(w.Grid(W::GRID_MGMTSERVER)->IsReadOnly(7, 2));
    Select(w, W::GRID_MGMTSERVER, 0, 1);
    DoubleClick(w, W::GRID_STUN, 3, 1);
    EXPECT_TRUE(w.Pending().empty());
    EXPECT_FALSE(Enabled(w, W::ID_BUTTON7, W::ID_MENUITEM9));
    EXPECT_FALSE(Enabled(w, W::ID_BUTTON2, W::ID_MENUITEM6));
    EXPECT_FALSE(Enabled(w, W::ID_BUTTON3, W::ID_MENUITEM_BINIMG_SAVE));
    EXPECT_FALSE(Enabled(w, W::ID_BUTTON6, W::ID_MENUITEM_LOAD_ADAPTOR));  // no adapter
  });
}

TEST_F(TR069CfgWindowGuiTest, PackageRoundTripKeepsEditsAndTheOtherMembers) {
  const CleanImages images(34061);
  WriteFile(dir.file("in.tvk"), Package(images));
  {
    W w(nullptr, nullptr, nullptr);
    RunAndEnd(w, [&] {
      dialogs.paths = {dir.file("in.tvk")};
      Click(w.Button(W::ID_BUTTON4));
      ASSERT_EQ(w.LoadedSource(), W::SOURCE_TVK);
      EXPECT_EQ(w.LastPackagePath(), dir.file("in.tvk"));
      EXPECT_TRUE(Enabled(w, W::ID_BUTTON2, W::ID_MENUITEM6));
      EXPECT_FALSE(Enabled(w, W::ID_BUTTON3, W::ID_MENUITEM_BINIMG_SAVE));
      EXPECT_FALSE(Enabled(w, W::ID_BUTTON7, W::ID_MENUITEM9));
      EXPECT_TRUE(w.Pending().empty());
      EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(0, 0), "url");
      EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(0, 1), "v156");
      EXPECT_EQ(w.Grid(W::GRID_HOMEPLUG)->GetCellValue(1, 0), "LogicalNetwork");
      EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(1, 1), "10.0.0.185");
      EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(3, 0), "Device.IP.Interface.1.IPv4Address.1.Alias");
      // Edits in every kind of cell, the command key and the aliases among them.
      w.Grid(W::GRID_MGMTSERVER)->SetCellValue(0, 1, wxString::FromUTF8("http://acs.\xC3\xA9xample/"));
      w.Grid(W::GRID_MGMTSERVER)->SetCellValue(4, 2, "-1");
      w.Grid(W::GRID_IP)->SetCellValue(3, 2, "192.168.7.1");
      w.Grid(W::GRID_STUN)->SetCellValue(10, 1, "4660");
      w.Grid(W::GRID_MISC)->SetCellValue(0, 1, "key-1");
      w.Grid(W::GRID_ALIAS)->SetCellValue(3, 1, "v4addr");
      w.Grid(W::GRID_ALIAS)->SetCellValue(5, 2, "dns-maker");
      dialogs.paths = {dir.file("out.tvk")};
      Click(w.Button(W::ID_BUTTON2));
      EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
      // The save dialog proposed the package it came from.
      ASSERT_EQ(dialogs.Files().size(), 2u);
      EXPECT_EQ(dialogs.Files()[1].message, "Save file");
      EXPECT_EQ(dialogs.Files()[1].wildcard, "TVK files (*.tvk)|*.tvk");
      // One load, one package save: a second is refused.
      dialogs.paths = {dir.file("again.tvk")};
      Click(w.Button(W::ID_BUTTON2));
      ASSERT_EQ(dialogs.Boxes().size(), 1u);
      EXPECT_EQ(dialogs.Boxes()[0], "Cannot save Remote Management data to TVK:\nthe package loaded was saved once "
                                    "already: load it again to save it anew");
      EXPECT_FALSE(fs::exists(dir.file("again.tvk")));
    });
  }
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadTVK(dir.file("out.tvk")));
    EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(0, 1).utf8_string(), "http://acs.\xC3\xA9xample/");
    EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(4, 2), "-1");
    EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(3, 2), "192.168.7.1");
    EXPECT_EQ(w.Grid(W::GRID_STUN)->GetCellValue(10, 1), "4660");
    EXPECT_EQ(w.Grid(W::GRID_MISC)->GetCellValue(0, 1), "key-1");
    EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(3, 1), "v4addr");
    EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(5, 2), "dns-maker");
    EXPECT_EQ(w.Grid(W::GRID_DEVINFO)->GetCellValue(0, 1), "v148");  // untouched
    uint32_t v = 0;
    ASSERT_TRUE(w.Helper()->GetCustomParam(manufacturer_periodic_inform_interval)->getU(v));
    EXPECT_EQ(v, 4294967295u);
  });
  // The other member went into the new package as it was.
  const std::string out = testsupport::ReadFile(dir.file("out.tvk"));
  EXPECT_NE(out.find("kept as it is"), std::string::npos);
  EXPECT_NE(out.find("readme.txt"), std::string::npos);
}

TEST_F(TR069CfgWindowGuiTest, AFailedPackageSaveCanBeRetriedIntoAWritableFolderWithTheEdits) {
  testsupport::SmallDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  ASSERT_TRUE(disk.MakeReadOnly());
  const CleanImages images(34061);
  WriteFile(dir.file("in.tvk"), Package(images));
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadTVK(dir.file("in.tvk")));
    w.Grid(W::GRID_MGMTSERVER)->SetCellValue(1, 1, "edited before the failure");
    w.Grid(W::GRID_ALIAS)->SetCellValue(0, 1, "link-alias");
    dialogs.paths = {disk.file("out.tvk")};
    Click(w.Button(W::ID_BUTTON2));
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0],
              "Cannot save Remote Management data to TVK:\ncannot write " + disk.file("out.tvk") + ": Read-only file system");
    EXPECT_EQ(disk.Files(), "");
    EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(1, 1), "edited before the failure");
    EXPECT_TRUE(Enabled(w, W::ID_BUTTON2, W::ID_MENUITEM6));
    // The same package into a folder that takes it.
    dialogs.shown.clear();
    dialogs.paths = {dir.file("out.tvk")};
    Click(w.Button(W::ID_BUTTON2));
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  });
  W again(nullptr, nullptr, nullptr);
  RunAndEnd(again, [&] {
    ASSERT_TRUE(again.LoadTVK(dir.file("out.tvk")));
    EXPECT_EQ(again.Grid(W::GRID_MGMTSERVER)->GetCellValue(1, 1), "edited before the failure");
    EXPECT_EQ(again.Grid(W::GRID_ALIAS)->GetCellValue(0, 1), "link-alias");
    EXPECT_EQ(again.Grid(W::GRID_DEVINFO)->GetCellValue(0, 1), "v148");
  });
  EXPECT_NE(testsupport::ReadFile(dir.file("out.tvk")).find("kept as it is"), std::string::npos);
}

TEST_F(TR069CfgWindowGuiTest, FullFlashImageRoundTripMergesBothBlocks) {
  const CleanImages images(34061);
  WriteFile(dir.file("in.bin"), FullImage(images));
  {
    W w(nullptr, nullptr, nullptr);
    RunAndEnd(w, [&] {
      dialogs.paths = {dir.file("in.bin")};
      MenuItem(&w, W::ID_MENUITEM_BINIMG_LOAD);
      ASSERT_EQ(w.LoadedSource(), W::SOURCE_CASTELOR);
      EXPECT_TRUE(Enabled(w, W::ID_BUTTON3, W::ID_MENUITEM_BINIMG_SAVE));
      EXPECT_FALSE(Enabled(w, W::ID_BUTTON2, W::ID_MENUITEM6));
      w.Grid(W::GRID_MGMTSERVER)->SetCellValue(5, 2, "maker-user");  // block B
      w.Grid(W::GRID_DEVINFO)->SetCellValue(3, 1, "a description");  // block A
      w.Grid(W::GRID_ALIAS)->SetCellValue(0, 1, std::string(64, 'q'));
      w.Grid(W::GRID_ALIAS)->SetCellValue(1, 2, std::string(65, 'z'));  // leaves alias_buf2 as it was
      w.Grid(W::GRID_ALIAS)->SetCellValue(2, 2, "not written");
      dialogs.paths = {dir.file("out.bin")};
      MenuItem(&w, W::ID_MENUITEM_BINIMG_SAVE);
      EXPECT_TRUE(dialogs.Boxes().empty());
      ASSERT_EQ(dialogs.Files().size(), 2u);
      EXPECT_EQ(dialogs.Files()[1].name, "castelor.bin");
    });
  }
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadCastelor(dir.file("out.bin")));
    EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(5, 2), "maker-user");
    EXPECT_EQ(w.Grid(W::GRID_DEVINFO)->GetCellValue(3, 1), "a description");
    EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(0, 1), std::string(64, 'q'));
    EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(1, 2), "");
    EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(2, 2), "");
  });
  // Outside both blocks the file is the one loaded.
  const std::string in = testsupport::ReadFile(dir.file("in.bin")), out = testsupport::ReadFile(dir.file("out.bin"));
  ASSERT_EQ(in.size(), out.size());
  EXPECT_EQ(in.substr(0, 0x100000), out.substr(0, 0x100000));
}

TEST_F(TR069CfgWindowGuiTest, RefusedFilesLeaveTheWindowAsItWas) {
  const CleanImages images(34061), k3(32596);
  const std::string good = Package(images);
  const std::string unpackable = " is no TVK package, or a damaged one: it cannot be unpacked";
  const struct {
    const char* name;
    std::string bytes;
    bool package;
    std::string reason;  // told after the failure, on a line of its own
  } files[] = {
      {"garbage.tvk", std::string(3000, '\x5A'), true, "garbage.tvk" + unpackable},
      {"empty.tvk", "", true, "empty.tvk" + unpackable},
      {"short.tvk", good.substr(0, 700), true, "short.tvk" + unpackable},
      {"memberless.tvk", TarBuilder().Add("readme.txt", "nothing here").Finish(), true,
       "the package holds no tr069cfg member"},
      {"only_main.tvk", TarBuilder().Add("tr069cfg.bin", images.a).Finish(), true, "the package holds no tr069bcfg member"},
      {"k3_revision.tvk", TarBuilder().Add("tr069cfg.bin", k3.a).Add("tr069bcfg.bin", k3.b).Finish(), true,
       "its images are of revision 32596, which holds no Remote Management settings"},
      {"short.bin", images.a, false, "its TR-069 block A fails its check: image ends inside its header"},
      {"garbage.bin", std::string(0x1F3000, '\x33'), false,
       "its TR-069 block A fails its check: image data length runs past the end of the image"},
  };
  for (const auto& f : files) WriteFile(dir.file(f.name), f.bytes);
  WriteFile(dir.file("in.tvk"), good);
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadTVK(dir.file("in.tvk")));
    w.Grid(W::GRID_MGMTSERVER)->SetCellValue(1, 1, "edited, not saved");
    Select(w, W::GRID_MGMTSERVER, 0, 1);
    const std::vector<std::string> before = Texts(w);
    const std::vector<t_param> pending = w.Pending();
    TR069CFGHelper* helper = w.Helper();
    for (const auto& f : files) {
      SCOPED_TRACE(f.name);
      dialogs.shown.clear();
      dialogs.paths = {dir.file(f.name)};
      Click(w.Button(f.package ? W::ID_BUTTON4 : W::ID_BUTTON1));
      ASSERT_EQ(dialogs.Boxes().size(), 1u);
      EXPECT_EQ(dialogs.Boxes()[0], std::string(f.package ? "Cannot load Remote Management data from TVK"
                                                           : "Cannot load Remote Management data from binary image") +
                                        ":\n" + f.reason);
      EXPECT_EQ(Texts(w), before);
      EXPECT_EQ(w.LoadedSource(), W::SOURCE_TVK);
      EXPECT_EQ(w.Helper(), helper);
      EXPECT_EQ(w.Pending(), pending);
      EXPECT_TRUE(Enabled(w, W::ID_BUTTON2, W::ID_MENUITEM6));
    }
    // The package loaded first can still be saved, with the edit.
    dialogs.shown.clear();
    ASSERT_TRUE(w.SaveTVK(dir.file("out.tvk")));
  });
  W again(nullptr, nullptr, nullptr);
  RunAndEnd(again, [&] {
    ASSERT_TRUE(again.LoadTVK(dir.file("out.tvk")));
    EXPECT_EQ(again.Grid(W::GRID_MGMTSERVER)->GetCellValue(1, 1), "edited, not saved");
  });
}

// A package or a full flash image saved into a pipe: all the time a slow reader keeps the save waiting,
// the busy window and the disabled windows go on repainting, and the reader gets every byte; a pipe
// nobody reads is refused with the writer's reason, told once the busy window is gone.
TEST_F(TR069CfgWindowGuiTest, SavesIntoPipesKeepTheWindowPaintingAndSayWhyTheyFail) {
  const CleanImages images(34061);
  const std::string package = Package(images), full = FullImage(images);
  WriteFile(dir.file("in.tvk"), package);
  WriteFile(dir.file("in.bin"), full);
  const struct {
    const char* what;
    bool package;
    bool read;  // a slow reader takes the file; else nobody reads the pipe
  } cases[] = {
      {"package, slow reader", true, true},
      {"full flash image, slow reader", false, true},
      {"package, nobody reads", true, false},
      {"full flash image, nobody reads", false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("pipe" + std::to_string(++n));
    std::unique_ptr<testsupport::SlowReaderPipe> slow;
    std::unique_ptr<testsupport::UnreadPipe> unread;
    W w(nullptr, nullptr, nullptr);
    RunAndEnd(w, [&] {
      ASSERT_TRUE(c.package ? w.LoadTVK(dir.file("in.tvk")) : w.LoadCastelor(dir.file("in.bin")));
      // Made once the window shows its data: the stand-in reader of a pipe nobody reads comes after its
      // grace, which a loaded machine may spend before the save begins.
      if (c.read) {
        slow = std::make_unique<testsupport::SlowReaderPipe>(path, busytest::ReaderHold());
        ASSERT_TRUE(slow->made());
      } else {
        unread = std::make_unique<testsupport::UnreadPipe>(path);
        ASSERT_TRUE(unread->made());
      }
      dialogs.shown.clear();
      dialogs.paths = {path};
      const busytest::Repaints r =
          busytest::MeasureRepaints([&] { Click(w.Button(c.package ? W::ID_BUTTON2 : W::ID_BUTTON3)); });
      if (c.read) {
        EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
        const std::string got = slow->Received();
        // While the reader kept the save waiting, the windows repainted (the busy window up): the reader
        // let go for their repaints, not after its pause.
        const testsupport::SlowReaderPipe::Held held = slow->Hold();
        EXPECT_TRUE(held.writerWaited) << "the reader did not keep the save waiting";
        EXPECT_TRUE(held.byTurns) << "the window was held without a repaint while the save waited on the reader ("
                                  << r.count << " repaints)";
        if (c.package) {
          EXPECT_NE(got.find("kept as it is"), std::string::npos) << "the package did not arrive whole";
        } else {
          EXPECT_EQ(got.size(), full.size());
        }
      } else {
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        EXPECT_EQ(dialogs.Boxes()[0], std::string(c.package ? "Cannot save Remote Management data to TVK"
                                                            : "Cannot save Remote Management data to binary image") +
                                          ":\ncannot write " + path + ": no program reads from it");
        EXPECT_EQ(dialogs.BoxesUnderBusyWindow(), 0u) << "the box was shown under the busy window";
        EXPECT_TRUE(unread->StillAPipe());
      }
    });
  }
}

TEST_F(TR069CfgWindowGuiTest, SelectedCellsQueueTheirParametersOnce) {
  const CleanImages images(34061);
  WriteFile(dir.file("in.tvk"), Package(images));
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadTVK(dir.file("in.tvk")));
    Select(w, W::GRID_MGMTSERVER, 0, 1);
    EXPECT_EQ(w.Pending(), (std::vector<t_param>{url, acs_contacted_state}));
    Select(w, W::GRID_MGMTSERVER, 0, 0);  // labels mark nothing
    Select(w, W::GRID_MGMTSERVER, 0, 1);
    Select(w, W::GRID_MISC, 0, 1);  // command keys never go to the adaptor
    Select(w, W::GRID_MISC, 3, 1);  // already queued
    EXPECT_EQ(w.Pending(), (std::vector<t_param>{url, acs_contacted_state}));
    DoubleClick(w, W::GRID_IP, 3, 2);
    Select(w, W::GRID_ALIAS, 4, 0);
    Select(w, W::GRID_HOMEPLUG, 1, 2);
    EXPECT_EQ(w.Pending(), (std::vector<t_param>{url, acs_contacted_state, manufacturer_ip_interface_gateway, alias_buf,
                                                 alias_buf2, statinfo_manufacturer_avln_hfid}));
    // A package save empties the list.
    w.SaveTVK(dir.file("out.tvk"));
    EXPECT_TRUE(w.Pending().empty());
  });
}

TEST_F(TR069CfgWindowGuiTest, OlderRevisionShowsMissingParametersAsEmptyReadOnlyCells) {
  const CleanImages old(33394);
  WriteFile(dir.file("old.tvk"), Package(old));
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadTVK(dir.file("old.tvk")));
    // ntp_client_enable (IP row 7) and every manufacturer IP setting are not described.
    EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(7, 0), "");
    EXPECT_TRUE(w.Grid(W::GRID_IP)->IsReadOnly(7, 1));
    for (int r = 0; r < 8; ++r) EXPECT_TRUE(w.Grid(W::GRID_IP)->IsReadOnly(r, 2)) << r;
    EXPECT_FALSE(w.Grid(W::GRID_IP)->IsReadOnly(0, 1));
    EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(0, 0), "dhcp_enable");
    EXPECT_TRUE(w.Grid(W::GRID_MGMTSERVER)->IsReadOnly(8, 2));
    for (int r = 0; r < 6; ++r) EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(r, 0), "") << r;
    Select(w, W::GRID_IP, 7, 1);
    Select(w, W::GRID_IP, 2, 2);
    EXPECT_TRUE(w.Pending().empty());
    // Pictures of the seven pages.
    for (size_t page = 0; page < 7; ++page) {
      w.Notebook()->SetSelection(page);
      KeepScreenshot(&w, "tr069_window_33394_page" + std::to_string(page));
    }
  });
}

// A load of an older revision after a later one: what the older images do not hold shows nothing, and
// no alias can be typed that its images could not store.
TEST_F(TR069CfgWindowGuiTest, OlderRevisionAfterALaterOneShowsNothingOfTheLaterOne) {
  const std::string later = PackageOf(34061), older = PackageOf(33394);
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadTVK(later));
    ASSERT_EQ(w.Grid(W::GRID_IP)->GetCellValue(7, 1), "57");  // ntp_client_enable (257)
    ASSERT_EQ(w.Grid(W::GRID_IP)->GetCellValue(1, 2), "10.0.1.10");  // 266
    w.Grid(W::GRID_ALIAS)->SetCellValue(2, 1, "typed on the later one");
    ASSERT_TRUE(w.LoadTVK(older));
    // The cells of the parameters revision 33394 lacks: empty and read-only.
    const struct {
      int grid, row, column;
    } lacking[] = {{W::GRID_IP, 7, 1}, {W::GRID_IP, 0, 2}, {W::GRID_IP, 1, 2}, {W::GRID_IP, 4, 2},
                   {W::GRID_IP, 7, 2}, {W::GRID_MGMTSERVER, 8, 2}};
    for (const auto& c : lacking) {
      SCOPED_TRACE(testing::Message() << "grid " << c.grid << " row " << c.row << " column " << c.column);
      EXPECT_EQ(w.Grid(c.grid)->GetCellValue(c.row, c.column), "");
      EXPECT_TRUE(w.Grid(c.grid)->IsReadOnly(c.row, c.column));
    }
    EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(7, 0), "");
    // Held by both: the older one's values.
    EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(1, 1), "10.0.0.185");
    EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(0, 1), "v156");
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 3; ++c) EXPECT_EQ(w.Grid(W::GRID_ALIAS)->GetCellValue(r, c), "") << r << "," << c;
      EXPECT_TRUE(w.Grid(W::GRID_ALIAS)->IsReadOnly(r, 1)) << r;
      EXPECT_TRUE(w.Grid(W::GRID_ALIAS)->IsReadOnly(r, 2)) << r;
    }
    w.Notebook()->SetSelection(3);
    KeepScreenshot(&w, "tr069_window_34061_then_33394_ip");
    w.Notebook()->SetSelection(5);
    KeepScreenshot(&w, "tr069_window_34061_then_33394_alias");
  });
}

// Types into a cell as a user does: its page shown, the cell chosen, its editor opened (a read-only
// cell opens none: false), the text typed and the editor closed as Enter closes it, which stores the
// text through the grid's change events.
bool TypeInCell(W& w, int grid, int row, int column, const wxString& text) {
  const int pages[W::GRID_COUNT] = {0, 1, 2, 3, 4, 6, 5};  // grid index to notebook page
  w.Notebook()->SetSelection(pages[grid]);
  wxGrid* g = w.Grid(grid);
  g->SetGridCursor(row, column);
  g->MakeCellVisible(row, column);
  if (!g->CanEnableCellControl()) return false;
  g->EnableCellEditControl();
  if (!g->IsCellEditControlEnabled()) return false;
  wxGridCellEditor* editor = g->GetCellEditor(row, column);
  auto* field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
  editor->DecRef();
  EXPECT_NE(field, nullptr);
  if (field) field->SetValue(text);
  g->DisableCellEditControl();
  return true;
}

// A load of a later revision after an older one: every cell the later images hold a value for can be
// typed again (each load sets each cell's state from its own images), the NTP switch and the aliases
// among them; a number the switch cannot hold is refused naming it, and the stored value stays.
TEST_F(TR069CfgWindowGuiTest, LaterRevisionAfterAnOlderOneCanBeTypedWhereverItHoldsValues) {
  const std::string older = PackageOf(33394), later = PackageOf(34061);
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadTVK(older));
    ASSERT_TRUE(w.Grid(W::GRID_IP)->IsReadOnly(7, 1));
    ASSERT_TRUE(w.Grid(W::GRID_ALIAS)->IsReadOnly(0, 1));
    ASSERT_TRUE(w.LoadTVK(later));
    EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(7, 1), "57");  // ntp_client_enable (257)
    // Every value cell of the later images: editable; labels and ManagementServer row 7, column 2 not.
    for (int g = 0; g < W::GRID_COUNT; ++g) {
      wxGrid* grid = w.Grid(g);
      for (int r = 0; r < grid->GetNumberRows(); ++r)
        for (int c = 0; c < grid->GetNumberCols(); ++c) {
          const bool fixed = c == 0 || (g == W::GRID_MGMTSERVER && r == 7 && c == 2);
          EXPECT_EQ(grid->IsReadOnly(r, c), fixed) << "grid " << g << " row " << r << " column " << c;
        }
    }
    EXPECT_TRUE(TypeInCell(w, W::GRID_IP, 7, 1, "256"));
    EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{"ntp_client_enable must be a number from 0 to 255"}));
    EXPECT_EQ(w.Grid(W::GRID_IP)->GetCellValue(7, 1), "57");
    EXPECT_TRUE(TypeInCell(w, W::GRID_IP, 7, 1, "1"));
    EXPECT_TRUE(TypeInCell(w, W::GRID_ALIAS, 4, 2, "dhcp-maker"));
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
    ASSERT_TRUE(w.SaveTVK(dir.file("out.tvk")));
  });
  W again(nullptr, nullptr, nullptr);
  RunAndEnd(again, [&] {
    ASSERT_TRUE(again.LoadTVK(dir.file("out.tvk")));
    EXPECT_EQ(again.Grid(W::GRID_IP)->GetCellValue(7, 1), "1");
    EXPECT_EQ(again.Grid(W::GRID_ALIAS)->GetCellValue(4, 2), "dhcp-maker");
  });
}

TEST_F(TR069CfgWindowGuiTest, StoredTextThatIsNotUtf8IsKeptByteForByte) {
  CleanImages images(34061);
  // model_name holds bytes that are no UTF-8 text.
  {
    ParamFlash a(FLASH_TYPE_K4_PARAMCONFIG_A, reinterpret_cast<const uint8_t*>(images.a.data()), 4096);
    std::vector<uint32_t> items(a.readParameterValue(model_name).size(), 0);
    const uint8_t raw[] = {'M', 0xFF, 0xC3, '('};
    for (size_t i = 0; i < sizeof raw; ++i) items[i] = raw[i];
    ASSERT_TRUE(a.writeParameterValue(model_name, items));
    images.a = CleanImages::Bytes(a);
  }
  WriteFile(dir.file("in.tvk"), Package(images));
  W w(nullptr, nullptr, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadTVK(dir.file("in.tvk")));
    EXPECT_EQ(w.Grid(W::GRID_DEVINFO)->GetCellValue(2, 1), "");
    EXPECT_TRUE(w.Grid(W::GRID_DEVINFO)->IsReadOnly(2, 1));
    ASSERT_TRUE(w.SaveTVK(dir.file("out.tvk")));
  });
  TR069CFGHelper reread(nullptr, nullptr);
  ASSERT_TRUE(reread.LoadFromTVK(dir.file("out.tvk")));
  std::string bytes;
  ASSERT_TRUE(reread.GetCustomParam(model_name)->getS(bytes));
  EXPECT_EQ(bytes, "M\xFF\xC3(");
}

// What a request saw of the screen when it left.
struct AtRequest {
  bool busyShown = false;
  bool busyPainted = false;
  bool frameTimerRunning = true;
  std::string count;  // the busy window's "done of all"
};

// A logged-in K4 entity of revision 34061 whose flash starts zeroed, answering each request a few
// milliseconds late as a real one does; each request notes what the screen showed when it left.
class SlowEntity : public FakeEngineWrapper {
 public:
  SlowEntity() {
    authenticated = true;
    authMac = "02:16:0e:00:00:31";
  }
  std::map<t_param, std::vector<uint32_t>> flash;
  std::vector<AtRequest> seen;
  wxImage firstPicture;  // the busy window's pixels when the first request left
  wxTimer* frameTimer = nullptr;

  bool GetParamConfigSVNver(uint32_t& revision) override {
    revision = 34061;
    return authenticated;
  }
  bool GetParam(const uint32_t& rev, const t_param& p, const t_param_channel& ch,
                engine_app::StaActions::tS_ParamRawResult* out) override {
    Request();
    t_ParamDescriptorAttributes d;
    if (!out || !ParamDescriptorLibGetParamAttribs(ch, p, rev, d)) return false;
    out->element_size = static_cast<uint16_t>(d.elementSize);
    out->element_count = d.elementCount;
    auto it = flash.find(p);
    out->values = it != flash.end() ? it->second : std::vector<uint32_t>(d.elementCount, 0);
    return true;
  }
  bool SetParam(const t_param& p, const uint8_t& v) override { return Write(p, {v}); }
  bool SetParam(const t_param& p, const uint16_t& v) override { return Write(p, {v}); }
  bool SetParam(const t_param& p, const uint32_t& v) override { return Write(p, {v}); }
  bool SetParam(const t_param& p, const std::vector<uint8_t>& v) override { return Write(p, {v.begin(), v.end()}); }

 private:
  bool Write(t_param p, std::vector<uint32_t> values) {
    Request();
    flash[p] = std::move(values);
    return true;
  }
  void Request() {
    AtRequest r;
    wxWindow* busy = BusyWait::WindowForTesting();
    r.busyShown = busy && busy->IsShown();
    r.busyPainted = BusyWait::PaintedForTesting();
    r.frameTimerRunning = frameTimer && frameTimer->IsRunning();
    if (busy) r.count = CountText(busy);
    if (busy && seen.empty()) firstPicture = testsupport::ClientPicture(busy);
    seen.push_back(r);
    // Each request takes about as long as an adapter's answer (5 to 20 ms, varying), so the save the
    // test watches runs as it would against adapters. Not a wait for anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + seen.size() % 16));
  }
  static std::string CountText(wxWindow* w) {
    if (auto* t = dynamic_cast<wxStaticText*>(w)) {
      const std::string label = t->GetLabel().ToStdString();
      if (label.find(" of ") != std::string::npos) return label;
    }
    for (wxWindow* child : w->GetChildren()) {
      const std::string found = CountText(child);
      if (!found.empty()) return found;
    }
    return "";
  }
};

class TR069CfgWindowBusyGuiTest : public TR069CfgWindowGuiTest {
 protected:
  void SetUp() override {
    // A main frame's timer, ticking fast as it would through a long wait if the wait did not stop it.
    frameTimer.Start(5);
    BusyWait::SetFrameTimer(&frameTimer);
    entity.frameTimer = &frameTimer;
  }
  void TearDown() override {
    BusyWait::ForgetFrameTimer(&frameTimer);
    frameTimer.Stop();
    TR069CfgWindowGuiTest::TearDown();
  }
  // Every request found the busy window shown and drawn and the timer stopped, the first one a picture
  // that is not blank and the count of none done; the last one saw all but itself done.
  void ExpectPaintedAndQuiet(const char* what, size_t requests, const std::string& picture) {
    SCOPED_TRACE(what);
    ASSERT_EQ(entity.seen.size(), requests);
    for (size_t i = 0; i < entity.seen.size(); ++i) {
      EXPECT_TRUE(entity.seen[i].busyShown) << "request " << i;
      EXPECT_TRUE(entity.seen[i].busyPainted) << "request " << i;
      EXPECT_FALSE(entity.seen[i].frameTimerRunning) << "request " << i;
    }
    const std::string total = " of " + std::to_string(requests);
    EXPECT_EQ(entity.seen.front().count, "0" + total);
    EXPECT_EQ(entity.seen.back().count, std::to_string(requests - 1) + total);
    EXPECT_TRUE(testsupport::NotBlank(entity.firstPicture)) << "blank busy window at the first request";
    // The bar of what is done was drawn under the count: its frame crosses the window's lower part.
    const wxImage& shot = entity.firstPicture;
    ASSERT_GT(shot.GetWidth(), 60);
    ASSERT_GT(shot.GetHeight(), 30);
    const wxImage lower = shot.GetSubImage(wxRect(20, shot.GetHeight() - 26, shot.GetWidth() - 40, 20));
    EXPECT_GE(testsupport::DarkPixels(lower), lower.GetWidth()) << "no bar at the first request";
    testsupport::SavePicture(entity.firstPicture, std::string(CORVANTA_ARTEFACT_DIR) + "/" + picture);
    EXPECT_EQ(BusyWait::WindowForTesting(), nullptr) << "the busy window outlived the command";
    EXPECT_TRUE(frameTimer.IsRunning()) << "the frame's timer did not run again";
  }
  wxTimer frameTimer;
  SlowEntity entity;
};

TEST_F(TR069CfgWindowBusyGuiTest, LoadAndSaveShowAPaintedCountedBusyWindowBeforeTheFirstRequest) {
  W w(nullptr, &entity, nullptr);
  RunAndEnd(w, [&] {
    ASSERT_TRUE(w.LoadAdaptor());
    ExpectPaintedAndQuiet("load", ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K4_TR069, 34061).size(),
                          "tr069_busy_load_first_request.png");
    EXPECT_EQ(w.Grid(W::GRID_MGMTSERVER)->GetCellValue(0, 0), "url");
    Select(w, W::GRID_MGMTSERVER, 0, 1);  // url and acs_contacted_state
    w.Grid(W::GRID_MGMTSERVER)->SetCellValue(0, 1, "http://acs.busy/");
    Select(w, W::GRID_STUN, 10, 1);
    w.Grid(W::GRID_STUN)->SetCellValue(10, 1, "4660");
    entity.seen.clear();
    frameTimer.Start(5);
    ASSERT_TRUE(w.SaveAdaptor(true));
    ExpectPaintedAndQuiet("save", 3, "tr069_busy_save_first_request.png");
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(entity.flash[stun_client_wait_time], std::vector<uint32_t>{4660});
  });
}

}  // namespace
