// The sort options window of actSort: the order, the key, the comparison and the scope, kept
// in [SortOptions] of the settings file with the window's placement.
#pragma once

#include <QDialog>

#include "text/VelEditorTransformTypes.h"
#include "text/VelSortOptions.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class TVelPropSaverQt;

class TfrmSortOptions : public QDialog {
  Q_OBJECT

 public:
  // iniFileName: where the settings are read when the window is shown and written on OK.
  TfrmSortOptions(const std::string& iniFileName, QWidget* parent = nullptr);

  // What the window asks for.
  TVelSortOptions Options() const;
  TVelEditorSortScope Scope() const;
  // Without a selection the block choice would sort nothing: it is disabled, and when it is the
  // stored choice the window offers the entire document instead.
  void SetSelectionAvailable(bool available) { m_selectionAvailable = available; }

  QRadioButton* rbAscend;
  QRadioButton* rbDescend;
  QRadioButton* rbCurrentColumn;
  QRadioButton* rbSpecifiedColumn;
  QSpinBox* spnColumn;
  QRadioButton* rbFields;
  QSpinBox* spnField;
  QComboBox* cmbSeparator;
  QCheckBox* chkIgnoreBeginningWhiteSpace;
  QCheckBox* chkMatchCase;
  QCheckBox* chkStringSort;
  QCheckBox* chkTabToSpace;
  QRadioButton* rbScopeEntire;
  QRadioButton* rbScopeFromCursor;
  QRadioButton* rbScopeSelectedBlock;

 protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;  // runs after the stored settings are loaded

 private:
  void UpdateEnabled();
  TVelPropSaverQt* m_saver;
  bool m_selectionAvailable = true;
};
