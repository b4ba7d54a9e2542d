// The upgrade workers: each runs one transfer on a thread of its own while the GUI thread polls its
// status. UpgradeThread sends a TVK package to a K3 or K7 adapter (keeping its settings when asked),
// UpgradeThreadK4 a package to a TR-069 board, UpgradeLinuxThread a K7 Linux flash image as a 2 MiB
// copy. KeepParamsManager copies the adapter's identity and network settings into the package's
// parameter image; HVTK7AStdbyIssueFixer installs the standby fix of K7A and K7B adapters.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ParamDescriptorAttributes.h"
#include "UpgradeUtils.h"

class IEngineWrapper;
class IDeploymentManager;

class IUpgradeThread {
 public:
  enum tE_Status : int { STATUS_CREATED = 0, STATUS_RUNNING = 1, STATUS_FINISHED = 2 };

  // Reads at once whether the adapter runs dual-image firmware.
  IUpgradeThread(IEngineWrapper* bridge, IDeploymentManager* deployment, const uint8_t (&mac)[6]);
  // Waits for the worker's own thread, if it was started.
  virtual ~IUpgradeThread();
  IUpgradeThread(const IUpgradeThread&) = delete;
  IUpgradeThread& operator=(const IUpgradeThread&) = delete;

  // Starts the thread that runs EntryPoint; false when it could not be started or was started before.
  bool Start();
  // 0 created, 1 running, 2 finished; the exit code is valid once the status is 2.
  int Status() const { return m_status.load(std::memory_order_acquire); }
  int ExitCode() const { return m_exitCode.load(std::memory_order_relaxed); }

  // The body of the thread (public so that tests can run it on their own thread).
  virtual void EntryPoint() = 0;

 protected:
  void SetRunning(int exitCode);
  // Stores the exit code, then status 2.
  void Finish(int exitCode);
  // True when the adapter authenticated now is known to be another than the target.
  bool AnotherAdapterAuthenticated();
  // Joins the thread; every final worker calls it first in its destructor, before its own members go.
  void Join();

  IEngineWrapper* m_bridge;
  IDeploymentManager* m_deployment;
  uint8_t m_mac[6];
  bool m_dualImage = false;

 private:
  std::atomic<int> m_status{STATUS_CREATED};
  std::atomic<int> m_exitCode{0};
  std::thread m_thread;
  bool m_started = false;
};

class KeepParamsManager {
 public:
  explicit KeepParamsManager(IEngineWrapper* bridge) : m_bridge(bridge) {}

  // Appends the parameter when the adapter's revision has a descriptor for it.
  void AddParam(t_param param);
  // False when the adapter's parameter channel or revision cannot be read.
  bool IsParameterSupported(const t_param& param, bool& supported);
  // Reads the kept parameters from the adapter into the image at `input` and saves it at `output`:
  // 0, or 18 to 23.
  upgrade_utils::tE_ExitCode Run(const wxString& input, const wxString& output);

  const std::vector<t_param>& Params() const { return m_params; }

 private:
  std::vector<t_param> m_params;
  IEngineWrapper* m_bridge;
};

// The identity and network parameters a K3 or K7 adapter keeps over an upgrade, in order.
const std::vector<t_param>& KeptPlcParameters();
// The parameters the TR-069 entity of a board keeps, in order.
const std::vector<t_param>& KeptTR069Parameters();

class UpgradeThread : public IUpgradeThread {
 public:
  UpgradeThread(IEngineWrapper* bridge, IDeploymentManager* deployment, const uint8_t (&mac)[6],
                const upgrade_utils::TExtractFolder& folder, const wxArrayString& names, bool keepSettings);
  ~UpgradeThread() override;

  void EntryPoint() override;
  void CreateKeepParamsManager();
  bool GetParamconfigFilename(wxString& name) const;
  // The package's parameter-configuration member (when it has one) is a sound parameter image of the
  // authenticated adapter's family (K7 or K3); false also when the adapter's chip cannot be read.
  bool ParamImageFitsTheAdapter();

 private:
  std::unique_ptr<KeepParamsManager> m_keepParams;
  const upgrade_utils::TExtractFolder& m_folder;
  wxArrayString m_names;
  bool m_keepSettings;
};

class UpgradeThreadK4 : public IUpgradeThread {
 public:
  UpgradeThreadK4(IEngineWrapper* bridge, IDeploymentManager* deployment, const uint8_t (&mac)[6],
                  const std::string& slaveMac, const upgrade_utils::TExtractFolder& folder, const wxArrayString& names,
                  bool keepSettings);
  ~UpgradeThreadK4() override;

  void EntryPoint() override;
  // The engine's result of the settings rewrite of the first member that failed, else 1.
  int KeepExistingParams();
  int OverwriteParamConfig(const wxString& name, const engine_app::UpgradeType& type, bool flag);
  bool IsParameterSupported(const t_param& param, bool& supported);
  // True when the board's hardware version word, masked with 0x8000FFFF, is 0x80000614, 0x80000615,
  // 0x80000617 or 0x80000620; false when the versions cannot be read.
  bool IsHVT9K3ATR69_PLC_SU32(bool& su32);

 private:
  const upgrade_utils::TExtractFolder& m_folder;
  wxArrayString m_names;
  bool m_keepSettings;
  std::string m_slaveMac;
};

class UpgradeLinuxThread : public IUpgradeThread {
 public:
  static constexpr size_t kLinuxImageBytes = 2 * 1024 * 1024;

  UpgradeLinuxThread(IEngineWrapper* bridge, IDeploymentManager* deployment, const uint8_t (&mac)[6],
                     const wxString& image);
  ~UpgradeLinuxThread() override;

  void EntryPoint() override;
  // Writes the image's first 2 MiB (zero-padded) to "<home>/<file name>.trunc" and makes `path` the
  // copy's path; false, nothing left behind, when the image cannot be read or the copy written.
  bool TruncateLinuxImageFile(wxString& path);

 private:
  wxString m_path;
};

class HVTK7AStdbyIssueFixer {
 public:
  // Rounds of checking and sending before the fix counts as failed, and the time they may take.
  static constexpr int kMaxRounds = 5;
  static constexpr std::chrono::seconds kMaxTime{120};
  static constexpr uint32_t kFixWordAddress = 0x1800002C;

  HVTK7AStdbyIssueFixer(IEngineWrapper* bridge, IDeploymentManager* deployment)
      : m_bridge(bridge), m_deployment(deployment) {}

  // True when the adapter needs no fix or has it now; false when the chip or firmware cannot be
  // read, or the fix is still missing after the bound.
  bool exec();
  bool IsK7orK7B(bool& needsFix);
  bool isDeviceUpToDateWithStdbyFix();
  void upgradeMipsResetBin();

  // Test seam: the bounds of the loop.
  void SetBounds(int rounds, std::chrono::milliseconds time) {
    m_maxRounds = rounds;
    m_maxTime = time;
  }
  // A fix that is still missing at the bound is recorded in engine.log while the engine runs; a
  // test takes the records itself (null: back to engine.log).
  using Recorder = std::function<void(const std::string&)>;
  static void SetRecorderForTesting(Recorder recorder);

 private:
  static void Record(const std::string& text);
  IEngineWrapper* m_bridge;
  IDeploymentManager* m_deployment;
  int m_maxRounds = kMaxRounds;
  std::chrono::milliseconds m_maxTime = kMaxTime;
};
