// The find dialog: text, whole word / match case / expression, direction and start.
#pragma once

#include <QDialog>

#include "text/VelFind.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class ISearchSettings;

class TfrmFind : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmFind(QWidget* parent = nullptr);

  // [Find]: the check boxes and radio buttons, LastFindText and History.
  void LoadSettings(ISearchSettings& settings);
  // Writes the same keys and LastFindOptions (the dialog's options in set form).
  void SaveSettings(ISearchSettings& settings);
  TVelFindOptions Options() const;
  QString FindText() const;
  void SetFindText(const QString& text);

  QComboBox* cbFindText;
  QCheckBox* chkWholeWord;
  QCheckBox* chkMatchCase;
  QCheckBox* chkRegularExpression;
  QRadioButton* rbUp;
  QRadioButton* rbDown;
  QRadioButton* rbFromCursor;
  QRadioButton* rbEntire;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
};
