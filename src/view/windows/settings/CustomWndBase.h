// CustomWndBase: what every parameter window shares beside its own controls. It ties the window to
// its helper (and through it to the one parameter container) and carries out the two commands every
// parameter window offers the same way: OK, which has the window write its controls into the
// container and closes it, or keeps it open and says why once (the window's own box, or "Cannot save
// data" when the window showed none); and "Save to Script...", which writes the helper's parameters,
// as the container holds them, to an XML session script.
// A parameter window never sends anything to an adapter.
#pragma once

#include <memory>

#include <wx/string.h>

#include "CustomParamContainer.h"
#include "CustomWndImpl.h"

class IMyCustomHelper;
class IStatusBarHelper;
class wxButton;
class wxWindow;

class CustomWndBase : public CustomWndImpl {
 public:
  // `window` is the window itself: parent of the script dialog, closed after a successful save.
  explicit CustomWndBase(wxWindow* window);
  ~CustomWndBase() override;
  CustomWndBase(const CustomWndBase&) = delete;
  CustomWndBase& operator=(const CustomWndBase&) = delete;

  // OK: the helper's save (the window's GetUIValues on the container); closes the window on success,
  // otherwise leaves the window open as it is, with "Cannot save data" unless the save showed a box of
  // its own (the window's refusal with its reason).
  void Save();
  // "Save to Script...": the save dialog, starting in the script folder; a confirmed path is written
  // and becomes the script folder whether or not the write succeeded.
  void SaveScript();
  // Writes the helper's parameters as the container holds them (never the controls); on failure
  // shows "Cannot save data to XML file" with the reason (a partly written file is removed by the
  // container).
  bool SaveScript(const wxString& path);
  void setUIcontrolStatus(const bool& enable) { EnableViewControls(enable); }

  // For a window that writes into the container before its OK (presets written at once): from this
  // call on, closing the window without a successful OK puts the helper's container back as it is now.
  void KeepImageUntilOk();
  // Puts the container back as KeepImageUntilOk found it, unless an OK saved since; the close handler
  // calls it. Once only: the image kept is dropped either way.
  void RestoreKeptImage();

  IMyCustomHelper* GetHelper() const { return m_helper; }
  const wxString& GetScriptDir() const { return m_scriptDir; }

 protected:
  // A failure box through the status-bar helper (the plain box when the main frame made none).
  void FailureBox(const wxString& text);

  IMyCustomHelper* m_helper = nullptr;  // not owned: the main frame's
  wxButton* m_okButton = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxWindow* m_window;                   // not owned: the window itself
  IStatusBarHelper* m_statusBarHelper;  // not owned
  wxString m_scriptDir;                 // where the script dialog opens: home at first

 private:
  std::unique_ptr<CustomParamContainer::tS_Snapshot> m_kept;  // what a close without OK puts back
  CustomParamContainer* m_keptOf = nullptr;                    // the container it was taken of
};
