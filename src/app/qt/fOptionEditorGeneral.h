// The editor's general option page: key-map file, tab and indent sizes, and the behaviour bits of
// [Editor Settings] Options.
#pragma once

#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/OptionPageHelpers.h"

class QLineEdit;
class QSpinBox;
class TVelPropSaverQt;

class TfrmOptionEditorGeneral : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptionEditorGeneral(std::string iniFileName, QWidget* parent = nullptr);

  void LoadSettings();
  void SaveSettings();

 private:
  std::string m_iniFileName;
  TVelPropSaverQt* m_saver;
  QLineEdit* m_txtKeyMapping;
  QSpinBox* m_spTabSize;
  QSpinBox* m_spIndentSize;
  std::vector<TOptionCheckBox> m_options;
};
