// Drop-down lists drawn by the program instead of the toolkit's native ones: made, filled and sized at
// once whatever their number of items. GTK builds a native list item by item and measures every item
// each time it lays the list out: a list of 256 items cost 20 ms to make and 11 ms at each layout,
// where a drawn one costs well under a millisecond.
#pragma once

#include <wx/odcombo.h>

// The base of the drawn lists: the theme's font and colours looked up once for all of them (every
// paint and every new list ask for them, and each answer is looked up in the GTK theme anew), looked up
// again when the theme changes. The lists show exactly what the toolkit's owner-drawn list shows.
class DrawnList : public wxOwnerDrawnComboBox {
 public:
  // Read-only: the user picks an item; editable: the user may also type a text (as a combo box).
  DrawnList(wxWindow* parent, wxWindowID id, const wxArrayString& items, bool editable,
            const wxSize& size = wxDefaultSize);

  wxVisualAttributes GetDefaultAttributes() const override;

 protected:
  // The colours the toolkit's list takes at creation and at a theme change, from the shared look-up.
  void OnThemeChange() override;
  // Wide enough for the widest item, as the toolkit's own list; items that differ only in their digits
  // are measured once (the desktop's fonts give every digit one width): a list of 256 periods measures
  // a handful of texts, not 256.
  wxSize DoGetBestSize() const override;
};

// A read-only drawn list that offers what a choice offers: items, a selection (none after an index
// outside the list, as the toolkit's choice has it), and wxEVT_CHOICE when the user picks an item.
class DrawnChoice : public DrawnList {
 public:
  DrawnChoice(wxWindow* parent, wxWindowID id, const wxArrayString& items, const wxSize& size = wxDefaultSize);

  using DrawnList::SetSelection;
  void SetSelection(int n) override;
  // The list closes on a pick: the current selection is the selection.
  int GetCurrentSelection() const { return GetSelection(); }
};

// An editable drawn list that offers what a combo box offers: items, a text the user may type, and the
// combo box's events (wxEVT_TEXT for a new text, wxEVT_COMBOBOX for a pick). Selection and text go
// together as in the toolkit's combo box: a pick sets the text; another text (typed or set, even one
// that is another item's) leaves no item selected; no selection, or an index outside the list, leaves
// the text as it is.
class DrawnComboBox : public DrawnList {
 public:
  DrawnComboBox(wxWindow* parent, wxWindowID id, const wxArrayString& items, const wxSize& size = wxDefaultSize);

  using DrawnList::SetSelection;
  void SetSelection(int n) override;

 protected:
  void DoSetValue(const wxString& value, int flags) override;

 private:
  // No item stays selected under a text that is not its own.
  void DropSelectionUnlessItsText();
};
