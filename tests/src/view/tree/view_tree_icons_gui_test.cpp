// The network tree's images: drawn at build time into the resource folder, they load through the
// program's own lookup at 40 x 40 pixels, each a picture of its own on a transparent background, and
// the tree control's image list holds them (not the blank stand-ins of missing files).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "AppEnv.h"
#include "DeploymentManager.h"
#include "common_ui.h"
#include "wxTreeUIControl.h"

namespace {

const char* const kImages[] = {"device40.png", "device_local40.png", "avln40.png"};  // by image index

struct Census {
  int opaque = 0, transparent = 0;
};

Census Count(const wxImage& image) {
  Census c;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const int a = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
      c.opaque += a == 255;
      c.transparent += a == 0;
    }
  return c;
}

TEST(TreeIconsGuiTest, EachImageLoadsAsAPictureOfItsOwn) {
  AppEnv::GetInstance();
  const wxString folder = DeploymentManager::GetInstance()->GetResourcesDir();
  std::vector<wxImage> images;
  for (const char* name : kImages) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(wxFileExists(folder + "/" + name)) << folder;
    const wxBitmap bitmap = common_ui::ConvertImageToBitmap(name);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 40);
    EXPECT_EQ(bitmap.GetHeight(), 40);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(folder + "/" + name, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(image.HasAlpha());
    const Census c = Count(image);
    EXPECT_GT(c.opaque, 300) << "a picture, not an empty frame";
    EXPECT_GT(c.transparent, 200) << "drawn on a transparent background";
    EXPECT_EQ(image.GetAlpha(0, 0), 0);
    images.push_back(image);
  }
  ASSERT_EQ(images.size(), 3u);
  for (size_t i = 0; i < images.size(); ++i)
    for (size_t j = i + 1; j < images.size(); ++j) {
      int differ = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
          differ += images[i].GetAlpha(x, y) != images[j].GetAlpha(x, y) ||
                    images[i].GetRed(x, y) != images[j].GetRed(x, y) ||
                    images[i].GetBlue(x, y) != images[j].GetBlue(x, y);
      EXPECT_GT(differ, 100) << kImages[i] << " and " << kImages[j];
    }

  // The tree control shows them: its image list holds the files' pictures in their order.
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Network", wxDefaultPosition, wxSize(300, 200));
  wxTreeCtrl* ctrl = new wxTreeCtrl(frame, wxID_ANY);
  {
    wxTreeUIControl view(ctrl);
    wxImageList* list = ctrl->GetImageList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetImageCount(), 3);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(kImages[i]);
      const wxImage shown = list->GetBitmap(i).ConvertToImage();
      ASSERT_EQ(shown.GetSize(), wxSize(40, 40));
      int same = 0, opaque = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
          if (images[i].GetAlpha(x, y) != 255) continue;
          ++opaque;
          same += std::abs(shown.GetRed(x, y) - images[i].GetRed(x, y)) <= 2 &&
                  std::abs(shown.GetGreen(x, y) - images[i].GetGreen(x, y)) <= 2 &&
                  std::abs(shown.GetBlue(x, y) - images[i].GetBlue(x, y)) <= 2;
        }
      EXPECT_EQ(same, opaque);
    }
  }
  frame->Destroy();
  DeploymentManager::Destroy();
  AppEnv::ReleaseInstance();
}

}  // namespace
