// The editor's font and colour page: a sample editor in the settings' look, its font, and the
// colours of its thirteen parts.
#pragma once

#include <QWidget>
#include <string>

#include "text/VelTypes.h"

class QLabel;
class QListWidget;
class TVelColorComboBox;
class TVelEditorWidget;

class TfrmOptionEditorColor : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptionEditorColor(std::string iniFileName, QWidget* parent = nullptr);

  void LoadSettings();
  // Writes the sample editor: every editor key as the window found them, with this page's font
  // and colours (the editor pages apply after this one and overwrite what they edit).
  void SaveSettings();

  TVelEditorWidget& Sample() { return *m_sample; }
  // The colour of list entry index (0-12), and choosing one for it.
  TColor ItemColor(int index) const;
  void SetItemColor(int index, TColor color);
  void SetSampleFont(const QString& family, int pointSize, bool bold, bool italic);

 private:
  void ShowFont();
  void ItemChanged();

  std::string m_iniFileName;
  TVelEditorWidget* m_sample;
  QLabel* m_lblFontName;
  QListWidget* m_lstColors;
  TVelColorComboBox* m_cbColor;
};
