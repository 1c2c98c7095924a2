// The font chooser of the editor and print fonts. Qt's font dialog either lists every face or,
// asked for fixed-pitch ones, drops the dual-width CJK coding fonts (NanumGothicCoding, Noto Sans
// Mono CJK KR) that fontconfig marks "dual": this one lists every face whose Latin letters share
// one width, those included, and opens on the face the current font really draws with.
#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

// Faces a programmer codes in: fixed pitch, or Latin letters of one width (dual-width CJK fonts).
QStringList CodingFontFamilies();

class TfrmFontChooser : public QDialog {
  Q_OBJECT

 public:
  // withStyle offers bold and italic too (the print fonts have them; the editor's has not).
  TfrmFontChooser(const QFont& current, bool withStyle, QWidget* parent = nullptr);
  QFont SelectedFont() const;
  // Shows the chooser; true and font set to the choice when the user accepted.
  static bool Choose(QWidget* owner, QFont& font, const QString& caption = {}, bool withStyle = false);

 private:
  void UpdateSample();

  QFont m_base;
  QListWidget* lstFamily;
  QSpinBox* edtSize;
  QCheckBox* chkBold;
  QCheckBox* chkItalic;
  QLabel* lblSample;
};
