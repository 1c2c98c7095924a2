// The function list's options page: on or off, the tags generator program, and the delay of
// the automatic rebuild. Shown inside the container dialog.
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
  explicit TfrmCTAGSOptions(QWidget* parent = nullptr);

  void LoadSettings(const TFunctionListSettings& settings);
  // The values as the page shows them.
  TFunctionListSettings Values() const;

  QCheckBox* chkActive;
  QLineEdit* txtExecutable;
  QToolButton* btnBrowse;
  QSpinBox* seDelay;

 private:
  void Browse();
};
