/*
 * Keeps each class's property list in declaration order, plus a vector of indexes sorted by name
 * with ASCII letters compared case-insensitively. Add replaces a same-named entry in place, which
 * is how a derived class overrides an inherited default. CopyProperties pairs properties by name
 * and kind.
 */
#include "extensions/VelPropInfo.h"

#include <algorithm>

namespace {

char UpperAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; }

bool LessTextAscii(std::string_view a, std::string_view b) {
  // Both sides are upper-cased before comparing, so "alpha" sorts before "Beta"; bytes from 0x80
  // up are compared as they are.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(UpperAscii(x)) < static_cast<unsigned char>(UpperAscii(y));
  });
}

}  // namespace

int TVelPropInfo::EnumValue(std::string_view name) const {
  for (size_t i = 0; i < EnumNames.size(); ++i)
    if (SameTextAscii(EnumNames[i], name)) return static_cast<int>(i);
  return -1;
}

const TVelPropInfo* TVelClassInfo::Find(std::string_view name) const {
  for (const TVelPropInfo& p : m_properties)
    if (SameTextAscii(p.Name, name)) return &p;
  return nullptr;
}

std::vector<const TVelPropInfo*> TVelClassInfo::SortedProperties() const {
  std::vector<const TVelPropInfo*> out;
  out.reserve(m_sorted.size());
  for (size_t index : m_sorted) out.push_back(&m_properties[index]);
  return out;
}

void TVelClassInfo::ResetToDefaults(TVelPersistent& object) const {
  for (const TVelPropInfo& p : m_properties) p.ResetToDefault(object);
}

void TVelClassInfo::Add(TVelPropInfo property) {
  // A redeclared property (a derived class changing a default) replaces the inherited one.
  for (TVelPropInfo& p : m_properties) {
    // A replaced entry keeps its slot, and its name is equal with letter case aside, so m_sorted
    // needs no re-sort.
    if (SameTextAscii(p.Name, property.Name)) {
      p = std::move(property);
      return;
    }
  }
  m_properties.push_back(std::move(property));
  // Indexes rather than pointers are stored, so a push_back that moves m_properties leaves them
  // valid; pointers from Find or SortedProperties last only until the next Add.
  m_sorted.push_back(m_properties.size() - 1);
  std::stable_sort(m_sorted.begin(), m_sorted.end(),
                   [this](size_t a, size_t b) { return LessTextAscii(m_properties[a].Name, m_properties[b].Name); });
}

void CopyProperties(const TVelPersistent& source, TVelPersistent& target) {
  const TVelClassInfo& targetClass = target.ClassInfo();
  for (const TVelPropInfo& p : source.ClassInfo().Properties()) {
    const TVelPropInfo* q = targetClass.Find(p.Name);
    if (q && q->Kind == p.Kind) q->Set(target, p.Get(source));
  }
}
