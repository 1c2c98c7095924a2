/*
 * Lists the active document's code templates in a QListView. The model stores only a row count and
 * reads each row's name and tool tip through ActiveTemplates whenever Qt asks. RefreshTemplateList
 * reloads the template file when needed and resets the model when the templates object, its count
 * or its contents change. Double clicks and Return insert the current template's code through
 * InsertCode, and typed letters select a row by prefix.
 */
#include "app/qt/SupportTemplates.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>

#include "app/qt/GetMsgQt.h"
#include "extensions/VelCodeTemplates.h"
#include "text/FileIO.h"
#include "view/qt/QtAnsi.h"

class TTemplateListModel : public QAbstractListModel {
 public:
  TTemplateListModel(TSupportTemplates& view) : QAbstractListModel(&view), m_view(view) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }

  QVariant data(const QModelIndex& index, int role) const override {
    const TCodeTemplateItem* item = Item(index.row());
    if (!item) return {};
    if (role == Qt::DisplayRole) return AnsiToQString(item->Name);
    if (role == Qt::ToolTipRole)
      return item->Description.empty() ? GetMsgQ(21) + QStringLiteral(":\n") + AnsiToQString(item->Code)
                                       : AnsiToQString(item->Description);
    return {};
  }

  const TCodeTemplateItem* Item(int row) const {
    TVelCodeTemplates* t = m_view.ActiveTemplates ? m_view.ActiveTemplates() : nullptr;
    // Rows at or past the count taken at the last Show give nothing, so if the list shrank before
    // the next refresh, nothing past the old count is read.
    return t && row < m_rows ? t->Templates().Items(row) : nullptr;
  }

  // Another document or another count: the rows are read again.
  void Show(const TVelCodeTemplates* templates, int rows, bool reread) {
    // The model is reset only when the templates object, the row count or the contents have
    // changed since the last call.
    if (templates == m_shown && rows == m_rows && !reread) return;
    beginResetModel();
    m_shown = templates;
    m_rows = rows;
    endResetModel();
  }
  int Rows() const { return m_rows; }

 private:
  TSupportTemplates& m_view;
  const TVelCodeTemplates* m_shown = nullptr;
  int m_rows = 0;
};

TSupportTemplates::TSupportTemplates(QWidget* parent) : QListView(parent), m_model(new TTemplateListModel(*this)) {
  setObjectName(QStringLiteral("lvCodeTemplates"));
  setModel(m_model);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  connect(this, &QAbstractItemView::doubleClicked, this, [this] { InsertCurrent(); });
}

void TSupportTemplates::RefreshTemplateList() {
  if (!isVisible()) return;
  TVelCodeTemplates* templates = ActiveTemplates ? ActiveTemplates() : nullptr;
  bool reread = false;
  if (templates) {
    try {
      // A read error stays with the template chooser, which reports it; the page shows what it has.
      if (templates->Templates().Count() == 0 || templates->LoadedFileName() != templates->FileName())
        reread = templates->LoadIfChanged();
      // ReloadIfModified comes first in the expression, so it still runs when reread is already
      // true.
      reread = templates->ReloadIfModified() || reread;
    } catch (const EFileError&) {
      // After a read error the model is reset anyway, so the rows show whatever the templates now
      // hold.
      reread = true;
    }
  }
  m_model->Show(templates, templates ? templates->Templates().Count() : 0, reread);
}

int TSupportTemplates::RowCount() const { return m_model->Rows(); }

void TSupportTemplates::keyboardSearch(const QString& search) {
  if (search.isEmpty()) return;
  // Keys pressed within the keyboard input interval extend the typed prefix, and a later key
  // starts a new one: "f" then "o" in quick succession searches for "fo".
  if (!m_typedAt.isValid() || m_typedAt.elapsed() > QApplication::keyboardInputInterval()) m_typed.clear();
  m_typedAt.start();
  m_typed += search;
  TVelCodeTemplates* templates = ActiveTemplates ? ActiveTemplates() : nullptr;
  if (!templates || m_model->Rows() == 0) return;
  // The search starts at the current row, or at row 0 when no row is current.
  const int start = std::max(0, currentIndex().row());
  const int found = templates->Templates().FindPrefix(QStringToAnsi(m_typed), start, true);
  if (found >= 0) setCurrentIndex(m_model->index(found));
}

void TSupportTemplates::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    InsertCurrent();
    return;
  }
  QListView::keyPressEvent(event);
}

void TSupportTemplates::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  // The list is refreshed here because RefreshTemplateList does nothing while the page is hidden.
  RefreshTemplateList();
}

void TSupportTemplates::InsertCurrent() {
  const TCodeTemplateItem* item = m_model->Item(currentIndex().row());
  if (item && InsertCode) InsertCode(item->Code);
}
