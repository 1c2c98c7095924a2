/*
 * Builds the template chooser pop-up, a QTreeView over a model that reads rows straight from a
 * TCodeTemplateList. Popup reloads the template file, applies its font, colour and size, and
 * attaches the list. Enter or a double click passes a row to InsertRow, which hides the form
 * before handing over the template's code. Hiding detaches the list from both the model and the
 * view and emits closed. The view keeps its own pointer to the same list for typed-name search, so
 * both pointers are set and cleared together.
 */
#include "extensions/qt/VelCodeTemplatesForm.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "controls/qt/VelFontDescQt.h"
#include "extensions/VelCodeTemplates.h"
#include "text/FileIO.h"
#include "view/qt/QtAnsi.h"

// Rows supplied from the template list by index, never copied.
class TCodeTemplateModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetTemplates(const TCodeTemplateList* list) {
    beginResetModel();
    m_list = list;
    endResetModel();
  }
  // Flat table: a valid parent has no children, and with no list attached there are zero rows.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() || !m_list ? 0 : m_list->Count(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    // With no list, or when Items gives no item for the row, every role gets an empty QVariant.
    const TCodeTemplateItem* item = m_list ? m_list->Items(index.row()) : nullptr;
    if (!item) return {};
    if (role == Qt::DisplayRole) {
      if (index.column() == 0) return AnsiToQString(item->Name);
      QString text = AnsiToQString(item->Description.empty() ? item->Code : item->Description);
      // One row per template: the code's line breaks show as blanks.
      text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace('\n', ' ').replace('\r', ' ');
      return text;
    }
    if (role == Qt::FontRole && index.column() == 0) {
      // The bold name font is derived from m_font, which Popup sets to the view's font.
      QFont bold = m_font;
      bold.setBold(true);
      return bold;
    }
    if (role == Qt::TextAlignmentRole && index.column() == 1)
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole) return AnsiToQString(item->Code);
    return {};
  }
  void SetFont(const QFont& font) { m_font = font; }

 private:
  const TCodeTemplateList* m_list = nullptr;
  QFont m_font;
};

TCodeTemplateView::TCodeTemplateView(QWidget* parent) : QTreeView(parent) {}

void TCodeTemplateView::SetTemplates(const TCodeTemplateList* list) {
  m_list = list;
  m_typed.clear();
}

void TCodeTemplateView::keyboardSearch(const QString& search) {
  if (!m_list || search.isEmpty()) return;
  // Keys typed in quick succession extend the text; a pause starts a new search after the
  // current row, so one letter typed again steps through the names that begin with it.
  const bool extend = m_lastKey.isValid() && m_lastKey.elapsed() < QApplication::keyboardInputInterval();
  m_lastKey.restart();
  const int current = currentIndex().isValid() ? currentIndex().row() : 0;
  int start = current;
  // For example, typing "f" then "o" quickly searches "fo" from the current row, which still
  // matches if its name starts with "fo". Typing "f" then "f" quickly counts as a repeat and
  // searches "f" again from the next row.
  if (extend && !(m_typed.size() == 1 && search == m_typed)) {
    m_typed += search;
  } else {
    m_typed = search;
    start = current + 1;
  }
  // The typed text is converted to the list's ANSI encoding before matching, and a miss leaves the
  // current row unchanged.
  const int found = m_list->FindPrefix(QStringToAnsi(m_typed), start, true);
  if (found >= 0) setCurrentIndex(model()->index(found, 0));
}

// Qt::Popup makes this a top-level pop-up that Qt closes on a click outside it, and that close
// also runs hideEvent.
TCodeTemplatesForm::TCodeTemplatesForm(QWidget* parent) : QFrame(parent, Qt::Popup) {
  setObjectName(QStringLiteral("CodeTemplatesForm"));
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  m_lvCode = new TCodeTemplateView(this);
  m_lvCode->setObjectName(QStringLiteral("lvCode"));
  m_model = new TCodeTemplateModel(m_lvCode);
  m_lvCode->setModel(m_model);
  m_lvCode->setHeaderHidden(true);
  m_lvCode->setRootIsDecorated(false);
  m_lvCode->setUniformRowHeights(true);
  m_lvCode->setAllColumnsShowFocus(true);
  m_lvCode->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_lvCode->setSelectionMode(QAbstractItemView::SingleSelection);
  m_lvCode->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_lvCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_lvCode->header()->setStretchLastSection(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(m_lvCode);
  connect(m_lvCode, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid())
      InsertRow(index.row());
    else
      hide();
  });
}

QPoint TCodeTemplatesForm::PlaceFor(QPoint caretTop, int rowHeight, QSize size) {
  const QScreen* screen = QGuiApplication::screenAt(caretTop);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect desk = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // QRect's right() and bottom() are the last pixel inside, so adding 1 passes exclusive edges; a
  // 1920-pixel-wide screen at x 0 gives 0 and 1920.
  const TVelPixel p = ChooserPosition({caretTop.x(), caretTop.y()}, rowHeight, size.width(), size.height(),
                                      {desk.left(), desk.top(), desk.right() + 1, desk.bottom() + 1});
  return {p.X, p.Y};
}

void TCodeTemplatesForm::Popup(TVelCodeTemplates& templates, QPoint at) {
  if (!ExistingFile(templates.FileName())) return;
  {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor even when LoadIfChanged throws, and the inner braces end the
    // wait cursor before the form appears.
    struct Restore {
      ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    templates.LoadIfChanged();
  }
  m_templates = &templates;
  const QFont font = FontFromIniText(templates.Font(), QApplication::font(m_lvCode));
  m_lvCode->setFont(font);
  m_model->SetFont(font);
  QPalette palette = m_lvCode->palette();
  const TColor color = templates.Color();
  if ((color & 0x80000000u) == 0) palette.setColor(QPalette::Base, QColor(ColorRed(color), ColorGreen(color), ColorBlue(color)));
  m_lvCode->setPalette(palette);
  m_lvCode->SetTemplates(&templates.Templates());
  m_model->SetTemplates(&templates.Templates());
  setGeometry(at.x(), at.y(), templates.Width(), templates.Height());
  show();
  activateWindow();
  m_lvCode->setFocus();
  if (m_model->rowCount({}) > 0) m_lvCode->setCurrentIndex(m_model->index(0, 0));
  LayOutColumns();
}

void TCodeTemplatesForm::InsertRow(int row) {
  TVelCodeTemplates* templates = m_templates;
  // m_templates is copied first because hide() runs hideEvent, which clears it; the template is
  // then inserted with the chooser already closed.
  hide();
  const TCodeTemplateItem* item = templates ? templates->Templates().Items(row) : nullptr;
  if (item) templates->InsertTemplate(item->Code);
}

void TCodeTemplatesForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_lvCode->currentIndex().isValid()) {
    InsertRow(m_lvCode->currentIndex().row());
    return;
  }
  QFrame::keyPressEvent(event);
}

void TCodeTemplatesForm::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  LayOutColumns();
}

void TCodeTemplatesForm::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // The list may belong to a document that closes next.
  m_model->SetTemplates(nullptr);
  m_lvCode->SetTemplates(nullptr);
  m_templates = nullptr;
  emit closed();
}

void TCodeTemplatesForm::LayOutColumns() {
  // The vertical scroll bar's width is counted while it shows, so the total width stays the same
  // whether or not it appears.
  const int width = m_lvCode->viewport()->width() + (m_lvCode->verticalScrollBar()->isVisible() ? m_lvCode->verticalScrollBar()->width() : 0);
  // Example: a width of 400 gives 120 for the name column and 400 - 120 - 2 = 278 for the
  // description. When there are more rows than fit the viewport, the description column also gives
  // up the style's scroll bar extent.
  const int first = static_cast<int>(std::lround(width * 0.3));
  int second = width - first - 2;
  // Keeps the divisor at least 1 when sizeHintForRow gives 0 or -1, as for an empty list.
  const int rowHeight = std::max(1, m_lvCode->sizeHintForRow(0));
  if (m_model->rowCount({}) > m_lvCode->viewport()->height() / rowHeight)
    second -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m_lvCode->setColumnWidth(0, first);
  m_lvCode->setColumnWidth(1, std::max(0, second));
}
