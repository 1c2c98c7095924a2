// The replace dialog: its buttons ask the flow to find, replace or replace all while it is open.
#pragma once

#include <QDialog>

#include "text/VelFind.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class ISearchSettings;

class TfrmReplace : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmReplace(QWidget* parent = nullptr);
  ~TfrmReplace() override;
  // The dialog that is open, or null: there is only ever one.
  static TfrmReplace* Current();

  void LoadSettings(ISearchSettings& settings);
  void SaveSettings(ISearchSettings& settings);
  // Never afoBackward or afoEntire.
  TVelFindOptions Options() const;
  TVelEditorReplaceScope Scope() const;
  void SetScope(TVelEditorReplaceScope scope);

  QComboBox* cbFindText;
  QComboBox* cbReplaceText;
  QCheckBox* chkWholeWord;
  QCheckBox* chkMatchCase;
  QCheckBox* chkRegularExpression;
  QRadioButton* rbEntire;
  QRadioButton* rbFromCursor;
  QRadioButton* rbSelected;
  QPushButton* btnFind;
  QPushButton* btnReplace;
  QPushButton* btnReplaceAll;
  QPushButton* btnClose;

 signals:
  void FindRequested();
  void ReplaceRequested();
  void ReplaceAllRequested();

 protected:
  void showEvent(QShowEvent* event) override;
};
