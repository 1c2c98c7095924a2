/*
 * Option page for the editor font and colours, edited on a sample editor that shows three lines of
 * text. Each colour item pairs a caption with a pointer to a TColor member of
 * TVelEditorPresentation, and the list row is the index into that table. Edits copy the sample's
 * presentation, change one member and set it back. The sample itself thus holds the pending
 * settings until SaveSettings writes them with SaveEditorSettings.
 */
#include "app/qt/fOptionEditorColor.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/qt/fFontChooser.h"
#include "app/VelIniFile.h"
#include "app/qt/EditorSettingsQt.h"
#include "app/qt/OptionPageHelpers.h"
#include "controls/qt/VelColorComboBox.h"
#include "view/qt/QtAnsi.h"
#include "view/qt/QtColors.h"
#include "view/qt/VelEditorWidget.h"

namespace {

struct ColorItem {
  const char* Caption;
  // Pointer to the presentation member this row edits, read and written with the .* operator.
  TColor TVelEditorPresentation::*Field;
};

// The order here is the row order of the colour list.
const ColorItem Items[] = {
    {"배경색", &TVelEditorPresentation::Color},
    {"편집 정보창 배경색", &TVelEditorPresentation::GutterColor},
    {"행번호 표시창 배경색", &TVelEditorPresentation::LineNoColor},
    {"개행 표시 문자", &TVelEditorPresentation::NewLineMarkColor},
    {"책갈피 배경색", &TVelEditorPresentation::BookmarkColor},
    {"현재 행 강조 배경색", &TVelEditorPresentation::CurrentLineColor},
    {"파일 비교(추가) 배경색", &TVelEditorPresentation::DiffColorAddition},
    {"파일 비교(변경) 배경색", &TVelEditorPresentation::DiffColorChanged},
    {"파일 비교(삭제) 배경색", &TVelEditorPresentation::DiffColorDeletion},
    {"괄호 강조 배경색", &TVelEditorPresentation::MatchingBracketBackColor},
    {"괄호 강조 글자색", &TVelEditorPresentation::MatchingBracketTextColor},
    {"URL 강조 배경색", &TVelEditorPresentation::HyperLinkBackColor},
    {"URL 강조 글자색", &TVelEditorPresentation::HyperLinkTextColor},
};
constexpr int ItemCount = static_cast<int>(std::size(Items));

}  // namespace

TfrmOptionEditorColor::TfrmOptionEditorColor(std::string iniFileName, QWidget* parent)
    : QWidget(parent), m_iniFileName(std::move(iniFileName)) {
  QVBoxLayout* layout = BeginOptionPage(this, "frmOptionEditorColor", QStringLiteral("편집기 글꼴 및 색 옵션"));
  m_sample = new TVelEditorWidget(this);
  m_sample->setObjectName("edtSample");
  m_sample->setMinimumHeight(110);
  m_sample->Editor().SetLines({QStringToAnsi(QStringLiteral("가나다라마바사아자차카타파하")),
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"});
  layout->addWidget(m_sample);

  auto* fontRow = new QHBoxLayout;
  auto* fontLabel = new QLabel(QStringLiteral("글꼴"), this);
  fontLabel->setObjectName("lblFont");
  m_lblFontName = new QLabel(this);
  m_lblFontName->setObjectName("lblFontName");
  m_lblFontName->setTextFormat(Qt::PlainText);
  auto* change = new QPushButton(QStringLiteral("변경"), this);
  change->setObjectName("btnFont");
  fontRow->addWidget(fontLabel);
  fontRow->addWidget(m_lblFontName, 1);
  fontRow->addWidget(change);
  layout->addLayout(fontRow);

  auto* colorRow = new QGridLayout;
  m_lstColors = new QListWidget(this);
  m_lstColors->setObjectName("lstColorItems");
  for (const ColorItem& item : Items) m_lstColors->addItem(QString::fromUtf8(item.Caption));
  colorRow->addWidget(m_lstColors, 0, 0, 3, 1);
  m_cbColor = new TVelColorComboBox(this);
  m_cbColor->setObjectName("cbColor");
  colorRow->addWidget(m_cbColor, 0, 1);
  auto* more = new QPushButton(QStringLiteral("다른 색..."), this);
  more->setObjectName("btnMoreColors");
  colorRow->addWidget(more, 1, 1);
  colorRow->setRowStretch(2, 1);
  layout->addLayout(colorRow, 1);

  connect(m_lstColors, &QListWidget::currentRowChanged, this, [this] { ItemChanged(); });
  connect(m_cbColor, &TVelColorComboBox::colorChosen, this,
          [this](TColor c) { SetItemColor(m_lstColors->currentRow(), c); });
  connect(more, &QPushButton::clicked, this, [this] {
    const int row = m_lstColors->currentRow();
    // Nothing to edit when no row is current.
    if (row < 0) return;
    const QColor c = QColorDialog::getColor(TColorToQColor(ItemColor(row), palette()), this);
    // An invalid colour means the dialog was cancelled, and the item keeps its colour.
    if (c.isValid()) SetItemColor(row, QColorToTColor(c));
  });
  connect(change, &QPushButton::clicked, this, [this] {
    QFont font = m_sample->EditorFont();
    // Only an accepted choice changes the sample.
    if (TfrmFontChooser::Choose(this, font, {}, true))
      SetSampleFont(font.family(), font.pointSize(), font.bold(), font.italic());
  });
}

void TfrmOptionEditorColor::LoadSettings() {
  LoadEditorSettings(*m_sample, TVelIniFile(m_iniFileName));
  ShowFont();
  // Row 0 is made current on first load so the colour combo box has an item to show. ItemChanged
  // then runs in any case, since the row may already have been current and no signal would come.
  if (m_lstColors->currentRow() < 0) m_lstColors->setCurrentRow(0);
  ItemChanged();
}

void TfrmOptionEditorColor::SaveSettings() {
  TVelIniFile ini(m_iniFileName);
  SaveEditorSettings(*m_sample, ini);
}

TColor TfrmOptionEditorColor::ItemColor(int index) const {
  // Out-of-range rows, including -1, give clNone.
  if (index < 0 || index >= ItemCount) return clNone;
  return m_sample->Presentation().*Items[index].Field;
}

void TfrmOptionEditorColor::SetItemColor(int index, TColor color) {
  if (index < 0 || index >= ItemCount) return;
  TVelEditorPresentation look = m_sample->Presentation();
  // The presentation is copied, one member is changed through the table, and the copy is set back.
  look.*Items[index].Field = color;
  m_sample->SetPresentation(look);
  m_sample->InvalidateAll();
  // The combo box is updated only when the changed item is the one it shows.
  if (index == m_lstColors->currentRow()) m_cbColor->SetSelected(color);
}

void TfrmOptionEditorColor::SetSampleFont(const QString& family, int pointSize, bool bold, bool italic) {
  TVelEditorPresentation look = m_sample->Presentation();
  look.FontName = family.toStdString();
  // The font dialog of the classic program offered sizes up to 20.
  look.FontSize = std::clamp(pointSize > 0 ? pointSize : look.FontSize, 1, 20);
  look.FontStyle.Set(fsBold, bold);
  look.FontStyle.Set(fsItalic, italic);
  m_sample->SetPresentation(look);
  ShowFont();
}

void TfrmOptionEditorColor::ShowFont() {
  const TVelEditorPresentation& look = m_sample->Presentation();
  m_lblFontName->setText(QStringLiteral("%1, %2").arg(QString::fromStdString(look.FontName)).arg(look.FontSize));
  // The label shows name and size, such as "name, 10", drawn in the sample's own font.
  m_lblFontName->setFont(m_sample->EditorFont());
}

void TfrmOptionEditorColor::ItemChanged() {
  const int row = m_lstColors->currentRow();
  if (row >= 0) m_cbColor->SetSelected(ItemColor(row));
}
