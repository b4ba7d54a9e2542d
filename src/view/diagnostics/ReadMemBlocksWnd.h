// "Read Memory Blocks": samples a list of memory blocks of the authenticated adapter several times at a
// fixed period into one binary file. The list comes from a text file the user picks (a header line,
// then "address:length" lines); ReadMemBlocksActionHandler does the file work and the reads, the
// window holds Period and Iterations and closes after Start whatever the outcome.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DiagnosisActionHandlerBase.h"
#include "MemBlockSampling.h"
#include "wxModalWindow.h"

class TreeItem;
class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxTextCtrl;

class ReadMemBlocksActionHandler : public DiagnosisActionHandlerBase {
 public:
  ReadMemBlocksActionHandler();
  ~ReadMemBlocksActionHandler() override;

  // The authenticated adapter becomes the target of every read; false without one.
  bool TargetTheAuthenticatedAdapter();
  // 1 both files open and the header part written, 0 a dialog cancelled, -2 a file could not be
  // opened, created or read (nothing of an older output file is lost; FailureText() says why the
  // output could not be made).
  int prepareFiles();
  // One pass, K7 layout when noSwap is set.
  void start(unsigned char noSwap);
  // Writes the entry count and puts the output in place; false when the output could not be completed
  // (the older file, if any, stays; FailureText() says why).
  bool end();
  void closeFiles();

  uint16_t EntryCount() const { return m_sampler ? m_sampler->EntryCount() : 0; }

 private:
  bool cannotOpenInputFile();
  bool cannotCreateOutputFile();
  bool cannotReadHeaderFromInputFile();
  void writeHeaderForOutputFile();
  void parseInputFile();
  // Writes bytes to the output; the first failure is kept for FailureText().
  void Wrote(const std::string& bytes);
  // "cannot write <output>: <errno's text>".
  std::string WriteFailure() const;

  std::string m_path;     // the input's path, later the output's
  std::string m_temp;     // the output is written beside its path and renamed at the end
  std::vector<std::string> m_lines;  // the input's lines
  FILE* m_output = nullptr;
  std::string m_header;
  long m_countPosition = 0;
  unsigned char m_noSwap = 0;
  std::unique_ptr<mem_block_sampling::Sampler> m_sampler;
};

class ReadMemBlocksWnd : public wxModalWindow, public DiagnosisActionHandlerBase {
 public:
  static const long ID_STATICTEXT1;
  static const long ID_TEXTCTRL_PERIOD;
  static const long ID_STATICTEXT2;
  static const long ID_STATICTEXT3;
  static const long ID_TEXTCTRL_ITER;
  static const long ID_BUTTON_START;
  static const long ID_BUTTON_STOP;
  static const long ID_PANEL1;

  ReadMemBlocksWnd(TreeItem* item, wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
  ~ReadMemBlocksWnd() override;

  int getPeriod() const;
  int getIterations() const;

  // Tests: the pause between passes, in milliseconds a second of Period (1,000 unless shortened).
  static void SetSecondMsForTesting(int ms);

  void OnButtonOKClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

 private:
  void initTextLabels();

  wxTextCtrl* m_period = nullptr;
  wxTextCtrl* m_iterations = nullptr;
  wxButton* m_start = nullptr;
  wxButton* m_stop = nullptr;
};
