// Tests that run the tree actions over a real engine release the helpers those actions create (restart,
// parameter change, login, persistence, both measurement managers) and then the program environment, in
// the order the program releases them.
#pragma once

#include "AppEnv.h"
#include "AuthHelper.h"
#include "MeasHandlerVyra.h"
#include "PersistenceHelper.h"
#include "RestartHelper.h"  // with ChangeParamHelper
#include "viewMeasuresManager.h"

namespace treetest {

inline void ReleaseTreeActionHelpers() {
  RestartHelper::Destroy();
  ChangeParamHelper::Destroy();
  AuthHelper::Destroy();
  PersistenceHelper::Destroy();
  viewMeasuresManager::Destroy();
  MeasHandlerVyra::Destroy();
  AppEnv::ReleaseInstance();
}

}  // namespace treetest
