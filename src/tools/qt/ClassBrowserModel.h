// The function list's entries for a view: one flat column of names in the tag file's order.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <vector>

#include "tools/CtagsTags.h"

class TClassBrowserModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void SetEntries(std::vector<TClassBrowserNode> entries);
  void Clear() { SetEntries({}); }
  const std::vector<TClassBrowserNode>& Entries() const { return m_entries; }
  const QStringList& Names() const { return m_names; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<TClassBrowserNode> m_entries;
  QStringList m_names;  // shown texts, decoded once
};
