// The auto-number window: a format, a start number, a step and a count for InsertAutoNumber,
// kept in [AutoIncNumber].
#pragma once

#include <QDialog>
#include <string>

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class TfrmAutoNumber : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAutoNumber(QWidget* parent);
  std::string Format() const;
  double StartNo() const;
  double Diff() const;
  int Count() const;
  void LoadSettings();
  void SaveSettings() const;

 private:
  QLineEdit* m_edFormat;
  QDoubleSpinBox *m_edStart, *m_edDiff;
  QSpinBox* m_edCount;
};
