// The options window: a tree of option pages beside the page shown; Apply stores the pages in
// their fixed order and then lets the main window re-read what they changed.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/qt/OptionPage.h"

class QLabel;
class QStackedWidget;
class QTreeWidget;
class TVelIniFile;
class TVelIniSettings;

class TfrmOptions : public QDialog {
  Q_OBJECT
 public:
  TfrmOptions(const TOptionPageFactories& factories, std::string iniFileName, QWidget* parent = nullptr);
  ~TfrmOptions() override;

  // Every page in the apply order, then OnApplied. False (after reporting it) when a page could
  // not store its settings; the pages after it are not stored.
  bool Apply();
  // The main window's part of applying: re-reading what the pages changed.
  std::function<void()> OnApplied;
  // Reports a failure; a warning box captioned "QuorEdit" by default.
  std::function<void(const QString& text)> OnWarning;

  QWidget* Page(TOptionPageId id) const { return m_pages[id].Widget; }
  void SelectPage(TOptionPageId id);
  TOptionPageId CurrentPage() const;

 private:
  void BuildTree();
  void ShowEntry();

  std::string m_iniFileName;
  std::unique_ptr<TVelIniFile> m_ini;
  std::unique_ptr<TVelIniSettings> m_settings;
  std::array<TOptionPage, OptionPageCount> m_pages;
  QTreeWidget* m_tree;
  QStackedWidget* m_stack;
  QLabel* m_title;
};
