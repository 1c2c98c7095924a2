/*
 * Fills the combo with swatched standard colours, keeping each entry's TColor as its item data.
 * SetSelected finds a colour by that data and appends at most one extra entry. User picks are
 * re-emitted as colorChosen with Selected's value.
 */
#include "controls/qt/VelColorComboBox.h"

#include <QPainter>
#include <QPixmap>

#include "view/qt/QtColors.h"

namespace {

const TColor Standard[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal,    clGray,
                           clSilver, clRed,   clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

QIcon Swatch(const QColor& color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(color);
  QPainter p(&pixmap);
  p.setPen(Qt::gray);
  p.drawRect(0, 0, 15, 15);
  return QIcon(pixmap);
}

}  // namespace

TVelColorComboBox::TVelColorComboBox(QWidget* parent) : QComboBox(parent) {
  for (TColor c : Standard) AddColor(c);
  // activated fires only on a user's choice, so SetSelected raises no colorChosen.
  connect(this, &QComboBox::activated, this, [this](int) { emit colorChosen(Selected()); });
}

int TVelColorComboBox::AddColor(TColor color) {
  const QColor q = TColorToQColor(color, QPalette());
  addItem(Swatch(q), q.name(), static_cast<uint>(color));
  return count() - 1;
}

TColor TVelColorComboBox::Selected() const {
  // With no current entry the answer is clBlack.
  return currentIndex() < 0 ? clBlack : static_cast<TColor>(currentData().toUInt());
}

void TVelColorComboBox::SetSelected(TColor color) {
  // A system colour is offered as what it looks like now.
  if (color & clSystemColor) color = QColorToTColor(TColorToQColor(color, palette()));
  int index = findData(static_cast<uint>(color));
  if (index < 0) {
    // Only one colour of the user's own stays in the list, after the standard ones.
    while (count() > static_cast<int>(std::size(Standard))) removeItem(count() - 1);
    index = AddColor(color);
  }
  setCurrentIndex(index);
}
