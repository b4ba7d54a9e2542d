// Result of a device action of the network tree.
#pragma once

class ITreeItemActionsHandler {
 public:
  virtual ~ITreeItemActionsHandler() = default;

  enum ExitCode : int {
    EXIT_CODE_DONE = 0,
    EXIT_CODE_FAILED = 1,
    EXIT_CODE_CANCELLED = 2,      // by the user
    EXIT_CODE_NOT_SUPPORTED = 3,  // by this device type
  };
};
