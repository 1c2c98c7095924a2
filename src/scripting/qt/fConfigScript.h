// "스크립트 설정": the list of registered scripts, in menu order, read from the settings file
// when shown and written back when closed.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QListWidget;
class QPushButton;

class TfrmConfigScript : public QDialog {
  Q_OBJECT
 public:
  TfrmConfigScript(std::string iniFileName, QWidget* parent = nullptr);
  QListWidget* List() const { return m_lstScript; }

  void AddScript();
  void DeleteScript();
  void EditScript();
  void MoveScript(int step);

  // Opens the script window on a file (the main window supplies it).
  std::function<void(const QString& fileName)> OnEditScript;
  // The open dialog and the question; tests answer them.
  std::function<QString()> ChooseScriptFile;
  std::function<bool(const QString& text)> AskYesNo;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void LoadList();
  void SaveList();

  std::string m_iniFileName;
  QListWidget* m_lstScript;
  bool m_loaded = false;
};
