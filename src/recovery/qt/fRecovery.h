// The window that offers back, at start-up, the unsaved documents of editors that ended
// without closing them: name, time, size and a preview of each, to restore as a modified
// document, to show beside the file on disk in the compare program, or to discard. Files that
// cannot be read are listed with the reason and can only be deleted.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TRecoveryKeeper;
struct TRecoveryInfo;

class TfrmRecovery : public QDialog {
  Q_OBJECT
 public:
  // compareProgram: the compare program's path; empty or missing disables comparing.
  TfrmRecovery(TRecoveryKeeper& keeper, const QString& compareProgram, QWidget* parent = nullptr);

  QLabel* lblInfo;
  QTreeWidget* lvFiles;
  QLabel* lblPreview;
  QPlainTextEdit* memPreview;
  QPushButton* btnRestore;
  QPushButton* btnRestoreAll;
  QPushButton* btnCompare;
  QPushButton* btnDiscard;
  QPushButton* btnClose;

  // The commands of the buttons, on the selected entry; false when it did not happen.
  bool RestoreSelected();
  void RestoreAll();
  bool CompareSelected();
  bool DiscardSelected();  // asks first

 private:
  void Fill();
  void SelectionChanged();
  const TRecoveryInfo* Selected() const;
  void RemoveSelected();
  QString StateText(const TRecoveryInfo& info) const;
  QString Preview(const TRecoveryInfo& info) const;
  // Why the selected entry cannot be compared; empty when it can.
  QString CompareRefusal(const TRecoveryInfo& info) const;
  bool Restore(const TRecoveryInfo& info);

  TRecoveryKeeper& m_keeper;
  QString m_compareProgram;
};

// Shows the window when ended editors left files; returns at once otherwise.
void OfferRecoveredDocuments(QWidget* owner, TRecoveryKeeper* keeper, const QString& compareProgram);
