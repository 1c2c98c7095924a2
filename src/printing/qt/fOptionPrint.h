// The print option page: general switches, fonts and margins, header and footer texts with
// their placeholders, and the date and time formats; it edits section [Print Settings].
#pragma once

#include <QWidget>
#include <functional>

#include "printing/VelEditorPrintOptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTabWidget;
class TVelKeyValueSettings;

class TfrmOptionPrint : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmOptionPrint(TVelKeyValueSettings& settings, QWidget* parent = nullptr);

  // Fills the controls from [Print Settings] (done when the page is first shown).
  void LoadSettings();
  // Copies every control back and writes [Print Settings].
  void SaveSettings();
  // The options as the controls show them.
  TVelEditorPrintOptions Options() const;
  void SetOptions(const TVelEditorPrintOptions& options);

  // Chooses a font; the default is the font dialog limited to fixed-pitch fonts. Tests
  // replace it. Returns false when cancelled.
  std::function<bool(TVelFontDesc& font, const QString& title)> ChooseFont;
  // Appends a placeholder ("%F%" …) to the edit box, as the edit box's menu does.
  static void AppendPlaceholder(QLineEdit* edit, const QString& placeholder);

  static constexpr int MinMargin = 5;
  static constexpr int MaxMargin = 50;
  static constexpr int MaxFontSize = 20;

  QTabWidget* pcPrint;
  QCheckBox* chkPrintLineNo;
  QCheckBox* chkPrintSeperator;
  QCheckBox* chkWordWrap;
  QCheckBox* chkSyntaxHighlight;
  QComboBox* cmbPagesPerSheet;
  QLabel* lblBodyFont;
  QLabel* lblHeaderFont;
  QLabel* lblFooterFont;
  QSpinBox* spnMarginLeft;
  QSpinBox* spnMarginRight;
  QSpinBox* spnMarginTop;
  QSpinBox* spnMarginBottom;
  QCheckBox* chkHeaderVisible;
  QLineEdit* txtHeaderLeft;
  QLineEdit* txtHeaderCenter;
  QLineEdit* txtHeaderRight;
  QCheckBox* chkFooterVisible;
  QLineEdit* txtFooterLeft;
  QLineEdit* txtFooterCenter;
  QLineEdit* txtFooterRight;
  QComboBox* cmbDateFormat;
  QComboBox* cmbTimeFormat;
  QLabel* lblDateExample;
  QLabel* lblTimeExample;
  QMenu* pmPlaceholder;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* GeneralTab();
  QWidget* FontTab();
  QWidget* NotesTab();
  QWidget* FormatTab();
  QWidget* NoteGroup(const QString& title, const char* prefix, QCheckBox*& visible, QLineEdit* (&edits)[3]);
  void ShowFont(QLabel* sample, const TVelFontDesc& font);
  void PickFont(TVelFontDesc& font, QLabel* sample, const QString& title);
  void UpdateExamples();

  TVelKeyValueSettings& m_settings;
  TVelEditorPrintOptions m_options;  // fields without a control (font colour, charset) kept
  bool m_loaded = false;
  QLineEdit* m_placeholderTarget = nullptr;
};
