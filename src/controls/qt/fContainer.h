// A small host dialog for an option page shown on its own: the page fills the space above a
// button panel (OK, Cancel; Apply and Help hidden unless asked for), and the dialog takes the
// page's caption and size.
#pragma once

#include <QDialog>

class QPushButton;
class QWidget;

class TfrmContainer : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ButtonPanelHeight = 38;

  explicit TfrmContainer(QWidget* parent = nullptr);
  // Takes the page as its child (without its own border) and sizes itself around it.
  void SetPage(QWidget* page);
  QWidget* Page() const { return m_page; }

  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnApply;
  QPushButton* btnHelp;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* m_page = nullptr;
  QWidget* m_panel;
};
