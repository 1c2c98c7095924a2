// The general option page: start-up, opening, saving, closing, projects, and the rest (formats of
// Insert Date and Insert Time, the user-interface language, desktop integration).
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TVelPropSaverQt;

class TfrmOptionGeneral : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptionGeneral(std::string iniFileName, QWidget* parent = nullptr);

  void LoadSettings();
  void SaveSettings();

  // Desktop integration, replaceable for tests: true when done; error says why not.
  std::function<bool(bool doRegister, std::string& error)> OnRegisterContextMenu;
  std::function<bool(bool doRegister, std::string& error)> OnRegisterHtmlEditor;
  // Reports a failure (a warning box captioned "QuorEdit" by default).
  std::function<void(const QString& text)> OnWarning;

 private:
  QWidget* BuildStartTab();
  QWidget* BuildOpenTab();
  QWidget* BuildSaveTab();
  QWidget* BuildExitTab();
  QWidget* BuildProjectTab();
  QWidget* BuildOtherTab();
  void UpdateExamples();
  // Calls the registration when the box changed since it was shown; a failure is reported and
  // the box goes back to what is in force.
  void Register(QCheckBox* box, bool& shown, const std::function<bool(bool, std::string&)>& call);

  std::string m_iniFileName;
  TVelPropSaverQt* m_saver;
  QSpinBox* m_spLargeFileSize = nullptr;
  QComboBox* m_cbLineBreak = nullptr;
  QComboBox* m_cbEncoding = nullptr;
  QComboBox* m_cbLanguage = nullptr;
  QComboBox* m_cbDateFormat = nullptr;
  QComboBox* m_cbTimeFormat = nullptr;
  QLabel* m_lblDateExample = nullptr;
  QLabel* m_lblTimeExample = nullptr;
  QCheckBox* m_chkContextMenu = nullptr;
  QCheckBox* m_chkHtmlEditor = nullptr;
  bool m_contextMenuShown = false;
  bool m_htmlEditorShown = false;
};
