// The clipboard viewer: every text put on the system clipboard while the program runs, newest
// last (or first), with the selected entry's full text below.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QAction;
class QPlainTextEdit;
class QTreeWidget;

class TfrmClipViewer : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmClipViewer(QWidget* parent);

  // Inserts a text into the active document as typed text; false when no document is open.
  std::function<bool(const QString& text)> InsertIntoDocument;
  // Enabled by the main window's idle update while a document is open.
  QAction* InsertAction() const { return m_insert; }
  QTreeWidget* List() const { return m_list; }
  QString EntryText(int index) const;
  void LoadSettings();
  // In the language in use (the catalogue is loaded after the window is made).
  void SetColumnTitles();
  void SaveSettings() const;
  // One clipboard change: adds its text when there is one.
  void ClipboardChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void InsertSelected();
  void ShowSelected();

  QTreeWidget* m_list;
  QPlainTextEdit* m_text;
  QAction *m_insert, *m_scrollToNew, *m_newFirst;
};
