// The function list's options page: on or off, the tags generator program, and the delay of
// the automatic rebuild. Shown inside the container dialog; it edits the settings the function
// list holds, which write them to the settings file.
#pragma once

#include <QWidget>

#include "tools/FunctionListSettings.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

class TfrmCTAGSOptions : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmCTAGSOptions(TFunctionListSettings& settings, QWidget* parent = nullptr);

  // Fills the controls from the settings.
  void LoadSettings();
  // Takes over each value that differs from the settings; true when any did.
  bool SaveSettings();

  QCheckBox* chkActive;
  QLineEdit* txtExecutable;
  QToolButton* btnBrowse;
  QSpinBox* seDelay;

 private:
  void Browse();

  TFunctionListSettings& m_settings;
};
