// The capture-progress frame of a registration: hidden when made, its title and text, and a close box
// that leaves it standing (it goes only with its registration).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "CHMCapInProgress.h"

namespace {

TEST(ChmCapInProgress, HiddenWithItsTextAndIgnoresTheCloseBox) {
  wxWeakRef<CHMCapInProgress> frame(new CHMCapInProgress(nullptr));
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->IsShown());
  EXPECT_EQ(frame->GetTitle(), "Channel Monitor");
  auto* text = dynamic_cast<wxStaticText*>(frame->FindWindow(CHMCapInProgress::ID_STATICTEXT1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetLabel(), "Capturing channel information...");

  // What the title bar's close box sends: a close that may be refused.
  frame->Show(true);
  EXPECT_FALSE(frame->Close(false));
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
  ASSERT_TRUE(frame) << "the close box destroyed the window";
  EXPECT_TRUE(frame->IsShown());

  // Its owner destroys it.
  frame->Destroy();
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(frame);
}

}  // namespace
