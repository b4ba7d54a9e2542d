// ButtonWnds: the "Leds and Buttons" window, in which the user edits how the adapter drives its LEDs
// and reads its buttons. A parameter window on the shared frame (CustomWndFrame: Cancel, the close box
// and "Save to Script..." as every parameter window; OK with the window's own checks first) with a
// notebook of eleven pages. What a control means lives in the page
// helpers (BtnLedTabBase), one per page and chip family, created when the window is first filled and
// kept for the whole opening; the window builds the controls, owns the helpers and the control
// wrappers they borrow, drives the helpers through the register set (ButtonRegisterSet), asks about
// overlapping button-press times before a save, and steps and rounds the two blink-period fields.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

#include "BtnLedTabBase.h"
#include "CustomWndFrame.h"
#include "LedButtonPageKit.h"
#include "UIWrappersFactory.h"

class IMyCustomHelper;
class wxCommandEvent;
class wxFocusEvent;
class wxNotebook;
class wxPanel;
class wxScrolledWindow;
class wxTextCtrl;

class ButtonWnds : public CustomWndFrame {
 public:
  using tE_Tab = LedButtonPages::tE_Tab;

  // The notebook; the panel, OK, Cancel and the menu item are the shared frame's.
  static const long ID_NOTEBOOK1;
  // The page panels, in key order, and the scrolled windows of two pages.
  static const long ID_PANEL_GPIO_MAPPING;
  static const long ID_PANEL6;
  static const long ID_PANEL9;
  static const long ID_PANEL2;
  static const long ID_PANEL4;
  static const long ID_PANEL10;
  static const long ID_PANEL5;
  static const long ID_PANEL3;
  static const long ID_PANEL7;
  static const long ID_PANEL11;
  static const long ID_PANEL8;
  static const long ID_SCROLLEDWINDOW1;
  static const long ID_SCROLLEDWINDOW3;
  // The blink-period rows of the General page.
  static const long ID_CHECKBOX36;
  static const long ID_STATICTEXT129;
  static const long ID_TEXTCTRL2;
  static const long ID_SPINBUTTON3;
  static const long ID_STATICTEXT131;
  static const long ID_TEXTCTRL3;
  static const long ID_SPINBUTTON4;
  static const long ID_STATICTEXT128;

  // Makes the helper of one page for the chip family; null leaves the page without a helper. Until a
  // page has a helper class of its own, the stand-in keeps every register as the image held it.
  using PageFactory = std::function<BtnLedTabBase*(tE_Tab tab, bool isK7, ButtonWnds& window)>;
  static BtnLedTabBase* DefaultPage(tE_Tab tab, bool isK7, ButtonWnds& window);
  // Test seam: the factory the next windows use (an empty one restores the default).
  static void SetPageFactoryForTesting(PageFactory factory);

  // `id`, `pos` and `size` are not used.
  ButtonWnds(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
  ~ButtonWnds() override;

  // Creates the helpers (K7 ones for channel 2, K3 ones otherwise) on the first call, reads the
  // register set and fills every page. True.
  bool UpdateUI(CustomParamContainer* container) override;
  // Collects the register set from the pages and writes it back; false refuses the save.
  bool GetUIValues(CustomParamContainer* container) override;
  // The eleven page panels and everything on them; the tabs, OK, Cancel and the menu stay usable.
  void EnableViewControls(bool enable) override;

  // A helper built for a page that already has one (a second fill) is released at once.
  void CreateTabHelpers(bool isK7);
  void DestroyTabHelpers();
  bool IntegrityCheck();
  bool AreButtonPressedTimesOverlapped();
  void UpdateTriggerText();
  void SpecialConsiderationSettings(const unsigned int& ledOptions);
  // led_options as the controls give it, then the settings above.
  void SpecialConsiderationSettings();

  // The blink-period fields: multiples of 10 ms from 0 to 81910.
  void IncrPeriod(wxTextCtrl* field);
  void DecrPeriod(wxTextCtrl* field);
  void RoundPeriod(wxTextCtrl* field);

  // OK: the overlap question, the integrity check, then the shared frame's save. Bound to OK in place
  // of the frame's own handler.
  void OnOkButtonClick(wxCommandEvent& event);
  void OnLostFocusOnPeriodFR(wxFocusEvent& event);
  void OnLostFocusOffPeriodFR(wxFocusEvent& event);

  const BtnLedTabs& GetTabHelpers() const { return m_tabHelpers; }
  UIWrappersFactory& GetWrappersFactory() { return m_wrappersFactory; }
  wxNotebook* GetNotebook() const { return m_notebook; }
  wxPanel* GetPagePanel(tE_Tab tab) const { return m_pages[tab]; }
  // A control of the pages by identifier (null when no page has it).
  wxWindow* FindPageControl(long id) const;

 private:
  wxNotebook* m_notebook = nullptr;
  wxPanel* m_pages[LedButtonPages::kTabCount] = {};
  wxScrolledWindow* m_scScroll = nullptr;
  wxScrolledWindow* m_linkQtyScroll = nullptr;
  wxTextCtrl* m_onPeriod = nullptr;
  wxTextCtrl* m_offPeriod = nullptr;
  std::vector<ledbutton::PageControls> m_pageControls;
  BtnLedTabs m_tabHelpers;
  unsigned int m_periodValue = 0;  // what the period fields' validator is bound to
  UIWrappersFactory m_wrappersFactory;
};
