// The fill-block window: the text and options for FillBlock over a column block, kept in the
// INI file's [FillBlock] section.
#pragma once

#include <QDialog>

#include "text/VelEditorTransformTypes.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class TfrmFillBlock : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmFillBlock(QWidget* parent);
  QString FillText() const;
  TVelFillBlockOptions Options() const;
  long double StartNumber() const;
  long double Diff() const;
  void LoadSettings();
  void SaveSettings() const;

 private:
  QLineEdit *m_edFill, *m_edStart, *m_edDiff;
  QRadioButton *m_rbLeft, *m_rbRight, *m_rbAll;
  QCheckBox *m_cbAutoInc, *m_cbCurrent, *m_cbOverwrite;
};
