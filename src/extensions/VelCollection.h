// Lists of items whose settings are published properties (user tools, FTP sites,
// auto-correct entries). The collection knows its own class name and makes its items.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "extensions/VelPropInfo.h"

class TVelCollection;

class TVelCollectionItem : public TVelPersistent {
 public:
  TVelCollection* Collection() const { return m_collection; }
  int Index() const;
  // The text lists show for the item; the class name when nothing better is known.
  virtual std::string DisplayName() const { return ClassInfo().Name(); }

 private:
  friend class TVelCollection;
  TVelCollection* m_collection = nullptr;
};

class TVelCollection {
 public:
  using TItemFactory = std::function<std::unique_ptr<TVelCollectionItem>()>;

  TVelCollection(std::string className, const TVelClassInfo& itemClass, TItemFactory factory)
      : m_className(std::move(className)), m_itemClass(&itemClass), m_factory(std::move(factory)) {}
  virtual ~TVelCollection() = default;
  TVelCollection(const TVelCollection&) = delete;
  TVelCollection& operator=(const TVelCollection&) = delete;

  const std::string& ClassName() const { return m_className; }
  const TVelClassInfo& ItemClass() const { return *m_itemClass; }

  int Count() const { return static_cast<int>(m_items.size()); }
  TVelCollectionItem& Items(int index) const { return *m_items.at(static_cast<size_t>(index)); }
  // Appends a new item with the values a new item starts with.
  TVelCollectionItem& AddItem();
  void Delete(int index);
  void Clear() { m_items.clear(); }
  int IndexOf(const TVelCollectionItem& item) const;

 private:
  std::string m_className;
  const TVelClassInfo* m_itemClass;
  TItemFactory m_factory;
  std::vector<std::unique_ptr<TVelCollectionItem>> m_items;
};

// A collection of one item class. Item needs a default constructor and a static
// StaticClassInfo().
template <class Item>
class TVelCollectionOf : public TVelCollection {
 public:
  explicit TVelCollectionOf(std::string className)
      : TVelCollection(std::move(className), Item::StaticClassInfo(), [] { return std::make_unique<Item>(); }) {}

  Item& Add() { return static_cast<Item&>(AddItem()); }
  Item& Items(int index) const { return static_cast<Item&>(TVelCollection::Items(index)); }
  Item& operator[](int index) const { return Items(index); }
};
