// An output tab of the results window: the read-only editor that shows what a tool writes,
// its toolbar and pop-up menu (clear, copy, print, font, toolbar, stop), and the run that
// feeds it. Output is taken as it arrives and shown in batches, so a tool that prints a great
// deal never holds up the window.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "tools/ToolOutput.h"

class QAction;
class QToolBar;
class TToolProcess;
class TVelEditor;
class TVelEditorWidget;

class TfrmToolOutput : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmToolOutput(QWidget* parent = nullptr);
  ~TfrmToolOutput() override;

  TVelEditorWidget* Editor() const { return edtOutput; }
  TVelEditor& Model() const;
  // Set when the tab is new or emptied by the user; cleared when a tool starts writing into it.
  bool Fresh() const { return m_fresh; }
  void SetFresh(bool fresh) { m_fresh = fresh; }
  // The index of the tool that last ran into the tab; its expression reads the message lines.
  int Tag() const { return m_tag; }
  void SetTag(int tag) { m_tag = tag; }
  // Where a message's relative file names are looked for: the run's folder, then the folder of
  // the document that was active.
  const std::vector<std::string>& SearchFolders() const { return m_searchFolders; }
  void SetSearchFolders(std::vector<std::string> folders) { m_searchFolders = std::move(folders); }

  // Set when a run ends with the caret following the output: the next-error command then starts
  // at the top, so it finds the first message. Moving the caret clears it.
  bool StepFromTop() const { return m_stepFromTop; }
  void SetStepFromTop(bool value) { m_stepFromTop = value; }

  // Empties the editor.
  void ClearOutput();
  // Code-page text at the end of the output, at once.
  void Write(const std::string& ansiText);
  // Starts a captured run: header, the child's output as it comes, the trailer with the exit
  // code. commandLine is what the header shows.
  void Run(const QString& program, const QStringList& arguments, const QString& workDir, const std::string& commandLine);
  bool Running() const;
  void Stop();

  void SetToolbarVisible(bool visible);
  bool ToolbarVisible() const;
  void SetOutputFont(const QFont& font);

  // Called with the print flow before it asks for the print dialog (tests answer it there).
  std::function<void(class TVelPrintFlow& flow)> OnPrintFlow;

  QAction* actClear;
  QAction* actCopy;
  QAction* actPrint;
  QAction* actChangeFont;
  QAction* actShowHideToolbar;
  QAction* actStop;

 signals:
  // Double click or Enter on the caret's line.
  void JumpRequested();
  void HideRequested();
  void FontChosen(const QFont& font);
  void ToolbarToggled(bool visible);
  void RunFinished(int exitCode);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One batch of the output that waits; after the child's end, the trailer once all is shown.
  void Flush();
  void Finish();
  void ChooseFont();
  void CopyAll();
  void Print();
  void UpdateActions();

  QToolBar* tbOutput;
  TVelEditorWidget* edtOutput;
  TToolProcess* m_process = nullptr;
  TToolOutputDecoder m_decoder;
  QTimer m_flushTimer;
  bool m_fresh = true;
  bool m_stepFromTop = false;
  bool m_running = false;  // from the start until the trailer is written
  bool m_ended = false;    // the child has ended; what it wrote may still be on its way in
  int m_exitCode = 0;
  bool m_stopped = false;
  int m_tag = -1;
  std::vector<std::string> m_searchFolders;
};
