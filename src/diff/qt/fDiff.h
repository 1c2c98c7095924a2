// The compare-and-merge window: two editors side by side with the differences of their texts
// coloured, an overview bar beside each, the divider linking corresponding differences, and
// the commands that compare, merge, edit and save. Comparisons run on a thread of their own;
// the window only paints and forwards input to the editor models.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QUrl>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/VelMultiLanguage.h"
#include "diff/DiffCompareJob.h"
#include "diff/DiffMarks.h"
#include "diff/DiffMerge.h"
#include "diff/DiffSettings.h"
#include "extensions/VelEditorShortCut.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QToolButton;
class TMainIdleDriver;
class TVelDiffDivider;
class TVelDiffOverview;
class TVelEditor;
class TVelEditorWidget;
class TVelSyntax;

class TfrmDiff : public QMainWindow {
  Q_OBJECT
 public:
  // arguments: the command line's file names, already absolute; the first fills the left
  // field, the second the right one, and with both the files are compared at once.
  explicit TfrmDiff(const QStringList& arguments = {}, QWidget* parent = nullptr);
  ~TfrmDiff() override;

  TVelEditorWidget& EditorWidget(TDiffSide side) const { return *m_editors[side]; }
  TVelEditor& Editor(TDiffSide side) const;
  TVelDiffOverview& Overview(TDiffSide side) const { return *m_overviews[side]; }
  QString FileField(TDiffSide side) const;
  void SetFileField(TDiffSide side, const QString& name);
  // The hunks and counts of the last comparison.
  const TVelDiffEditScripts& EditScripts() const { return m_hunks; }
  const TDiffCounts& Counts() const { return m_counts; }
  bool Comparing() const { return m_job != nullptr; }
  bool RefreshPending() const;
  // Comparisons whose result was shown, for whoever waits for one.
  int ComparisonsShown() const { return m_comparisonsShown; }
  QString StatusText(int panel) const;
  // Files dropped at pos (window coordinates): one over an editor becomes that side's file,
  // two become left and right; more are ignored.
  void OpenDroppedFiles(const QList<QUrl>& urls, QPoint pos);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum TCompareReason { crExplicit, crRefresh, crAfterEdit };

  // construction (fDiff.cpp, fDiffActions.cpp)
  void CreateEditors();
  void CreateActions();
  QAction* AddAction(const char* name, const QString& caption, const QKeySequence& key, std::function<void()> run);
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void ApplyTheme(const std::string& name);
  void ApplyToolbarImage(const std::string& fileName);
  void HookEditor(TDiffSide side);
  void FirstShow();
  void ApplyArguments();
  void WriteSettings();
  void UpdateActions();
  QAction* Action(const char* name) const { return m_actions.at(name); }

  // comparing (fDiffCompare.cpp)
  void CompareFiles();
  void StartComparison(TCompareReason reason);
  void ComparisonEnded(quint64 generation);
  void ShowComparison(const TVelDiffEditScripts& hunks);
  void ClearComparison(const QString& status);
  void CancelComparison();
  void ShowProgress();
  bool HunksCurrent() const;
  // Runs command once the hunks describe the texts as they stand (at once when they do).
  void WhenCurrent(std::function<void()> command);
  void TextChanged(TDiffSide side);
  void OptionsChanged();
  void UpdateStatusPanels();

  // files (fDiffFiles.cpp)
  bool ReportFileProblem(const QString& name);
  bool LoadSide(TDiffSide side, const QString& name);
  void AssignSyntax(TDiffSide side);
  bool SaveSide(TDiffSide side);
  bool SaveSideAs(TDiffSide side);
  // Before a side's text is replaced or the window closes; false: the user cancelled.
  bool AskSaveChanges(TDiffSide side);
  void ChooseFile(TDiffSide side);
  void FillRecentMenu(TDiffSide side);
  void SwapFiles();
  QString DialogFilter() const;

  // merging and moving (fDiffMerge.cpp)
  int FocusedIndex() const;  // 0, 1 or -1
  void FocusMoved(QWidget* now);
  TDiffSide FocusedSide() const;  // the focused editor, else the right one
  void MergeFrom(TDiffSide from);
  void MergeAllFrom(TDiffSide from);
  void DeleteBlock();
  void GoToDifference(bool next);
  void GoToLine(TDiffSide side);
  void Scrolled(TDiffSide side, int amount);
  void ScrolledHorizontally(TDiffSide side, int amount);
  void MarksChanged();

  TVelMultiLanguage m_multiLang;
  TDiffSettings m_settings;
  QStringList m_arguments;
  TVelEditorShortCut m_keyMap;
  std::array<TVelEditorWidget*, 2> m_editors{};
  std::array<TVelDiffOverview*, 2> m_overviews{};
  std::array<std::unique_ptr<TVelSyntax>, 2> m_syntaxes;
  std::array<QLineEdit*, 2> m_fields{};
  std::array<QToolButton*, 2> m_openButtons{};
  std::array<std::function<void()>, 2> m_previousOnChange;
  TVelDiffDivider* m_divider = nullptr;
  std::map<std::string, QAction*> m_actions;
  std::map<std::string, QAction*> m_optionItems;
  QMenu* m_editorMenu = nullptr;
  std::array<QLabel*, 4> m_panels{};
  QProgressBar* m_progress = nullptr;
  QToolButton* m_cancelButton = nullptr;
  QTimer* m_refreshTimer = nullptr;
  QTimer* m_progressTimer = nullptr;
  TMainIdleDriver* m_idle = nullptr;

  TVelDiffEditScripts m_hunks;
  TDiffCounts m_counts;
  bool m_busy = false;     // loading or merging: no scroll following, no comparison after edits
  bool m_syncing = false;  // one editor is following the other's scrolling
  bool m_firstShown = false;
  int m_lastFocused = -1;  // the editor that had the focus before the menu bar took it
  bool m_clipboardHasText = false;
  // Text versions (counted changes) of both sides, now and when the hunks were computed.
  std::array<quint64, 2> m_textVersion{};
  std::array<quint64, 2> m_comparedVersion{};
  std::array<quint64, 2> m_jobVersion{};
  bool m_hunksValid = false;
  std::unique_ptr<TDiffCompareJob> m_job;
  QElapsedTimer m_jobClock;
  quint64 m_generation = 0;
  TCompareReason m_jobReason = crRefresh;
  std::function<void()> m_pending;
  int m_comparisonsShown = 0;
};
