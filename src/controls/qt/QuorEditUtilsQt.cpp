#include "controls/qt/QuorEditUtilsQt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/QuorEditUtils.h"
#include "app/ShellMessages.h"

namespace {

QString Title() {
  QString name = QApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("QuorEdit") : name;
}

struct ButtonInfo {
  int messageNo;
  QMessageBox::ButtonRole role;
};

ButtonInfo InfoOf(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return {401, QMessageBox::YesRole};
    case mbNo: return {402, QMessageBox::NoRole};
    case mbOK: return {13, QMessageBox::AcceptRole};
    case mbCancel: return {14, QMessageBox::RejectRole};
    case mbAbort: return {404, QMessageBox::RejectRole};
    case mbRetry: return {405, QMessageBox::AcceptRole};
    case mbIgnore: return {406, QMessageBox::AcceptRole};
    case mbAll: return {407, QMessageBox::AcceptRole};
    case mbNoToAll: return {408, QMessageBox::NoRole};
    case mbYesToAll: return {409, QMessageBox::YesRole};
    case mbHelp: return {403, QMessageBox::HelpRole};
  }
  return {13, QMessageBox::AcceptRole};
}

const char* const Fallbacks[] = {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All",
                                 "No to All", "Yes to All", "Help"};

}  // namespace

TMsgDlgBtn ShowMessageDialog(QWidget* owner, const QString& text, QMessageBox::Icon kind,
                             std::initializer_list<TMsgDlgBtn> buttons) {
  QMessageBox box(kind, Title(), text, QMessageBox::NoButton, owner);
  std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> made;
  for (TMsgDlgBtn b : buttons) {
    ButtonInfo info = InfoOf(b);
    QString caption = QString::fromStdString(ShellMessage(info.messageNo));
    if (caption.isEmpty()) caption = QString::fromLatin1(Fallbacks[b]);
    QPushButton* button = box.addButton(caption, info.role);
    if (made.empty()) box.setDefaultButton(button);
    if (b == mbCancel) box.setEscapeButton(button);
    made.emplace_back(button, b);
  }
  box.exec();
  for (const auto& [button, b] : made)
    if (box.clickedButton() == button) return b;
  return mbCancel;
}

bool AskYesNo(const QString& text, const QString& caption) {
  return QMessageBox::question(QApplication::activeWindow(), caption, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

TMsgDlgBtn AskYesNoCancel(const QString& text, const QString& caption) {
  auto r = QMessageBox::question(QApplication::activeWindow(), caption, text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  return r == QMessageBox::Yes ? mbYes : r == QMessageBox::No ? mbNo : mbCancel;
}

void ShowWarning(QWidget* owner, const QString& text, const QString& caption) {
  QMessageBox::warning(owner, caption, text);
}

void ShowInformation(QWidget* owner, const QString& text, const QString& caption) {
  QMessageBox::information(owner, caption, text);
}

bool InputQueryBox(const QString& caption, const QString& prompt, const QFont* font, bool password, QString& value) {
  QDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(caption);
  if (font) dialog.setFont(*font);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(prompt, &dialog);
  label->setWordWrap(true);
  auto* edit = new QLineEdit(value, &dialog);
  edit->setMaxLength(255);
  edit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  edit->selectAll();
  auto* buttons = new QDialogButtonBox(&dialog);
  QString ok = QString::fromStdString(ShellMessage(13)), cancel = QString::fromStdString(ShellMessage(14));
  buttons->addButton(ok.isEmpty() ? QStringLiteral("OK") : ok, QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(cancel.isEmpty() ? QStringLiteral("Cancel") : cancel, QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  CenterForm(&dialog, nullptr);
  if (dialog.exec() != QDialog::Accepted) return false;
  value = edit->text();
  return true;
}

void CenterForm(QWidget* form, QWidget* over) {
  QRect area = over ? over->frameGeometry()
                    : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
  QSize size = form->frameGeometry().size();
  form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void ForceForeground(QWidget* window) {
  if (!window) return;
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window && modal->isVisible() &&
                                                          modal->isEnabled()) {
    modal->raise();
    modal->activateWindow();
  }
  // Where the window system refuses to hand over the focus, at least draw attention.
  QApplication::alert(window);
}

bool ReportFileLocked(QWidget* owner, const std::string& fileName, bool forReading) {
  std::string reason;
  if (!IsFileLocked(fileName, forReading, &reason)) return false;
  QMessageBox::warning(owner ? owner : QApplication::activeWindow(), Title(), QString::fromStdString(reason));
  return true;
}

QString FileDialogFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
    QString masks = parts[i + 1];
    masks.replace(';', ' ');
    result << parts[i] + " [" + masks + "] (" + masks + ")";
  }
  result << QStringLiteral("모든 파일 (*)");
  return result.join(QStringLiteral(";;"));
}
