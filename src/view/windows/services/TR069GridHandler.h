// The "Remote Management" window's grids: TR069GridHandler fills a grid row from one or two TR-069
// parameters and writes it back; TR069AliasWrapper shows the six Alias rows from the twelve 64-byte
// slots of the two alias buffers and writes them back. The conversions are TR069CellRules'; a value
// that cannot be read or written turns its cell read-only, without a message.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "TR069CellRules.h"

class wxGrid;

class TR069GridHandler {
 public:
  explicit TR069GridHandler(TR069CFGHelper* helper) : m_helper(helper) {}
  // The window keeps a helper only when a load succeeded: the handler follows it.
  void SetHelper(TR069CFGHelper* helper) { m_helper = helper; }

  // Column labels "Parameter", "Value" / "Parameter", "User Value", "Manufacturer Value"; grid lines,
  // columns sized to their contents, a row-label column 1 pixel wide.
  void InitSingleGrid(wxGrid* grid);
  void InitManufacturerGrid(wxGrid* grid);

  // The firmware name; empty when the parameter is unsupported or not held.
  wxString GetCustomParamName(const t_param& param);
  // Empties the row label, writes the text, centres it; column 0 turns read-only.
  void UpdateCellGrid(wxGrid* grid, int row, int column, const wxString& text);
  wxString fromU32TowxString(const unsigned& value);
  bool GetCustomParamValue(const t_param& param, wxString& text);
  unsigned FormatIPAddr(const wxString& text);
  bool SetCustomParamValue(const t_param& param, const wxString& text);
  // Why a typed text cannot go into a number parameter, naming it; empty when it can.
  wxString NumberRefusal(const t_param& param, const wxString& text);

  // Fills a row: label (or the user parameter's name), value(s); a value cell is editable exactly
  // when its value can be read, else emptied and read-only. `manufacturer` t_param(-1): a single value.
  void UpdateGrid(wxGrid* grid, const int& row, const t_param& param, const wxString& label);
  void UpdateGrid(wxGrid* grid, const int& row, const t_param& user, const t_param& manufacturer,
                  const wxString& label);
  // Writes a row back: column 1, then column 2; a refused text turns its cell read-only, showing the
  // value kept. A value that could not be read at the last fill is left as stored (its cell shows no
  // text of it).
  void GetGrid(wxGrid* grid, const int& row, const t_param& param);
  void GetGrid(wxGrid* grid, const int& row, const t_param& user, const t_param& manufacturer);

 private:
  void FillValue(wxGrid* grid, int row, int column, t_param param);
  void WriteValue(wxGrid* grid, int row, int column, t_param param);

  TR069CFGHelper* m_helper;
  std::set<t_param> m_unreadable;  // values the last fill could not show
};

class TR069AliasWrapper {
 public:
  // Gives the Alias grid its three column labels, grid lines and a 1-pixel row-label column.
  TR069AliasWrapper(wxGrid* grid, TR069GridHandler* handler, TR069CFGHelper* helper);
  void SetHelper(TR069CFGHelper* helper) { m_helper = helper; }

  // The slot at `position`, decoded as UTF-8 (up to 64 bytes, up to the first zero).
  wxString toString(std::vector<unsigned char>& bytes, unsigned position);
  // The text's UTF-8 bytes, zero-padded to 64 (a longer text whole, unpadded).
  void toBuffer(std::vector<unsigned char>& bytes, const wxString& text);

  // The twelve slot texts (alias_buf 0-3, alias_buf2 0-7); false unless both buffers are held.
  bool GetAliases(wxArrayString& texts);
  // Fills the six rows. When the buffers cannot be read every cell is emptied and turns read-only;
  // else each value cell is editable unless its slot is not UTF-8: that one shows no text, turns
  // read-only and its bytes are written back as they were.
  void UpdateUI();
  // Writes both buffers from the twelve slot texts.
  void UpdateBuffer(const wxArrayString& texts);
  // Collects the twelve cell texts in slot order and writes them.
  void GetUISettings();

 private:
  wxGrid* m_grid;
  TR069GridHandler* m_handler;
  TR069CFGHelper* m_helper;
  tr069cells::AliasSlots m_slots;  // as last read, for the slots no cell can show
};
