/*
 * Flat list model over parsed tag entries: SetEntries replaces the whole list inside a model reset
 * and decodes each name once, so data only reads cached strings; rowCount gives zero under any
 * valid parent, so no row has children.
 */
#include "tools/qt/ClassBrowserModel.h"

#include "tools/ToolOutput.h"
#include "view/qt/QtAnsi.h"

void TClassBrowserModel::SetEntries(std::vector<TClassBrowserNode> entries) {
  beginResetModel();
  m_entries = std::move(entries);
  m_names.clear();
  m_names.reserve(static_cast<qsizetype>(m_entries.size()));
  // Names are bytes of the source file: UTF-8 or the code page.
  for (const TClassBrowserNode& node : m_entries) m_names << AnsiToQString(ToolTextToAnsi(node.Name));
  endResetModel();
}

int TClassBrowserModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant TClassBrowserModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_names.size()) return {};
  if (role == Qt::DisplayRole) return m_names[index.row()];
  if (role == Qt::ToolTipRole) return QStringLiteral("%1 (%2)").arg(m_names[index.row()]).arg(m_entries[index.row()].Line);
  return {};
}
