// CustomWndImpl: what a parameter window offers its helper. Every parameter window derives from it
// beside its window class and binds itself to its helper (IMyCustomHelper::SetWnd) when it is built;
// the helper moves values between the parameter container and the window through these operations.
#pragma once

class CustomParamContainer;

class CustomWndImpl {
 public:
  virtual ~CustomWndImpl() = default;
  // Fills the window's controls from the container.
  virtual bool UpdateUI(CustomParamContainer* container) = 0;
  // Writes the controls back into the container; false refuses the save.
  virtual bool GetUIValues(CustomParamContainer* container) = 0;
  // Enables or disables the window's controls.
  virtual void EnableViewControls(bool enable) = 0;
};
