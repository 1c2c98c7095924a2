// The editor's display option page: gutter, wrap-column guide, column guides, line numbers,
// ruler, marks and highlights, line spacing.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "app/qt/OptionPageHelpers.h"

class QLineEdit;
class QSpinBox;

class TfrmOptionEditorDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptionEditorDisplay(std::string iniFileName, QWidget* parent = nullptr);

  void LoadSettings();
  void SaveSettings();

 private:
  std::string m_iniFileName;
  std::vector<TOptionCheckBox> m_options;
  QSpinBox* m_spGutterWidth;
  QSpinBox* m_spWrapColumnCount;
  QSpinBox* m_spLineSpace;
  QCheckBox* m_chkShowColumnIndicator;
  QLineEdit* m_txtColumnIndicator;
};
