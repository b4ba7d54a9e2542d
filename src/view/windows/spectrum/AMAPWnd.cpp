// The K3 "Output Power" window: builds the controls of both pages, hands them to AMAPTabK3 and
// forwards the events to it.
#include "AMAPWnd.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "AMAPHelpers.h"
#include "BusyWait.h"
#include "CarrierDropDown.h"
#include "CustomParamContainer.h"

// Each ID comes from wxNewId during static initialization, so the numbers are unique within the
// process but not fixed between runs.
const long AMAPWnd::ID_NOTEBOOK = wxNewId();
const long AMAPWnd::ID_PANEL_AMAP = wxNewId();
const long AMAPWnd::ID_WINDOW1 = wxNewId();
const long AMAPWnd::ID_SLIDER1 = wxNewId();
const long AMAPWnd::ID_PANEL_DYN_POWER_CTRL = wxNewId();
const long AMAPWnd::ID_CHOICE_FUNCTIONAL_MODE = wxNewId();
const long AMAPWnd::ID_TEXTCTRL_ATT = wxNewId();
const long AMAPWnd::ID_TEXTCTRL_TX_PGA_ATT_ADJ = wxNewId();
const long AMAPWnd::ID_MENUITEM_LOAD_PRESET_HVTK3A = wxNewId();
const long AMAPWnd::ID_MENUITEM_LOAD_CENELEC_AMAP = wxNewId();
const long AMAPWnd::ID_MENUITEM_LOADPRESET_MAXPOWER = wxNewId();
const long AMAPWnd::ID_MENUITEM_LOADPRESET_TGN17 = wxNewId();
const long AMAPWnd::ID_MENUITEM_LOADPRESET_CISPR = wxNewId();
const long AMAPWnd::ID_MENUITEM_LOADPRESET_JAPAN = wxNewId();
const long AMAPWnd::ID_MENUITEM_SAVE_TO_CSV = wxNewId();

namespace {
// Every carrier list of the page is a CarrierDropDown 100 pixels wide, owned by its parent window.
wxOwnerDrawnComboBox* DropDown(wxWindow* parent) { return new CarrierDropDown(parent, wxID_ANY, wxSize(100, -1)); }
}  // namespace

// All controls are built and stored in m_ui, then the events are bound, and only then does
// CreateTabK3 hand m_ui to the page; the handlers reach the page through m_page.
AMAPWnd::AMAPWnd(wxWindow* parent, IMyCustomHelper* helper, int) : CustomWndFrame(parent, helper, "Output Power") {
  wxPanel* panel = GetPanel();
  m_notebook = new wxNotebook(panel, ID_NOTEBOOK);
  GetContentSizer()->Add(m_notebook, 1, wxALL | wxEXPAND, 5);

  // "Amplitude Map"
  auto* amap = new wxPanel(m_notebook, ID_PANEL_AMAP);
  auto* amapSizer = new wxBoxSizer(wxVERTICAL);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  // A bare window that the page draws the plot into; its size changes reach the page through
  // OnPlotWindowResize.
  m_ui.plotArea = new wxWindow(amap, ID_WINDOW1, wxDefaultPosition, wxSize(700, 260));
  top->Add(m_ui.plotArea, 1, wxALL | wxEXPAND, 5);
  auto* gain = new wxStaticBoxSizer(new wxStaticBox(amap, wxID_ANY, "Master Gain"), wxVERTICAL);
  // The slider works in raw gain units from 0 to 270, not in dB; the two labels below show the dB
  // and raw forms.
  m_ui.slider = new wxSlider(amap, ID_SLIDER1, 0, 0, amapk3_rules::kGainMax, wxDefaultPosition, wxSize(200, -1));
  gain->Add(m_ui.slider, 0, wxALL | wxEXPAND, 3);
  auto* gainRow = new wxFlexGridSizer(2, 2, 3, 3);
  gainRow->Add(new wxStaticText(amap, wxID_ANY, "Master Gain (dB): "));
  m_ui.gainDbLabel = new wxStaticText(amap, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
  gainRow->Add(m_ui.gainDbLabel);
  gainRow->Add(new wxStaticText(amap, wxID_ANY, "Selected Value:"));
  m_ui.gainRawLabel = new wxStaticText(amap, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
  gainRow->Add(m_ui.gainRawLabel);
  gain->Add(gainRow, 0, wxALL, 3);
  top->Add(gain, 0, wxALL, 5);
  amapSizer->Add(top, 1, wxEXPAND);

  auto* ranges = new wxBoxSizer(wxHORIZONTAL);
  // Each of the four ranges gets two drop-downs at choices[2r] and choices[2r + 1] (range 1 uses 2
  // and 3), plus a label, a spin button, an Apply button and a grid, all at index r.
  for (int r = 0; r < amapk3_rules::kRanges; ++r) {
    auto* box = new wxStaticBoxSizer(new wxStaticBox(amap, wxID_ANY, wxEmptyString), wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    m_ui.choices[2 * r] = DropDown(amap);
    m_ui.choices[2 * r + 1] = DropDown(amap);
    lists->Add(m_ui.choices[2 * r], 0, wxALL, 2);
    lists->Add(m_ui.choices[2 * r + 1], 0, wxALL, 2);
    box->Add(lists);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_ui.attLabels[r] = new wxStaticText(amap, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(40, -1),
                                         wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    // The spin button's own value carries nothing: the attenuation lives in the label's text, and
    // a range of 0..30 with 15 in the middle leaves room to move both ways.
    m_ui.spinButtons[r] = new wxSpinButton(amap, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_ui.spinButtons[r]->SetRange(0, 30);
    m_ui.spinButtons[r]->SetValue(15);
    m_ui.applyButtons[r] = new wxButton(amap, wxID_ANY, "Apply");
    row->Add(m_ui.attLabels[r], 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(new wxStaticText(amap, wxID_ANY, "dB"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(m_ui.spinButtons[r], 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(m_ui.applyButtons[r], 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    box->Add(row);
    m_ui.grids[r] = new wxGrid(amap, wxID_ANY, wxDefaultPosition, wxSize(230, 300));
    box->Add(m_ui.grids[r], 1, wxALL | wxEXPAND, 2);
    ranges->Add(box, 0, wxALL | wxEXPAND, 3);
  }
  amapSizer->Add(ranges, 0, wxEXPAND);
  amap->SetSizer(amapSizer);
  m_notebook->AddPage(amap, "Amplitude Map");

  // "Dynamic Power Control"
  auto* dyn = new wxPanel(m_notebook, ID_PANEL_DYN_POWER_CTRL);
  // Three columns (caption, control and note); the spacers fill the third column of the first two
  // rows.
  auto* dynSizer = new wxFlexGridSizer(3, 3, 8, 8);
  dynSizer->Add(new wxStaticText(dyn, wxID_ANY, "Functional mode"), 0, wxALIGN_CENTER_VERTICAL);
  wxArrayString modes;
  // The list follows kModeTexts order, and ModeText and ModeValue convert by text, not by
  // position.
  for (const char* text : amapk3_rules::kModeTexts) modes.Add(text);
  m_ui.functionalMode = new wxChoice(dyn, ID_CHOICE_FUNCTIONAL_MODE, wxDefaultPosition, wxDefaultSize, modes);
  dynSizer->Add(m_ui.functionalMode);
  dynSizer->AddSpacer(1);
  dynSizer->Add(new wxStaticText(dyn, wxID_ANY, "Specified attenuation in dB to calculate power backoff"), 0,
                wxALIGN_CENTER_VERTICAL);
  m_ui.specifiedAtt = new wxTextCtrl(dyn, ID_TEXTCTRL_ATT);
  dynSizer->Add(m_ui.specifiedAtt);
  dynSizer->AddSpacer(1);
  dynSizer->Add(new wxStaticText(dyn, wxID_ANY, "Tx pga attenuation adjustment"), 0, wxALIGN_CENTER_VERTICAL);
  m_ui.txPgaAdjustment = new wxTextCtrl(dyn, ID_TEXTCTRL_TX_PGA_ATT_ADJ);
  dynSizer->Add(m_ui.txPgaAdjustment);
  dynSizer->Add(new wxStaticText(dyn, wxID_ANY, "dBs (valid range is  +/-15 dBs) "), 0, wxALIGN_CENTER_VERTICAL);
  auto* dynOuter = new wxBoxSizer(wxVERTICAL);
  dynOuter->Add(dynSizer, 0, wxALL, 15);
  dyn->SetSizer(dynOuter);
  m_notebook->AddPage(dyn, "Dynamic Power Control");

  // "Tools" before the frame's "File"; "Save to csv file..." after its "Save to Script...".
  auto* tools = new wxMenu();
  auto* presets = new wxMenu();
  // The presetItems index is not the menu position: CENELEC is listed first but kept at index 4,
  // and the two CISPR items at 0 and 1.
  m_ui.presetItems[4] = presets->Append(ID_MENUITEM_LOAD_CENELEC_AMAP, "CENELEC");
  m_ui.presetItems[3] = presets->Append(ID_MENUITEM_LOADPRESET_MAXPOWER, "Max Power");
  m_ui.presetItems[0] = presets->Append(ID_MENUITEM_LOADPRESET_TGN17, "CISPR/I/257/CD");
  m_ui.presetItems[1] = presets->Append(ID_MENUITEM_LOADPRESET_CISPR, "CISPR/I/89/CD");
  m_ui.presetItems[2] = presets->Append(ID_MENUITEM_LOADPRESET_JAPAN, "Japan");
  tools->Append(ID_MENUITEM_LOAD_PRESET_HVTK3A, "Load Preset", presets);
  // Inserting at 0 puts "Tools" first and moves the frame's own "File" menu to index 1, which the
  // next line depends on.
  GetMenuBar()->Insert(0, tools, "Tools");
  GetMenuBar()->GetMenu(1)->Append(ID_MENUITEM_SAVE_TO_CSV, "Save to csv file...");

  // Thumb-track and wxEVT_SLIDER go to the same handler, so the gain labels follow the slider
  // however it is moved.
  m_ui.slider->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent&) { m_page->OnSlider1CmdScrollThumbTrack(); });
  m_ui.slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { m_page->OnSlider1CmdScrollThumbTrack(); });
  for (int r = 0; r < amapk3_rules::kRanges; ++r) {
    // r is captured by value, so each spin button steps only its own range's label.
    m_ui.spinButtons[r]->Bind(wxEVT_SPIN_UP, [this, r](wxSpinEvent&) {
      m_page->UpdateAttSelectedTextUpEvent(m_ui.attLabels[r]);
      m_ui.spinButtons[r]->SetValue(15);  // away from its ends, so that every press arrives
    });
    m_ui.spinButtons[r]->Bind(wxEVT_SPIN_DOWN, [this, r](wxSpinEvent&) {
      m_page->UpdateAttSelectedTextDownEvent(m_ui.attLabels[r]);
      m_ui.spinButtons[r]->SetValue(15);
    });
  }
  // One Apply handler per range, in range order.
  m_ui.applyButtons[0]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_page->OnApplyButton1Click(); });
  m_ui.applyButtons[1]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_page->OnApplyButton2Click(); });
  m_ui.applyButtons[2]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_page->OnApplyButton3Click(); });
  m_ui.applyButtons[3]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_page->OnApplyButton4Click(); });
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_page->OnMenuItemLoadCenelecAMAPSelected(); },
       ID_MENUITEM_LOAD_CENELEC_AMAP);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_page->OnMenuItemLoadMaxPowerSelected(); },
       ID_MENUITEM_LOADPRESET_MAXPOWER);
  // The ID named TGN17 reaches OnMenuItemLoadCISPR256Selected; each other preset ID reaches the
  // loader listed with it.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_page->OnMenuItemLoadCISPR256Selected(); },
       ID_MENUITEM_LOADPRESET_TGN17);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_page->OnMenuItemLoadCISPRSelected(); }, ID_MENUITEM_LOADPRESET_CISPR);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_page->OnMenuItemLoadJapanSelected(); }, ID_MENUITEM_LOADPRESET_JAPAN);
  // The CSV export asks for the path here in the window and hands the writing to the page.
  Bind(wxEVT_MENU, &AMAPWnd::OnMenuItemSaveToCSVSelected, this, ID_MENUITEM_SAVE_TO_CSV);
  m_ui.plotArea->Bind(wxEVT_SIZE, &AMAPWnd::OnPlotWindowResize, this);

  // Created last, once every control exists and every event is bound.
  CreateTabK3();
  // The first save dialog opens in the home folder; later ones open where the last file was saved.
  m_csvFolder = wxGetHomeDir();
  FinishLayout();
  SetClientSize(1024, 768);
  Centre();
  // The presets write into the image at once: Cancel and the close box put it back as it is now.
  KeepImageUntilOk();
}

AMAPWnd::~AMAPWnd() {
  // The page deletes its plot while the plot area still exists.
  m_page.reset();
}

void AMAPWnd::CreateTabK3() {
  // A helper that is not an AMAPHelperK3 reaches the page as null.
  m_page = std::make_unique<AMAPTabK3>(m_ui, dynamic_cast<AMAPHelperK3*>(GetHelper()));
  // The preset items start disabled; UpdateUI's EnableViewControls(true) turns them on once an
  // image has been plotted.
  m_page->changeStateLoadPresetMenuItemsUI(false);
}

void AMAPWnd::OnPlotWindowResize(wxSizeEvent& event) {
  // Skipped so the default resize handling still runs; the null test covers size events that
  // arrive before CreateTabK3 has made the page.
  event.Skip();
  if (m_page) m_page->PlotResize(m_ui.plotArea->GetClientSize());
}

bool AMAPWnd::UpdateUI(CustomParamContainer* c) {
  // An image of another family fills nothing, and the controls stay as they were built.
  if (!m_page->Plot(c)) return true;
  // Reached only when Plot accepted the image; true is returned either way.
  m_page->refreshDynamicPowerControl(c);
  EnableViewControls(true);
  return true;
}

// Reading the controls back into the container is left wholly to the page.
bool AMAPWnd::GetUIValues(CustomParamContainer* c) { return m_page->GetUIValues(c); }

void AMAPWnd::EnableViewControls(bool enable) {
  // The transmit-PGA field and the grids are not switched here.
  m_ui.slider->Enable(enable);
  for (wxOwnerDrawnComboBox* choice : m_ui.choices) choice->Enable(enable);
  for (wxButton* button : m_ui.applyButtons) button->Enable(enable);
  for (wxSpinButton* spin : m_ui.spinButtons) spin->Enable(enable);
  m_page->changeStateLoadPresetMenuItemsUI(enable);
  m_ui.functionalMode->Enable(enable);
  m_ui.specifiedAtt->Enable(enable);
}

void AMAPWnd::OnMenuItemSaveToCSVSelected(wxCommandEvent&) {
  // Opens in the remembered folder with a fixed default name; wxFD_OVERWRITE_PROMPT asks before an
  // existing file is replaced.
  wxFileDialog dialog(this, "Save to CSV file", m_csvFolder, "filename.csv", "csv file (*.csv)|*.csv",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  dialog.Centre();
  // Cancel leaves both the remembered folder and any file untouched.
  if (dialog.ShowModal() != wxID_OK) return;
  wxString path = dialog.GetPath();
  // GTK answers from its own widget, which holds nothing when the answer did not come from it.
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
  // The chosen file's folder is remembered for the next dialog; a path without a folder keeps the
  // previous one.
  const wxString folder = wxFileName(path).GetPath();
  if (!folder.empty()) m_csvFolder = folder;
  bool saved = false;
  std::string why;
  {
    // Written on a worker while the busy window repaints: a pipe whose reader is slow holds no window.
    BusyWait busy("Saving data...");
    saved = m_page->OnMenuItemSaveToCSVSelected(path, &why);
  }
  // The writer's reason, read as UTF-8, is added to the message when there is one.
  if (!saved)
    wxMessageBox(why.empty() ? wxString("Cannot create file") : "Cannot create file:\n" + wxString::FromUTF8(why.c_str()),
                 "Error", wxOK | wxICON_ERROR | wxCENTRE, this);
}
