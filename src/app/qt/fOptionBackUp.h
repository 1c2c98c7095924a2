// The backup option page: no backup copy, a ".BAK" copy or a ".~ext" copy, and the folder they
// go to (beside the file when empty).
#pragma once

#include <QWidget>
#include <string>

class QLineEdit;
class QRadioButton;

class TfrmOptionBackUp : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptionBackUp(std::string iniFileName, QWidget* parent = nullptr);

  void LoadSettings();
  void SaveSettings();

 private:
  std::string m_iniFileName;
  QRadioButton* m_modes[3];
  QLineEdit* m_txtFolder;
};
