// Status-bar texts and failure boxes of device operations.
#include "StatusBarHelper.h"

#include <cstring>

#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "BoxParent.h"
#include "StatusTexts.h"
#include "utils.h"

namespace {
// The one helper that the static members and the free StatusBar_ functions reach; only Create sets
// it and only Destroy clears it.
StatusBarHelper* g_instance = nullptr;

// Turns a status_texts result, built as std::string, into the wxString that the bar and the boxes
// take.
wxString Wx(const std::string& text) { return utils::towxString(text); }

// What a field needs besides its text: the text's margins and the field's border on both sides.
constexpr int kFieldMargins = 16;
}  // namespace

void StatusBarHelper::Create(wxStatusBar* statusBar) {
  // A second Create is ignored, so the bar given first stays the one written to.
  if (!g_instance) g_instance = new StatusBarHelper(statusBar);
}

StatusBarHelper* StatusBarHelper::GetInstance() { return g_instance; }

void StatusBarHelper::Destroy() {
  // From here on the free functions do nothing until Create runs again.
  delete g_instance;
  g_instance = nullptr;
}

void StatusBarHelper::SetStatusText(const wxString& text) {
  if (!m_statusBar) return;
  // Field 0 takes the status. Every text change refits the fields, because the width each field
  // gets depends on both texts.
  m_statusBar->SetStatusText(text, 0);
  FitFields();
}

void StatusBarHelper::SetCustomStatusText(const wxString& text) {
  if (!m_statusBar) return;
  m_statusBar->SetStatusText(text, 1);
  FitFields();
}

void StatusBarHelper::FitFields() {
  // Only a bar with exactly the two fields that this split assumes is refitted.
  if (m_statusBar->GetFieldsCount() != 2) return;
  // The bar spans its frame, whose width is known before the bar has been laid out.
  wxWindow* frame = m_statusBar->GetParent();
  // The fallback to the bar's own width is used only when the bar has no parent.
  const int total = frame ? frame->GetClientSize().x : m_statusBar->GetClientSize().x;
  const wxString texts[2] = {m_statusBar->GetStatusText(0), m_statusBar->GetStatusText(1)};
  // Nothing has changed since the last fit, so the texts are not measured again.
  if (total == m_fittedWidth && texts[0] == m_fittedTexts[0] && texts[1] == m_fittedTexts[1]) return;
  m_fittedWidth = total;
  m_fittedTexts[0] = texts[0];
  m_fittedTexts[1] = texts[1];
  auto need = [this, &texts](int field) {
    // An empty field needs 0 pixels, so with no customisation shown the status may take up to the
    // whole width.
    return texts[field].empty() ? 0 : m_statusBar->GetTextExtent(texts[field]).x + kFieldMargins;
  };
  const int first = status_texts::StatusFieldWidth(total, need(0), need(1));
  // When the status fits its third, negative widths let the toolkit keep a 1:2 split on resize.
  // Otherwise the first field gets a fixed pixel width and the second takes the rest. E.g. total
  // 900, need0 500, need1 200: first is 500, so the widths are {500, -1}.
  const bool shared = first == total / 3;
  const int widths[2] = {shared ? -1 : first, shared ? -2 : -1};
  // Widths already in place are not set again, so an unchanged split makes no call into the bar.
  if (m_statusBar->GetStatusWidth(0) == widths[0] && m_statusBar->GetStatusWidth(1) == widths[1]) return;
  m_statusBar->SetStatusWidths(2, widths);
}

void StatusBarHelper::ConnectToDevice(TreeItem* item) {
  if (!item) return;
  unsigned char mac[6];
  item->GetMACAddr(mac);
  // The text is rebuilt only for a new MAC. An empty cached text means nothing has been cached
  // yet, so the first call always builds it.
  if (m_authenticatedText.empty() || std::memcmp(mac, m_authenticatedMac, sizeof mac) != 0) {
    std::memcpy(m_authenticatedMac, mac, sizeof mac);
    m_authenticatedText = Wx(status_texts::AuthenticatedText(item->GetMACAddr()));
  }
  // This goes through SetStatusText, so the field fit still runs; it returns early when nothing
  // changed.
  SetStatusText(m_authenticatedText);
}

void StatusBarHelper::ConnectToDevice(const std::string& mac) {
  SetStatusText(Wx(status_texts::AuthenticatedText(mac)));
}

void StatusBarHelper::DiscoveredDevice(const std::string& mac) { SetStatusText(Wx(status_texts::ConnectedText(mac))); }

void StatusBarHelper::DisconnectedDevice(const std::string& mac) {
  SetStatusText(Wx(status_texts::DisconnectedText(mac)));
}

void StatusBarHelper::MsgBoxFailed(const wxString& text) { MsgBoxFailed(text, nullptr); }

void StatusBarHelper::MsgBoxFailed(const wxString& text, wxWindow* asker) {
  // Warning icon and no caption. box_parent::For picks the parent from asker, which may be null.
  wxMessageBox(text, wxEmptyString, wxOK | wxICON_WARNING, box_parent::For(asker));
}

void StatusBarHelper::MsgBoxDone(const wxString& message, const wxString& caption) {
  wxMessageBox(message, caption, wxOK, box_parent::For());
}

void StatusBarHelper::SetStatusText(ITreeItemActionsHandler::ExitCode code) {
  status_texts::tS_StatusReport r = status_texts::TreeActionReport(static_cast<int>(code));
  // A code outside the table writes nothing and opens no box.
  if (!r.write) return;
  SetStatusText(Wx(r.text));
  // The box comes after the status text, so the bar already shows the failure while the modal box
  // is open.
  if (r.box) MsgBoxFailed(Wx(r.text));
}

void StatusBarHelper::SetStatusText(upgrade_utils::tE_ExitCode code, const wxString&) {
  status_texts::tS_StatusReport r = status_texts::UpgradeReport(static_cast<int>(code));
  if (!r.write) return;
  SetStatusText(Wx(r.text));
  if (r.box) MsgBoxFailed(Wx(r.text));
}

void StatusBarHelper::SetStatusText(const engine_app::tE_AUTHORIZE_CNF& code) {
  // Every code, in range or not, both writes the bar and opens a box; a code outside the table
  // gives the empty text.
  wxString text = Wx(status_texts::AuthorizeText(static_cast<int>(code)));
  SetStatusText(text);
  MsgBoxDone(text, wxEmptyString);
}

void StatusBarHelper::SetStatusText(const engine_app::tE_uke_cmd_status& code) {
  wxString text = Wx(status_texts::UkeText(static_cast<int>(code)));
  SetStatusText(text);
  MsgBoxDone(text, "UKE");
}

// The free functions need the instance, which the main frame makes with its status bar before any of
// them may run; without it they do nothing rather than crash.
void StatusBar_SetStatusText(const wxString& text) {
  if (g_instance) g_instance->SetStatusText(text);
}
void StatusBar_SetStatusText(ITreeItemActionsHandler::ExitCode code) {
  if (g_instance) g_instance->SetStatusText(code);
}
void StatusBar_SetStatusText(upgrade_utils::tE_ExitCode code, const wxString& text) {
  if (g_instance) g_instance->SetStatusText(code, text);
}
void StatusBar_SetStatusText(const engine_app::tE_AUTHORIZE_CNF& code) {
  if (g_instance) g_instance->SetStatusText(code);
}
void StatusBar_SetStatusText(const engine_app::tE_uke_cmd_status& code) {
  if (g_instance) g_instance->SetStatusText(code);
}
void StatusBar_ConnectToDevice(TreeItem* item) {
  if (g_instance) g_instance->ConnectToDevice(item);
}
void StatusBar_ConnectToDevice(const std::string& mac) {
  if (g_instance) g_instance->ConnectToDevice(mac);
}
void StatusBar_DiscoveredDevice(const std::string& mac) {
  if (g_instance) g_instance->DiscoveredDevice(mac);
}
void StatusBar_DisconnectedDevice(const std::string& mac) {
  if (g_instance) g_instance->DisconnectedDevice(mac);
}
// The failure box needs no status bar, so it is shown even before the main frame made the helper.
void StatusBar_MsgBoxFailed(const wxString& text, wxWindow* asker) {
  // Both branches show the same warning box, with the same choice of parent.
  if (g_instance)
    g_instance->MsgBoxFailed(text, asker);
  else
    wxMessageBox(text, wxEmptyString, wxOK | wxICON_WARNING, box_parent::For(asker));
}
