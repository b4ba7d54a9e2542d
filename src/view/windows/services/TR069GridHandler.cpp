// The Remote Management grids: rows filled from TR-069 parameters and written back, and the Alias rows.
#include "TR069GridHandler.h"

#include <wx/grid.h>

namespace {

// Marks the missing manufacturer parameter: the single-value UpdateGrid and GetGrid pass it, so
// column 2 is neither filled nor written back.
const t_param kNone = t_param(-1);

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }
// The byte buffer lives only until the function returns, so its bytes are copied into the
// std::string by length, which also keeps any zero byte inside the text.
std::string ToUtf8(const wxString& text) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  return std::string(bytes.data(), bytes.length());
}

// Labels go to columns 0, 1, 2 in the given order, so the grid must already have that many
// columns; the columns are sized after the labels are set, so each fits its label.
void InitGrid(wxGrid* grid, std::initializer_list<const char*> labels) {
  int column = 0;
  for (const char* label : labels) grid->SetColLabelValue(column++, label);
  grid->AutoSizeColumns();
  grid->EnableGridLines(true);
  grid->SetRowLabelSize(1);
}

}  // namespace

void TR069GridHandler::InitSingleGrid(wxGrid* grid) { InitGrid(grid, {"Parameter", "Value"}); }

void TR069GridHandler::InitManufacturerGrid(wxGrid* grid) {
  InitGrid(grid, {"Parameter", "User Value", "Manufacturer Value"});
}

wxString TR069GridHandler::GetCustomParamName(const t_param& param) {
  // The helper is null while no load has succeeded; the name is then empty, as for a parameter the
  // helper does not hold.
  const TR069CFGCustomParam* p = m_helper ? m_helper->GetCustomParam(param) : nullptr;
  return p ? FromUtf8(p->getName()) : wxString();
}

void TR069GridHandler::UpdateCellGrid(wxGrid* grid, int row, int column, const wxString& text) {
  grid->SetRowLabelValue(row, wxEmptyString);
  grid->SetCellValue(row, column, text);
  // Only the label column is locked here; the lock of a value column is set by FillValue and
  // WriteValue, so a value cell keeps whatever state they gave it.
  if (column == 0) grid->SetReadOnly(row, column, true);
  grid->SetCellAlignment(row, column, wxALIGN_CENTRE, wxALIGN_CENTRE);
}

wxString TR069GridHandler::fromU32TowxString(const unsigned& value) { return tr069cells::IPv4ToText(value); }

bool TR069GridHandler::GetCustomParamValue(const t_param& param, wxString& text) {
  std::string utf8;
  // On failure `text` is left untouched, so a caller must not read it.
  if (!tr069cells::ValueToText(m_helper ? m_helper->GetCustomParam(param) : nullptr, utf8)) return false;
  text = FromUtf8(utf8);
  return true;
}

unsigned TR069GridHandler::FormatIPAddr(const wxString& text) { return tr069cells::FormatIPAddr(ToUtf8(text)); }

bool TR069GridHandler::SetCustomParamValue(const t_param& param, const wxString& text) {
  return tr069cells::TextToValue(m_helper ? m_helper->GetCustomParam(param) : nullptr, ToUtf8(text));
}

// Records each parameter whose value could not be shown in m_unreadable. For example, a stored
// text that is not UTF-8 leaves its cell empty and read-only, and at save WriteValue then skips
// it, so its bytes stay as stored.
void TR069GridHandler::FillValue(wxGrid* grid, int row, int column, t_param param) {
  wxString text;
  if (GetCustomParamValue(param, text)) {
    // A parameter unreadable at an earlier load but readable now must be written again, so it
    // leaves the set.
    m_unreadable.erase(param);
    UpdateCellGrid(grid, row, column, text);
    // What these images hold can be typed, also where an earlier load's images held nothing.
    grid->SetReadOnly(row, column, false);
    return;
  }
  m_unreadable.insert(param);
  // Nothing of an earlier load may stay: the cell would show a value these images do not hold.
  grid->SetCellValue(row, column, wxEmptyString);
  grid->SetReadOnly(row, column, true);
}

void TR069GridHandler::UpdateGrid(wxGrid* grid, const int& row, const t_param& param, const wxString& label) {
  UpdateGrid(grid, row, param, kNone, label);
}

void TR069GridHandler::UpdateGrid(wxGrid* grid, const int& row, const t_param& user, const t_param& manufacturer,
                                  const wxString& label) {
  // An empty label takes the user parameter's name, which is also empty when the helper holds no
  // such parameter.
  UpdateCellGrid(grid, row, 0, label.empty() ? GetCustomParamName(user) : label);
  FillValue(grid, row, 1, user);
  if (manufacturer != kNone) FillValue(grid, row, 2, manufacturer);
}

// A refused text turns its cell read-only, so within this fill the user cannot type a second wrong
// value into it; a later fill makes the cell editable again.
void TR069GridHandler::WriteValue(wxGrid* grid, int row, int column, t_param param) {
  // A value no cell could show stays as stored: writing the cell's text would replace its bytes.
  if (m_unreadable.count(param) && m_helper && m_helper->GetCustomParam(param) &&
      m_helper->GetCustomParam(param)->isSupported())
    return;
  // On success the cell stays as typed and editable.
  if (SetCustomParamValue(param, grid->GetCellValue(row, column))) return;
  // For example, "300" typed into a u8 cell is out of range: nothing is written, the cell is
  // locked and shows the stored number again.
  grid->SetReadOnly(row, column, true);
  // The stored value stays: the cell shows it rather than the text that was refused.
  wxString stored;
  // When the stored value cannot be shown either, the cell keeps the refused text.
  if (GetCustomParamValue(param, stored)) grid->SetCellValue(row, column, stored);
}

wxString TR069GridHandler::NumberRefusal(const t_param& param, const wxString& text) {
  return FromUtf8(tr069cells::NumberRefusal(m_helper ? m_helper->GetCustomParam(param) : nullptr, ToUtf8(text)));
}

void TR069GridHandler::GetGrid(wxGrid* grid, const int& row, const t_param& param) { GetGrid(grid, row, param, kNone); }

void TR069GridHandler::GetGrid(wxGrid* grid, const int& row, const t_param& user, const t_param& manufacturer) {
  // Column 1 is written before column 2, so the user value is stored first.
  WriteValue(grid, row, 1, user);
  if (manufacturer != kNone) WriteValue(grid, row, 2, manufacturer);
}

// ---- Alias rows

TR069AliasWrapper::TR069AliasWrapper(wxGrid* grid, TR069GridHandler* handler, TR069CFGHelper* helper)
    : m_grid(grid), m_handler(handler), m_helper(helper) {
  // These are the same labels as InitManufacturerGrid gives; the handler is not needed to set
  // them.
  InitGrid(grid, {"Parameter", "User Value", "Manufacturer Value"});
}

// `position` is a byte offset into the buffer, so slot n starts at n times 64.
wxString TR069AliasWrapper::toString(std::vector<unsigned char>& bytes, unsigned position) {
  return FromUtf8(tr069cells::SlotBytes(bytes, position));
}

// Appends to the end of `bytes`, so a caller builds a buffer by appending its slots in slot order.
void TR069AliasWrapper::toBuffer(std::vector<unsigned char>& bytes, const wxString& text) {
  tr069cells::AppendSlot(bytes, ToUtf8(text));
}

bool TR069AliasWrapper::GetAliases(wxArrayString& texts) {
  // Reads into a local object first, so a failed read leaves both m_slots from the last good read
  // and `texts` untouched.
  tr069cells::AliasSlots slots;
  if (!m_helper || !tr069cells::ReadAliasSlots(*m_helper, slots)) return false;
  m_slots = slots;
  texts.clear();
  // Each slot gets one entry, with an empty string where the bytes are not UTF-8, so entry s stays
  // slot s (alias_buf 0-3, then alias_buf2 0-7).
  for (size_t s = 0; s < tr069cells::kSlots; ++s) texts.push_back(slots.readable[s] ? FromUtf8(slots.bytes[s]) : wxString());
  return true;
}

void TR069AliasWrapper::UpdateUI() {
  wxArrayString texts;
  if (!GetAliases(texts)) {
    // Images without both alias buffers: no row to show, and no alias to type that a save could keep.
    for (int r = 0; r < tr069cells::kAliasRows; ++r) {
      // All three columns of all six rows are cleared, labels included.
      for (int c = 0; c < 3; ++c) {
        m_grid->SetCellValue(r, c, wxEmptyString);
        m_grid->SetReadOnly(r, c, true);
      }
    }
    return;
  }
  for (int r = 0; r < tr069cells::kAliasRows; ++r) {
    const tr069cells::AliasRow& row = tr069cells::kAliasRowTable[r];
    m_handler->UpdateCellGrid(m_grid, r, 0, row.label);
    // The row table gives slot indices, and `texts` is indexed by slot, not by row.
    const size_t slots[2] = {row.userSlot, row.manufacturerSlot};
    for (int c = 0; c < 2; ++c) {
      m_handler->UpdateCellGrid(m_grid, r, c + 1, texts[slots[c]]);
      // Both ways: images of an earlier load may have held no alias buffers at all.
      m_grid->SetReadOnly(r, c + 1, !m_slots.readable[slots[c]]);
    }
  }
  // The grid is sized after all texts are in, so the column widths fit the longest alias.
  m_grid->AutoSize();
}

void TR069AliasWrapper::UpdateBuffer(const wxArrayString& texts) {
  // Anything other than exactly twelve texts writes nothing.
  if (!m_helper || texts.size() != tr069cells::kSlots) return;
  std::array<std::string, tr069cells::kSlots> bytes;
  for (size_t s = 0; s < tr069cells::kSlots; ++s)
    bytes[s] = m_slots.readable[s] ? ToUtf8(texts[s]) : m_slots.bytes[s];
  tr069cells::WriteAliasSlots(*m_helper, bytes);
}

void TR069AliasWrapper::GetUISettings() {
  wxArrayString texts;
  // Twelve empty entries come first, so the assignments by slot index below stay in range.
  for (size_t s = 0; s < tr069cells::kSlots; ++s) texts.Add(wxString());
  for (int r = 0; r < tr069cells::kAliasRows; ++r) {
    // Column 1 fills the row's user slot and column 2 its manufacturer slot.
    texts[tr069cells::kAliasRowTable[r].userSlot] = m_grid->GetCellValue(r, 1);
    texts[tr069cells::kAliasRowTable[r].manufacturerSlot] = m_grid->GetCellValue(r, 2);
  }
  UpdateBuffer(texts);
}
