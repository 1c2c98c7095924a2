/*
 * Builds the font dialog: a list of faces from CodingFontFamilies, a point size box and optional
 * bold and italic boxes, each of which redraws a sample label through UpdateSample. SelectedFont
 * starts from the font passed in and overwrites only family, size, bold and italic, so the font's
 * other attributes carry through to the result. Choose wraps construction, exec and read-back, and
 * the caller's font changes only when the dialog is accepted.
 */
#include "controls/qt/fFontChooser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/qt/QuorEditUtilsQt.h"

namespace {

// Measures four Latin glyphs at 12 points: the face counts as one width only when 'i', '.' and 'W'
// advance exactly as far as 'M'. The positive check matters because a face that reports zero for
// every glyph would otherwise pass as all equal.
bool LatinIsOneWidth(const QString& family) {
  const QFontMetricsF fm(QFont(family, 12));
  const qreal m = fm.horizontalAdvance(QLatin1Char('M'));
  return m > 0 && fm.horizontalAdvance(QLatin1Char('i')) == m && fm.horizontalAdvance(QLatin1Char('.')) == m &&
         fm.horizontalAdvance(QLatin1Char('W')) == m;
}

}  // namespace

// Private families are skipped; a face is kept when the database flags it fixed pitch, or else
// when measuring shows one Latin width. The list keeps the order of QFontDatabase::families().
QStringList CodingFontFamilies() {
  QStringList out;
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    if (QFontDatabase::isFixedPitch(family) || LatinIsOneWidth(family)) out << family;
  }
  return out;
}

TfrmFontChooser::TfrmFontChooser(const QFont& current, bool withStyle, QWidget* parent)
    : QDialog(parent), m_base(current) {
  setObjectName(QStringLiteral("frmFontChooser"));
  setWindowTitle(QStringLiteral("글꼴"));
  lstFamily = new QListWidget(this);
  lstFamily->setObjectName(QStringLiteral("lstFamily"));
  lstFamily->addItems(CodingFontFamilies());
  edtSize = new QSpinBox(this);
  edtSize->setObjectName(QStringLiteral("edtSize"));
  // A font sized in pixels reports no point size (pointSize() is -1), so the box then opens on 10.
  edtSize->setRange(4, 96);
  edtSize->setValue(current.pointSize() > 0 ? current.pointSize() : 10);
  chkBold = new QCheckBox(QStringLiteral("굵게(&B)"), this);
  chkBold->setObjectName(QStringLiteral("chkBold"));
  chkBold->setChecked(current.bold());
  // The boxes are still set from the current font when hidden, so SelectedFont returns that font's
  // own bold and italic when withStyle is false.
  chkBold->setVisible(withStyle);
  chkItalic = new QCheckBox(QStringLiteral("기울임꼴(&I)"), this);
  chkItalic->setObjectName(QStringLiteral("chkItalic"));
  chkItalic->setChecked(current.italic());
  chkItalic->setVisible(withStyle);
  auto* lblFamily = new QLabel(QStringLiteral("글꼴(&F):"), this);
  lblFamily->setObjectName(QStringLiteral("lblFamily"));
  lblFamily->setBuddy(lstFamily);
  auto* lblSize = new QLabel(QStringLiteral("크기(&S):"), this);
  lblSize->setObjectName(QStringLiteral("lblSize"));
  lblSize->setBuddy(edtSize);
  lblSample = new QLabel(this);
  lblSample->setObjectName(QStringLiteral("lblSample"));
  lblSample->setText(QStringLiteral("AaBbYyZz 0O1lI gjpqy_ 한글 漢字"));
  lblSample->setMinimumHeight(60);
  lblSample->setFrameShape(QFrame::StyledPanel);
  auto* buttons = new QDialogButtonBox(this);
  // The default button lets Enter accept the dialog.
  buttons->addButton(ButtonCaption(mbOK), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(ButtonCaption(mbCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Row 0 holds the labels, row 1 the family list beside the size and style column, row 2 the
  // sample and row 3 the buttons, with the last two spanning both columns.
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblFamily, 0, 0);
  grid->addWidget(lblSize, 0, 1);
  grid->addWidget(lstFamily, 1, 0);
  auto* side = new QVBoxLayout;
  side->addWidget(edtSize);
  side->addWidget(chkBold);
  side->addWidget(chkItalic);
  side->addStretch(1);
  grid->addLayout(side, 1, 1);
  grid->addWidget(lblSample, 2, 0, 1, 2);
  grid->addWidget(buttons, 3, 0, 1, 2);

  // Open on the face the font draws with: a name like "Courier" is an alias resolved by fontconfig.
  QString family = current.family();
  // When the requested name is not listed, the family that the font actually resolves to is tried
  // instead.
  if (lstFamily->findItems(family, Qt::MatchExactly).isEmpty()) family = QFontInfo(current).family();
  const auto found = lstFamily->findItems(family, Qt::MatchExactly);
  // With neither name listed no item is current, and SelectedFont then keeps the current font's
  // family.
  if (!found.isEmpty()) lstFamily->setCurrentItem(found.first());
  lstFamily->scrollToItem(lstFamily->currentItem(), QAbstractItemView::PositionAtCenter);
  // Connected only after the first selection is made; the explicit call below draws the first
  // sample.
  connect(lstFamily, &QListWidget::currentTextChanged, this, [this] { UpdateSample(); });
  connect(edtSize, &QSpinBox::valueChanged, this, [this] { UpdateSample(); });
  connect(chkBold, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  connect(chkItalic, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  // A double-click accepts with the clicked face already current.
  connect(lstFamily, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  UpdateSample();
  resize(460, 420);
}

QFont TfrmFontChooser::SelectedFont() const {
  QFont font = m_base;
  // setFamilies replaces the whole family list with the one chosen name.
  if (const QListWidgetItem* item = lstFamily->currentItem()) font.setFamilies({item->text()});
  font.setPointSize(edtSize->value());
  font.setBold(chkBold->isChecked());
  font.setItalic(chkItalic->isChecked());
  return font;
}

void TfrmFontChooser::UpdateSample() { lblSample->setFont(SelectedFont()); }

// An empty caption keeps the dialog's own title; on cancel the caller's font is left untouched.
bool TfrmFontChooser::Choose(QWidget* owner, QFont& font, const QString& caption, bool withStyle) {
  TfrmFontChooser dialog(font, withStyle, owner);
  if (!caption.isEmpty()) dialog.setWindowTitle(caption);
  if (dialog.exec() != QDialog::Accepted) return false;
  font = dialog.SelectedFont();
  return true;
}
