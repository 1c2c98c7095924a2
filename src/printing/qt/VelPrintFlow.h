// The print commands of the main window: printer set-up, print (with the print dialog), print
// preview and print all, on the one printing system and set of print options the window owns.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printing/VelEditorPrintingSystem.h"
#include "printing/qt/VelPrintPainter.h"

class QPrintDialog;
class QPrinter;
class QWidget;
class TVelEditor;
class TVelSyntax;
class TfrmPrintPreview;
class TfrmPrintStatus;

// A document as printing needs it.
struct TVelPrintDocument {
  const TVelEditor* Editor = nullptr;
  TVelSyntax* Syntax = nullptr;   // nullptr: no highlighting
  std::string FileName;           // the job's title and the bands' file name
  TVelEditorSpacing Spacing;
};

class TVelPrintFlow {
 public:
  // owner: the window dialogs are centred on; iniFileName: the settings file ([Print Settings]).
  TVelPrintFlow(QWidget* owner, std::string iniFileName);
  ~TVelPrintFlow();

  // Reads [Print Settings] again (at start-up and whenever settings are applied).
  void LoadOptions();
  const TVelEditorPrintOptions& Options() const { return m_options; }
  QPrinter& Printer() { return *m_printer; }
  TVelEditorPrintingSystem& PrintingSystem() { return m_ps; }

  // "프린터 설정": the page set-up dialog of the printer.
  void PrinterSetup();
  // "인쇄": the print dialog, then the chosen pages (or the selection).
  TVelPrintResult Print(const TVelPrintDocument& document);
  // "인쇄 미리보기": the preview window; closing it through its print button prints.
  void Preview(const TVelPrintDocument& document);
  // "모두 인쇄": one print dialog, then every document with its copies and selection choice.
  TVelPrintResult PrintAll(const std::vector<TVelPrintDocument>& documents);

  // Dialogs are run through these, so tests can answer them; the defaults are modal.
  std::function<int(QPrintDialog& dialog)> RunPrintDialog;
  std::function<int(TfrmPrintPreview& window)> RunPreview;
  // The print option page in a dialog: true when the user applied it.
  std::function<bool(QWidget* parent)> EditOptions;
  std::function<void(const QString& text)> ShowError;

 private:
  void Attach(const TVelPrintDocument& document, bool selectionOnly);
  TVelPrintNoteContext Context(const TVelPrintDocument& document) const;
  bool AskPrintDialog(bool allowPageRange, bool selected);
  TVelPrintResult RunJob(const TVelPrintDocument& document, int first, int last);
  void Report(const TVelPrintDocument& document, TVelPrintResult result);
  bool EditOptionsDialog(QWidget* parent);

  QWidget* m_owner;
  std::string m_iniFileName;
  std::unique_ptr<QPrinter> m_printer;
  TVelEditorPrintOptions m_options;
  TVelEditorPrintingSystem m_ps;
  TVelPrintPainter m_painter;
  TfrmPrintStatus* m_status = nullptr;
};
