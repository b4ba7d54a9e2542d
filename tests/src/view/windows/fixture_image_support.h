// A fixture image written to a scratch folder and loaded from there as a file the user opened, with a
// helper's parameters added. Shared by the window tests that keep an image beside their container.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CustomParamContainer.h"
#include "IMyCustomHelper.h"
#include "settings/settings_test_support.h"
#include "src/view/custom/custom_container_support.h"

namespace windowtest {

// Writes the sealed image of the kind and revision into `dir` as `name`, loads the container from that
// file and binds the helper to it with its parameters added.
inline void LoadFixtureImage(const testsupport::ScratchDir& dir, const std::string& name,
                             CustomParamContainer& container, IMyCustomHelper& helper, t_flash_type kind,
                             uint32_t revision) {
  customtest::WriteBytes(dir.file(name), settingstest::ImageBytes(kind, revision));
  EXPECT_TRUE(container.Load(DATA_SOURCE_PARAMCONFIG, dir.file(name)));
  helper.SetCustomParamContainer(&container);
  helper.AddParamsToContainer();
}

}  // namespace windowtest
