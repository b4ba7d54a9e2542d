// UserManufacIDWnd: the "DPW/NPW/HFIDs" window. Turns a typed device password into the image's device
// access key, typed network passwords into the manufacturer's and the user's network membership key
// and identifier, and edits the station and network identifier texts and the ODM private string.
// Passwords are never stored and never survive the window. Rules in UserManufacIDRules.
#pragma once

#include <array>

#include "CustomWndFrame.h"
#include "UserManufacIDRules.h"

class IKeyDerivation;
class wxNotebook;
class wxTextCtrl;

class UserManufacIDWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK;
  static const long ID_PANEL_DPW;
  static const long ID_TEXTCTRL_DPW;
  static const long ID_TEXTCTRL_DAK;
  static const long ID_PANEL_NPW;
  static const long ID_TEXTCTRL_NPW_USER;
  static const long ID_TEXTCTRL_NMK_USER;
  static const long ID_TEXTCTRL_NID_USER;
  static const long ID_TEXTCTRL_NPW_MANUFACTURER;
  static const long ID_TEXTCTRL_NMK_MANUFACTURER;
  static const long ID_TEXTCTRL_NID_MANUFACTURER;
  static const long ID_PANEL_MANUFACTURER_HFID;
  static const long ID_TEXTCTRL3;
  static const long ID_TEXTCTRL4;
  static const long ID_PANEL_USER_HFID;
  static const long ID_TEXTCTRL1;
  static const long ID_TEXTCTRL2;
  static const long ID_TEXTCTRL5;

  // Position and size are not used: the window opens with a 400 x 560 client area, centred.
  UserManufacIDWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
  ~UserManufacIDWnd() override;

  // Every field from the container; password fields emptied. A field whose parameter cannot be read
  // is disabled and left out on OK. True.
  bool UpdateUI(CustomParamContainer* container) override;
  // Texts, then the DAK, then the NMKs and NIDs; a refusal shows its box and returns false.
  bool GetUIValues(CustomParamContainer* container) override;
  // All thirteen text fields.
  void EnableViewControls(bool enable) override;

  // Where keys are derived (null: the running engine's derivation). Not owned.
  static void SetKeyDerivationForTesting(IKeyDerivation* keys);

  wxNotebook* GetNotebook() const { return m_notebook; }
  wxTextCtrl* GetDpw() const { return m_dpw; }
  wxTextCtrl* GetDak() const { return m_dak; }
  wxTextCtrl* GetNpwUser() const { return m_npwUser; }
  wxTextCtrl* GetNmkUser() const { return m_nmkUser; }
  wxTextCtrl* GetNidUser() const { return m_nidUser; }
  wxTextCtrl* GetNpwManufacturer() const { return m_npwManuf; }
  wxTextCtrl* GetNmkManufacturer() const { return m_nmkManuf; }
  wxTextCtrl* GetNidManufacturer() const { return m_nidManuf; }
  // The text field of UserManufacIDRules::TextField `field`.
  wxTextCtrl* GetText(size_t field) const { return m_texts[field]; }

 private:
  void ShowRefusal(const UserManufacIDRules::Outcome& outcome);

  wxNotebook* m_notebook = nullptr;
  wxTextCtrl* m_dpw = nullptr;
  wxTextCtrl* m_dak = nullptr;
  wxTextCtrl* m_npwUser = nullptr;
  wxTextCtrl* m_nmkUser = nullptr;
  wxTextCtrl* m_nidUser = nullptr;
  wxTextCtrl* m_npwManuf = nullptr;
  wxTextCtrl* m_nmkManuf = nullptr;
  wxTextCtrl* m_nidManuf = nullptr;
  std::array<wxTextCtrl*, UserManufacIDRules::kTextFields> m_texts{};
  // What UpdateUI showed: which fields are in use, and the texts that stand for bytes not UTF-8.
  UserManufacIDRules::View m_shown;
};
