// The find-and-replace-in-files dialog.
#pragma once

#include <QDialog>

#include "search/SearchParameters.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ISearchSettings;

class TfrmFindInFiles : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmFindInFiles(TSearchMode mode, QWidget* parent = nullptr);

  TSearchMode Mode() const { return m_mode; }
  // [FindInFiles] keys and the five histories.
  void LoadSettings(ISearchSettings& settings);
  void SaveSettings(ISearchSettings& settings);
  // The selection of the active document, trailing line breaks removed (auto-fill).
  void SetFindText(const QString& text);
  // Adds the five texts to their histories (the OK button does this).
  void AddTextsToHistories();
  // What the dialog asks for; texts in the code page, the folder as a UTF-8 path.
  TSearchParameters Parameters() const;

  QComboBox* cbFindText;
  QComboBox* cbReplaceText;
  QCheckBox* chkWholeWord;
  QCheckBox* chkMatchCase;
  QCheckBox* chkRegularExpression;
  QRadioButton* rbOpenFiles;
  QRadioButton* rbDirectory;
  QComboBox* cbDirectory;
  QPushButton* btnBrowse;
  QComboBox* cbFileMask;
  QComboBox* cbExcludeDir;
  QCheckBox* chkSubDirs;
  QComboBox* cbEncoding;
  QCheckBox* chkToNewEditor;
  QCheckBox* chkNewResultTab;
  QPushButton* btnOK;
  QPushButton* btnClose;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateEnabled();
  void Browse();

  TSearchMode m_mode;
  QGroupBox* m_folderGroup;
};
