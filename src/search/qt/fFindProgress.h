// The progress window of find and replace in files: runs the search on a worker thread, shows
// the file being read and the counts, streams results into the page, and stops on "취소".
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "search/SearchWorker.h"

class QLabel;
class QPushButton;
class QTimer;
class TfrmSearchResult;

class TfrmFindProgress : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmFindProgress(QWidget* parent = nullptr);
  ~TfrmFindProgress() override;

  // What to run; call before exec() or show(). Results go to page, or are collected (page null).
  void Setup(const TSearchParameters& params, TSearchMode mode, std::vector<TSearchDocumentSnapshot> documents,
             TfrmSearchResult* page);
  // Starts at once (exec and show start it 100 ms after showing).
  void Start();
  const TSearchSummary& Summary() const { return m_worker.Summary(); }
  // The groups of a run without a page, in the order the files were done.
  std::vector<std::unique_ptr<TVelSearchResults>>& CollectedGroups() { return m_collected; }
  bool Cancelled() const { return m_cancelled; }

  // The questions and messages; message boxes unless a test puts its own.
  std::function<bool(const QString& fileName)> AskReadOnly;
  std::function<void(const QString& text)> ShowError;

  QLabel* lblMessage;
  QLabel* lblCounts;
  QPushButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Poll();

  TSearchWorker m_worker;
  TSearchParameters m_params;
  TSearchMode m_mode = asmFind;
  std::vector<TSearchDocumentSnapshot> m_documents;
  TfrmSearchResult* m_page = nullptr;
  std::vector<std::unique_ptr<TVelSearchResults>> m_collected;
  QTimer* m_timer;
  bool m_started = false;
  bool m_cancelled = false;
  bool m_asking = false;
};
