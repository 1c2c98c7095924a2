// The shell's message boxes, input box and window helpers for Qt windows. Button captions and
// texts come from the message catalogue (ShellMessage); the caption is the application's title.
#pragma once

#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
// The pressed button, or mbCancel when the box was closed otherwise. The default button is the
// first unless given; an empty caption means the application's title; no owner means the active
// window. Every message box of the programs goes through here, so its buttons speak the UI language.
TMsgDlgBtn ShowMessageDialog(QWidget* owner, const QString& text, QMessageBox::Icon kind,
                             std::initializer_list<TMsgDlgBtn> buttons, const QString& caption = {},
                             std::optional<TMsgDlgBtn> defaultButton = std::nullopt);
// A button's text from the catalogue (English when the catalogue has none).
QString ButtonCaption(TMsgDlgBtn button);

bool AskYesNo(const QString& text, const QString& caption = {});
TMsgDlgBtn AskYesNoCancel(const QString& text, const QString& caption = {});  // mbYes, mbNo or mbCancel
void ShowWarning(QWidget* owner, const QString& text, const QString& caption = {});
void ShowInformation(QWidget* owner, const QString& text, const QString& caption = {});

// A small modal box asking one line of text (at most 255 characters); true and value set on OK.
bool InputQueryBox(const QString& caption, const QString& prompt, const QFont* font, bool password, QString& value);

// "Desc|*.a;*.b|…" to the file dialogs' "Desc [*.a *.b] (*.a *.b)" entries; "*.*" means every file.
QStringList QtDialogFilters(const std::string& filter);

// Centres form over the window over (or the screen); halves are rounded toward zero.
void CenterForm(QWidget* form, QWidget* over);
// Restores a minimised window and brings it (or its open modal box) to the front.
void ForceForeground(QWidget* window);
// The file dialogs' filter from the settings' form "Desc|*.a;*.b|...": "Desc [*.a *.b] (*.a *.b)"
// entries joined by ";;", then one for all files.
QString FileDialogFilter(const std::string& filter);

// IsFileLocked with its warning box; true when the file cannot be used.
bool ReportFileLocked(QWidget* owner, const std::string& fileName, bool forReading);
