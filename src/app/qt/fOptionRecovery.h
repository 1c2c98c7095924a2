// The recovery option page: whether unsaved documents are kept in recovery files, and the
// longest time between two writes of a document that keeps changing.
#pragma once

#include <QWidget>
#include <string>

class QCheckBox;
class QSpinBox;

class TfrmOptionRecovery : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptionRecovery(std::string iniFileName, QWidget* parent = nullptr);

  void LoadSettings();
  void SaveSettings();

 private:
  std::string m_iniFileName;
  QCheckBox* m_chkEnabled;
  QSpinBox* m_spnInterval;
};
