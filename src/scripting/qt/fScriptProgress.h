// The small window shown while a script from the script menu runs: its name and a button
// that stops it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmScriptProgress : public QDialog {
  Q_OBJECT
 public:
  TfrmScriptProgress(const QString& scriptName, QWidget* parent);
  QPushButton* StopButton() const { return m_btnStop; }

 signals:
  void stopRequested();

 protected:
  void reject() override;  // Esc and the window's close button stop the script too

 private:
  QLabel* m_lblMessage;
  QPushButton* m_btnStop;
};
