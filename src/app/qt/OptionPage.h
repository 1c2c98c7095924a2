// What the options window needs of a page: the widget and its two operations. A page is any
// QWidget with LoadSettings() (fill the controls from the settings file) and SaveSettings()
// (store them); a factory per tree position creates it.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "app/OptionPages.h"
#include "view/VelDataFolders.h"
#include "view/VelKeyValueSettings.h"

struct TOptionPageContext {
  std::string IniFileName;
  TVelKeyValueSettings& Settings;  // the same file, for the pages of the view library
  TVelDataFolders Folders;
  QWidget* Parent = nullptr;  // the page area
};

struct TOptionPage {
  QWidget* Widget = nullptr;
  std::function<void()> LoadSettings;
  std::function<void()> SaveSettings;
};

template <class Page>
TOptionPage MakeOptionPage(Page* page) {
  return {page, [page] { page->LoadSettings(); }, [page] { page->SaveSettings(); }};
}

// An empty factory leaves its tree entry out.
using TOptionPageFactory = std::function<TOptionPage(const TOptionPageContext&)>;
using TOptionPageFactories = std::array<TOptionPageFactory, OptionPageCount>;

// The pages of this program, one factory per tree position (OptionPageFactories.cpp).
TOptionPageFactories DefaultOptionPages();
