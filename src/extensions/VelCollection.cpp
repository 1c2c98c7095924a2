/*
 * Collections own their items through unique pointers, and each item keeps a back pointer to its
 * collection, set by AddItem, which Index uses to find its place by comparing addresses.
 */
#include "extensions/VelCollection.h"

int TVelCollectionItem::Index() const { return m_collection ? m_collection->IndexOf(*this) : -1; }

TVelCollectionItem& TVelCollection::AddItem() {
  std::unique_ptr<TVelCollectionItem> item = m_factory();
  item->m_collection = this;
  m_items.push_back(std::move(item));
  return *m_items.back();
}

// An index out of range is ignored; erasing destroys the item.
void TVelCollection::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  m_items.erase(m_items.begin() + index);
}

int TVelCollection::IndexOf(const TVelCollectionItem& item) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].get() == &item) return static_cast<int>(i);
  return -1;
}
