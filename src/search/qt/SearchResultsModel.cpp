/*
 * Holds the file groups of a search as a two-level tree model. Each index carries its level in
 * internalId: 0 on a group row, and group position plus one on a result row. That lets parent()
 * and GroupOf find the group from the index alone. AddGroups appends batches and keeps a running
 * estimate of the widest row; Clear and SortGroups reset the whole model. data() cuts each result
 * line into prefix, match and suffix around the match position for the delegate.
 */
#include "search/qt/SearchResultsModel.h"

#include <algorithm>

#include "search/qt/SearchQtText.h"

// internalId: 0 for a group row, group index + 1 for the rows of that group's results.

TSearchResultsModel::TSearchResultsModel(QObject* parent) : QAbstractItemModel(parent) {}
TSearchResultsModel::~TSearchResultsModel() = default;

// An empty batch returns early, because an insert range whose last row comes before its first is
// not allowed.
void TSearchResultsModel::AddGroups(std::vector<std::unique_ptr<TVelSearchResults>> groups) {
  if (groups.empty()) return;
  const int first = GroupCount();
  // New groups go after the existing ones. With 3 groups already present, a batch of 2 inserts
  // top-level rows 3 to 4.
  beginInsertRows({}, first, first + static_cast<int>(groups.size()) - 1);
  for (auto& g : groups) {
    // A group row is estimated as its file name's bytes plus 8, as an allowance for the count
    // shown after the name.
    NoteWidth(*g, -1, g->FileName().size() + 8);
    for (int i = 0; i < g->Count(); ++i) {
      const std::string& line = g->Items(i).LineString;
      // Bytes are counted, so a double-byte character counts as two cells. Each tab adds three
      // more to its own byte, making four. For example, "\tab" gives 3 + 3 = 6.
      NoteWidth(*g, i, line.size() + 3 * static_cast<size_t>(std::count(line.begin(), line.end(), '\t')));
    }
    m_groups.push_back(std::move(g));
  }
  endInsertRows();
}

void TSearchResultsModel::NoteWidth(const TVelSearchResults& group, int row, size_t cells) {
  // The first call always records, since m_widestGroup starts null. After that, a row replaces the
  // current widest only if it is strictly wider, so ties keep the earlier row.
  if (m_widestGroup && cells <= m_widestCells) return;
  m_widestGroup = &group;
  m_widestRow = row;
  m_widestCells = cells;
}

// The widest row is kept as a group pointer rather than a position, so SortGroups does not
// invalidate it. Its current position is found by scanning.
QModelIndex TSearchResultsModel::WidestRow() const {
  for (size_t g = 0; g < m_groups.size(); ++g) {
    if (m_groups[g].get() != m_widestGroup) continue;
    const QModelIndex groupRow = index(static_cast<int>(g), 0);
    // A stored row of -1 means the group's own row.
    return m_widestRow < 0 ? groupRow : index(m_widestRow, 0, groupRow);
  }
  // Returns an empty index when no group has been noted or the model is empty.
  return {};
}

void TSearchResultsModel::Clear() {
  beginResetModel();
  m_groups.clear();
  // Widest tracking is reset with the groups, so no pointer to a destroyed group remains.
  m_widestGroup = nullptr;
  m_widestRow = -1;
  m_widestCells = 0;
  endResetModel();
}

void TSearchResultsModel::SortGroups() {
  beginResetModel();
  // The stable sort keeps the arrival order of files whose names are equal without regard to case.
  // A full reset is used because any row may move.
  std::stable_sort(m_groups.begin(), m_groups.end(), [](const auto& a, const auto& b) {
    return QString::compare(Utf8ToQString(a->FileName()), Utf8ToQString(b->FileName()), Qt::CaseInsensitive) < 0;
  });
  endResetModel();
}

int TSearchResultsModel::ResultCount() const {
  int n = 0;
  for (const auto& g : m_groups) n += g->Count();
  return n;
}

TVelSearchResults* TSearchResultsModel::GroupOf(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  // A group row's own row number is its group index. For a result row the group index is
  // internalId - 1. An index out of range yields null.
  size_t g = index.internalId() == 0 ? index.row() : index.internalId() - 1;
  return g < m_groups.size() ? m_groups[g].get() : nullptr;
}

const TVelSearchResult* TSearchResultsModel::ResultOf(const QModelIndex& index) const {
  // Group rows carry no result.
  if (!index.isValid() || index.internalId() == 0) return nullptr;
  TVelSearchResults* g = GroupOf(index);
  return g && index.row() < g->Count() ? &g->Items(index.row()) : nullptr;
}

QModelIndex TSearchResultsModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  // Top-level rows are groups, marked with internalId 0.
  if (!parent.isValid()) return row < GroupCount() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
  // Result rows have no children.
  if (parent.internalId() != 0) return {};
  if (row >= m_groups[parent.row()]->Count()) return {};
  // For example, row 3 under group 2 becomes (3, 0) with internalId 3.
  return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex TSearchResultsModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  // The parent group row is rebuilt from the child's internalId.
  return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int TSearchResultsModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return GroupCount();
  if (parent.internalId() != 0) return 0;
  return m_groups[parent.row()]->Count();
}

int TSearchResultsModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TSearchResultsModel::data(const QModelIndex& index, int role) const {
  TVelSearchResults* g = GroupOf(index);
  if (!g) return {};
  const TVelSearchResult* r = ResultOf(index);
  switch (role) {
    case IsGroupRole:
      // True exactly for group rows.
      return r == nullptr;
    // Both kinds of row report the file's line count and use the file name as tooltip.
    case FileLineCountRole:
      return g->FileLineCount();
    case Qt::ToolTipRole:
      return Utf8ToQString(g->FileName());
    default:
      break;
  }
  if (!r) {
    if (role == Qt::DisplayRole)
      return QStringLiteral("%1 - (%2)").arg(Utf8ToQString(g->FileName())).arg(g->Count());
    return {};
  }
  const std::string_view line = r->LineString;
  // MatchPos counts from 1, and 0 or less gives an empty prefix. pos is clamped to the line length
  // and len to what remains, so substr never starts past the end. For example, in "hello world"
  // with MatchPos 7 and MatchLength 5, pos is 6 and len is 5: the prefix is "hello ", the match
  // "world" and the suffix empty.
  const size_t pos = r->MatchPos > 0 ? std::min<size_t>(r->MatchPos - 1, line.size()) : 0;
  const size_t len = r->MatchLength > 0 ? std::min<size_t>(r->MatchLength, line.size() - pos) : 0;
  switch (role) {
    case Qt::DisplayRole:
      // Line text is stored as code-page bytes and converted for display.
      return QStringLiteral("%1: %2").arg(r->LineNo).arg(AnsiToQString(line));
    case LineNoRole:
      return r->LineNo;
    case PrefixRole:
      return AnsiToQString(line.substr(0, pos));
    case MatchRole:
      return AnsiToQString(line.substr(pos, len));
    case SuffixRole:
      return AnsiToQString(line.substr(pos + len));
    default:
      return {};
  }
}
