// The definition dialog "문법 강조 기능 설정": one .stx file on four pages (general, syntax,
// keywords, colours). OK copies the fields into the definition and saves it.
#pragma once

#include <QDialog>
#include <array>

#include "view/VelDataFolders.h"
#include "view/VelSyntax.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TfrmSyntaxEdit : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSyntaxEdit(const TVelDataFolders& folders, QWidget* parent = nullptr);

  // Shows the file's values; a missing file shows the fields of an empty definition.
  void LoadFile(const QString& fileName);
  // The definition as the fields hold it (after OK: as saved).
  const TVelSyntax& Syntax() const { return m_syntax; }
  QString FileName() const;
  // Copies the fields into the definition and writes it; false (with a message) on failure.
  // A file under the shipped folder is written to the user's folder and the box follows.
  bool Apply();

  // The colour chooser; tests replace it.
  std::function<bool(TColor& color)> ChooseColor;

  void accept() override;

  static constexpr int ElementCount = 10;  // comment, operator, string, number, keyword 1..6

 private:
  void BuildGeneralPage(QTabWidget* tabs);
  void BuildSyntaxPage(QTabWidget* tabs);
  void BuildKeywordPage(QTabWidget* tabs);
  void BuildColorPage(QTabWidget* tabs);
  void ShowDefinition();
  void ElementChanged(int row);
  void StoreElement(int row);
  void UpdateColorButton();

  const TVelDataFolders m_folders;
  TVelSyntax m_syntax;
  std::array<TColor, ElementCount> m_colors{};
  std::array<TFontStyles, ElementCount> m_styles{};
  int m_element = -1;

  QLineEdit* m_txtFile;
  QLineEdit* m_txtName;
  QLineEdit* m_txtExtensions;
  QLineEdit* m_txtDelimiter;
  QCheckBox* m_chkCaseSensitive;
  QLineEdit* m_txtStringChar;
  QLineEdit* m_txtBlockBegin;
  QLineEdit* m_txtBlockEnd;
  QLineEdit* m_txtHexPrefix;
  QLineEdit* m_txtLineComment1;
  QLineEdit* m_txtLineComment2;
  QLineEdit* m_txtBlockCommentStart1;
  QLineEdit* m_txtBlockCommentEnd1;
  QLineEdit* m_txtBlockCommentStart2;
  QLineEdit* m_txtBlockCommentEnd2;
  std::array<QPlainTextEdit*, 7> m_keywordPanes{};  // groups 1..6, then operators
  QListWidget* m_lstElements;
  QPushButton* m_btnColor;
  QCheckBox* m_chkBold;
  QCheckBox* m_chkItalic;
  QCheckBox* m_chkUnderline;
};
