// The diagnosis actions of the Diagnostics menu: "Read Core..." (the K3 memory and register dump, or
// the K7 core-dump activation), "Read Logs..." (the K3 device log) and "Read Memory..." (the ranges a
// text file lists). Each is a handler made for one command: construct, exec once, destroy. exec gives
// 1 done, 0 cancelled by the user, -1 not offered for the adapter's chip line, -2 refused or failed.
//
// Every action runs on the adapter of the tree item it was given, which must be the authenticated one;
// that is checked again after every dialog and before every read, so that a login to another adapter
// meanwhile makes the action stop rather than read the other adapter.
//
// A file the user chose is written through the shared writer (ParamFlashWriteFile), and only when what
// it holds is whole (or, for a stopped Read Memory, marked as not whole): a dump the adapter did not give
// whole, or a file that cannot be written, ends in -2 with FailureText() saying what happened, how far
// the action got and whether a former file of that name is kept as it was.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ParamFlash.h"

class AppEnv;
class BusyWait;
class IEngineWrapper;
class TreeItem;
namespace engine_app {
class StaActions;
}

class DiagnosisActionHandlerBase {
 public:
  // Takes the running engine's station actions (none without a running engine: every exec gives -2)
  // and the application environment's engine bridge.
  DiagnosisActionHandlerBase();
  virtual ~DiagnosisActionHandlerBase();
  DiagnosisActionHandlerBase(const DiagnosisActionHandlerBase&) = delete;
  DiagnosisActionHandlerBase& operator=(const DiagnosisActionHandlerBase&) = delete;

  // True (refused) without a running engine or authenticated adapter, for a null item, or when the
  // item is not the authenticated adapter. Otherwise the item's adapter becomes the action's target.
  bool isNotPossibleToExecuteTheAction(TreeItem* item);
  // length / 4 words from the address into the buffer, in the order the adapter sent the bytes; false,
  // buffer untouched, when the read fails or the target is no longer the authenticated adapter.
  bool read_size(unsigned int address, unsigned int length, unsigned char* buffer);
  // A save dialog (overwrite confirmed) or an open dialog (existing files only), opening in the home
  // folder; the chosen path, empty when cancelled.
  wxString getOutputFilePath(const wxString& wildcard);
  wxString getInputFilePath(const wxString& message, const wxString& wildcard);

  // After an exec that gave -2 for a failure rather than a refusal: what the user is told in place of
  // the frame's own text. Empty otherwise.
  const std::string& FailureText() const { return m_failure; }
  // The system's reason at the end of a failed write's text ("cannot write <path>: <reason>").
  static std::string WriteReason(const std::string& why);

 protected:
  // The target is still the authenticated adapter.
  bool TargetStillAuthenticated();
  // Why a read failed, as the end of a sentence: the adapter's answer, or another adapter logged in.
  std::string WhyReadFailed();
  // Keeps the text for FailureText() and gives -2.
  int Failed(const std::string& text);

  engine_app::StaActions* m_staActions = nullptr;  // not owned: the engine's
  IEngineWrapper* m_engineWrapper = nullptr;       // not owned: the environment's
  std::string m_target;                            // the item's MAC text once accepted
  std::string m_failure;

 private:
  AppEnv* m_env;
};

class ReadCoreActionHandler : public DiagnosisActionHandlerBase {
 public:
  ~ReadCoreActionHandler() override = default;
  // K3 (chip line 1): the memory dump and register dump; K7 (chip lines 2 and 3): the core-dump
  // activation, with hostMac receiving the host interface's MAC through which the adapter is reached.
  // A chosen file that cannot be written is refused before the adapter is asked anything.
  int exec(TreeItem* item, bool waitAfterActivation, unsigned char (&hostMac)[6]);
  // The path chosen in the last exec (empty when none).
  std::string GetCoreDumpFile() const { return m_path; }

 private:
  int execPensa();
  int execVyra(bool waitAfterActivation, unsigned char (&hostMac)[6]);
  // True when no save of the path can begin (why: the reason, ParamFlashCanSave).
  bool cannotOpenCoreDumpFile(std::string* why = nullptr);
  // The memory blocks read whole, in order until the first that is not; their count.
  uint32_t readMemory();
  bool cannotOpenRegsFile(std::string* why = nullptr);
  // The register lines, in table order until the first register not read; their count.
  size_t readRegs();

  std::string m_path;
  std::vector<uint8_t> m_dump;
  std::string m_regs;
  BusyWait* m_busy = nullptr;  // the busy window while the dump is read
};

class ReadLogsActionHandler : public DiagnosisActionHandlerBase {
 public:
  ~ReadLogsActionHandler() override = default;
  int exec(TreeItem* item);

 private:
  int execPensa();
  // The log words; false when the adapter gave no log (an empty one is a log).
  bool readLogs(std::vector<unsigned int>& words);
  bool writeLogFile(const std::string& path, const std::vector<unsigned int>& words, std::string* why,
                    tE_SaveLeft* left);

  std::string m_path;
};

class ReadMemActionHandler : public DiagnosisActionHandlerBase {
 public:
  ~ReadMemActionHandler() override = default;
  int exec(TreeItem* item);

  // Largest input file read.
  static constexpr uint64_t kMaxInputBytes = 16u << 20;

 private:
  bool cannotOpenInputFile();
  std::string ReadAddress(const std::string& line);
  bool cannotCreateOutputFile(const std::vector<std::string>& lines, std::string* why, tE_SaveLeft* left);

  std::string m_path;
  std::vector<std::string> m_input;
};
