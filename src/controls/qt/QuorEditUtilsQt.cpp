/*
 * Builds the shell's message and input boxes on QMessageBox and QDialog. Every button is labelled
 * through ButtonCaption, which takes the catalogue text for InfoOf's message number and falls back
 * to an English name. AskYesNo, AskYesNoCancel, ShowWarning and ShowInformation are fixed button
 * sets over ShowMessageDialog. The remaining helpers place and raise windows and turn the
 * settings' filter strings into file-dialog filters.
 */
#include "controls/qt/QuorEditUtilsQt.h"

#include <algorithm>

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
#include "app/VelMultiLanguage.h"

namespace {

QString Title() {
  QString name = QApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("QuorEdit") : name;
}

struct ButtonInfo {
  int messageNo;
  QMessageBox::ButtonRole role;
};

// Pairs each button with its catalogue message number and with the role it takes when Qt has no
// standard button for it; within the enum only mbAll is added that way.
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
  // Reached only for a value outside the enum, which is then labelled and treated as OK.
  return {13, QMessageBox::AcceptRole};
}

QMessageBox::StandardButton StandardOf(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    case mbHelp: return QMessageBox::Help;
    // mbAll has no Qt counterpart, so it becomes a custom button with InfoOf's AcceptRole.
    case mbAll: break;
  }
  return QMessageBox::NoButton;
}

// Indexed by the enum value, so the order must stay that of TMsgDlgBtn, from mbYes at 0 to mbHelp
// at 10.
const char* const Fallbacks[] = {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All",
                                 "No to All", "Yes to All", "Help"};

}  // namespace

TMsgDlgBtn ShowMessageDialog(QWidget* owner, const QString& text, QMessageBox::Icon kind,
                             std::initializer_list<TMsgDlgBtn> buttons, const QString& caption,
                             std::optional<TMsgDlgBtn> defaultButton) {
  // Starts with no buttons; the loop adds them in the caller's order.
  QMessageBox box(kind, caption.isEmpty() ? Title() : caption, text, QMessageBox::NoButton,
                  owner ? owner : QApplication::activeWindow());
  std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> made;
  for (TMsgDlgBtn b : buttons) {
    // A standard button where Qt has one (callers and tests find it by its kind), with the
    // catalogue's caption in place of Qt's.
    QPushButton* button = StandardOf(b) != QMessageBox::NoButton ? box.addButton(StandardOf(b))
                                                                 : box.addButton(ButtonCaption(b), InfoOf(b).role);
    button->setText(ButtonCaption(b));
    // Without a chosen default, the first button added wins, since made is empty only on the first
    // pass. A defaultButton absent from the list leaves Qt to pick.
    if (defaultButton ? b == *defaultButton : made.empty()) box.setDefaultButton(button);
    // Later matches replace earlier ones. For {mbYes, mbNo, mbCancel} Escape means Cancel, for
    // {mbYes, mbNo} it means No, and a lone OK is its own Escape.
    if (b == mbCancel || (b == mbNo && buttons.size() == 2) || buttons.size() == 1) box.setEscapeButton(button);
    made.emplace_back(button, b);
  }
  box.exec();
  for (const auto& [button, b] : made)
    if (box.clickedButton() == button) return b;
  // A close that clicked none of the buttons made here reads as mbCancel.
  return mbCancel;
}

QString ButtonCaption(TMsgDlgBtn button) {
  QString caption = QString::fromStdString(ShellMessage(InfoOf(button).messageNo));
  // An empty catalogue text gives the English name at the button's enum position.
  return caption.isEmpty() ? QString::fromLatin1(Fallbacks[button]) : caption;
}

bool AskYesNo(const QString& text, const QString& caption) {
  return ShowMessageDialog(nullptr, text, QMessageBox::Question, {mbYes, mbNo}, caption) == mbYes;
}

TMsgDlgBtn AskYesNoCancel(const QString& text, const QString& caption) {
  return ShowMessageDialog(nullptr, text, QMessageBox::Question, {mbYes, mbNo, mbCancel}, caption);
}

void ShowWarning(QWidget* owner, const QString& text, const QString& caption) {
  ShowMessageDialog(owner, text, QMessageBox::Warning, {mbOK}, caption);
}

void ShowInformation(QWidget* owner, const QString& text, const QString& caption) {
  ShowMessageDialog(owner, text, QMessageBox::Information, {mbOK}, caption);
}

bool InputQueryBox(const QString& caption, const QString& prompt, const QFont* font, bool password, QString& value) {
  // Like the message boxes, the input box belongs to the active window.
  QDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(caption);
  if (font) dialog.setFont(*font);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(prompt, &dialog);
  label->setWordWrap(true);
  auto* edit = new QLineEdit(value, &dialog);
  edit->setMaxLength(255);
  edit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  // The preset value is selected, so typing replaces it.
  edit->selectAll();
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(ButtonCaption(mbOK), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(ButtonCaption(mbCancel), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  CenterForm(&dialog, nullptr);
  // value is written only on OK; on Cancel or close it keeps the caller's text.
  if (dialog.exec() != QDialog::Accepted) return false;
  value = edit->text();
  return true;
}

void CenterForm(QWidget* form, QWidget* over) {
  QRect area = over ? over->frameGeometry()
                    : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
  QSize size = form->frameGeometry().size();
  // Uses integer halves: a 300-pixel-wide form over a 1000-pixel area starting at x 0 lands at x
  // 350. Without an owner or a primary screen, the area is an empty rectangle.
  form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void ForceForeground(QWidget* window) {
  if (!window) return;
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
  // The modal box is raised after the window so that it ends above it, and only when it is a
  // different, visible, enabled widget.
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
  // IsFileLocked fills reason with the text the warning then shows.
  if (!IsFileLocked(fileName, forReading, &reason)) return false;
  ShowWarning(owner, QString::fromStdString(reason));
  return true;
}

QStringList QtDialogFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList result;
  // Walks description/mask pairs. A trailing unpaired part is dropped, and pairs with both halves
  // empty, such as after a trailing "||", are skipped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
    QStringList masks = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& mask : masks)
      if (mask == QLatin1String("*.*")) mask = QStringLiteral("*");
    const QString joined = masks.join(' ');
    // For example, "Text|*.txt;*.log" gives "Text [*.txt *.log] (*.txt *.log)". The dialog filters
    // by the parenthesised masks, while the bracketed copy stays visible in the entry's label.
    result << parts[i] + " [" + joined + "] (" + joined + ")";
  }
  return result;
}

QString FileDialogFilter(const std::string& filter) {
  QStringList result = QtDialogFilters(filter);
  // A user's filter list may already end with its own "all files" entry; a second one only confuses.
  const bool hasAllFiles = std::any_of(result.cbegin(), result.cend(),
                                       [](const QString& entry) { return entry.endsWith(QLatin1String("(*)")); });
  // Otherwise the catalogue's message 61 is converted in the same form and appended last.
  if (!hasAllFiles) result << QtDialogFilters(GetMsg(61));
  return result.join(QStringLiteral(";;"));
}
