// The results of a search page as a tree: one row per file, below it one row per result.
// Groups arrive in batches while the search runs.
#pragma once

#include <QAbstractItemModel>
#include <memory>
#include <vector>

#include "search/VelSearchResults.h"

class TSearchResultsModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum TRole {
    LineNoRole = Qt::UserRole + 1,
    PrefixRole,  // the line text before the match
    MatchRole,
    SuffixRole,
    IsGroupRole,
    FileLineCountRole,
  };

  explicit TSearchResultsModel(QObject* parent = nullptr);
  ~TSearchResultsModel() override;

  void AddGroups(std::vector<std::unique_ptr<TVelSearchResults>> groups);
  void Clear();
  // File groups in alphabetical order without regard to case.
  void SortGroups();

  int GroupCount() const { return static_cast<int>(m_groups.size()); }
  TVelSearchResults& Group(int index) { return *m_groups.at(index); }
  const std::vector<std::unique_ptr<TVelSearchResults>>& Groups() const { return m_groups; }
  int ResultCount() const;
  // The group of a group row or of a result row, and the result of a result row (else null).
  TVelSearchResults* GroupOf(const QModelIndex& index) const;
  const TVelSearchResult* ResultOf(const QModelIndex& index) const;
  // The row whose text takes the most cells (tabs count four, a double-byte character two), so
  // the view can size its column to the whole of every line without measuring them all.
  QModelIndex WidestRow() const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  void NoteWidth(const TVelSearchResults& group, int row, size_t cells);

  std::vector<std::unique_ptr<TVelSearchResults>> m_groups;
  const TVelSearchResults* m_widestGroup = nullptr;
  int m_widestRow = -1;  // -1: the group's own row
  size_t m_widestCells = 0;
};
