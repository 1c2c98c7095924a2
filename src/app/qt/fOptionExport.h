// The export option page: whether HTML exports and copies carry a header and a footer, and the
// two texts themselves ("htmlheader.dat", "htmlfooter.dat") in editors with HTML colouring.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "view/VelDataFolders.h"

class QCheckBox;
class TVelEditorWidget;
class TVelPropSaverQt;
class TVelSyntax;

class TfrmOptionExport : public QWidget {
  Q_OBJECT
 public:
  TfrmOptionExport(std::string iniFileName, TVelDataFolders folders, QWidget* parent = nullptr);
  ~TfrmOptionExport() override;

  void LoadSettings();
  // Writes the check box and, when changed, the two texts to the user's folder. Raises EFileError.
  void SaveSettings();

  TVelEditorWidget& Header() { return *m_header; }
  TVelEditorWidget& Footer() { return *m_footer; }

 private:
  std::string m_iniFileName;
  TVelDataFolders m_folders;
  TVelPropSaverQt* m_saver;
  TVelEditorWidget* m_header;
  TVelEditorWidget* m_footer;
  std::unique_ptr<TVelSyntax> m_syntax;
};
