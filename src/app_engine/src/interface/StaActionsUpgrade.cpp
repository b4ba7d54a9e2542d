// StaActions: upgrades of the authenticated station and the parameter-image update before one.
#include "core/transactions/ParamConfigBinUpdate.h"
#include "core/transactions/TransactionsManager.h"
#include "core/transactions/UpgradeCommand.h"
#include "interface/StaActions.h"
#include "interface/StaActionsImpl.h"

namespace engine_app {

int StaActions::Upgrade(const std::string& path, UpgradeType kind) {
  return m_impl->Checked([&] { return RunUpgrade(*m_impl->Transactions(), path, kind); });
}

int StaActions::UpgradeTVK(const std::string& path) {
  return m_impl->Checked([&] { return RunUpgradeTVK(*m_impl->Transactions(), path); });
}

int StaActions::UpgradeInvalidateFlash() {
  return m_impl->Checked([&] { return RunUpgradeInvalidateFlash(*m_impl->Transactions()); });
}

int StaActions::UpdateParamConfigBinFile(UpgradeType kind, const std::string& imagePath, const std::string& outputPath,
                                         const std::vector<t_param>& params, const std::string& slaveMacText,
                                         bool encrypted, const std::string& slaveDevicePassword) {
  // The update runs its own steps, each under the transactions mutex, and gives the result codes of
  // this operation itself (an empty list gives 1 even without a station).
  return engine_app::UpdateParamConfigBinFile(*m_impl->Transactions(), kind, imagePath, outputPath, params,
                                              slaveMacText, encrypted, slaveDevicePassword);
}

}  // namespace engine_app
