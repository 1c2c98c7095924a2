// The editor's display option page: gutter, wrap-column guide, column guides, line numbers,
// ruler, marks and highlights, line spacing.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "text/VelEditorTypes.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TfrmOptionEditorDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptionEditorDisplay(std::string iniFileName, QWidget* parent = nullptr);

  void LoadSettings();
  void SaveSettings();

 private:
  struct OptionBox {
    QCheckBox* Box;
    TVelEditorOption Option;
  };
  std::string m_iniFileName;
  std::vector<OptionBox> m_options;
  QSpinBox* m_spGutterWidth;
  QSpinBox* m_spWrapColumnCount;
  QSpinBox* m_spLineSpace;
  QCheckBox* m_chkShowColumnIndicator;
  QLineEdit* m_txtColumnIndicator;
};
