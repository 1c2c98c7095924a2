// Find and replace in files from the main window's point of view: the dialog, the progress
// window, the results page or result document, and the closing message.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "search/FindInFiles.h"

class QWidget;
class ISearchSettings;
class TfrmResults;
class TfrmFindProgress;

class TFindInFilesFlow : public QObject {
  Q_OBJECT

 public:
  // documents may be null (no open documents to offer).
  TFindInFilesFlow(QWidget* mainWindow, TfrmResults* results, ISearchSettings* settings,
                   ISearchDocuments* documents, QObject* parent = nullptr);

  // actFindInFiles / actReplaceInFiles: the dialog (auto-filled with selectedText when given),
  // then Run. False when the dialog was closed.
  bool Execute(TSearchMode mode, const QString& selectedText = {});
  // The run after the dialog's OK.
  void Run(const TSearchParameters& params, TSearchMode mode);
  const TSearchSummary& LastSummary() const { return m_summary; }

  // The backup rule of the settings (replace in files copies each file first).
  int BackupMode = 0;
  std::string BackupFolder;

  // A new result document (actNewSearchResult) with these lines appended, in the code page.
  std::function<void(const std::vector<std::string>& lines)> OnNewResultDocument;
  // Message boxes with caption "QuorEdit"; tests put their own.
  std::function<void(const QString& text)> ShowWarning;
  std::function<void(const QString& text)> ShowInformation;
  // Lets a test answer the progress window's questions before it runs.
  std::function<void(TfrmFindProgress& progress)> OnProgressCreated;

 private:
  QWidget* m_mainWindow;
  QPointer<TfrmResults> m_results;
  ISearchSettings* m_settings;
  ISearchDocuments* m_documents;
  TSearchSummary m_summary;
};
