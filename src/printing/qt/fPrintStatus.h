// The small window shown while a document prints: which page goes out, a progress bar, and
// "취소", which stops the job before the next page.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
struct TVelPrintEvents;

class TfrmPrintStatus : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmPrintStatus(QWidget* parent = nullptr);

  // Shows the window for a document (message 51) with the bar at 0.
  void Start(const QString& fileName);
  // Message 52 with the page, the bar at page of max, then pending events are handled; true
  // when "취소" was pressed.
  bool Progress(int page, int max);
  bool Cancelled() const { return m_cancelled; }
  // Connects the printing system's events to this window.
  void Attach(TVelPrintEvents& events, const QString& fileName);

  QLabel* lblMessage;
  QProgressBar* pbProgress;
  QPushButton* btnCancel;

 protected:
  void reject() override;

 private:
  QString m_fileName;
  bool m_cancelled = false;
};
