// The toolbar customisation window: the entries that can go on the main toolbar beside the
// entries on it now, edited with buttons or by drag and drop; Apply and OK hand the layout text
// to the caller, which stores it and rebuilds the toolbar.
#pragma once

#include "app/ToolbarEdit.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QListWidget;
class QPushButton;
class TToolbarEntryList;

class TfrmEditToolbar : public QDialog {
  Q_OBJECT
 public:
  // actionOf: the action of a name, for its caption and image (nullptr when there is none).
  using TActionLookup = std::function<QAction*(const std::string& name)>;
  TfrmEditToolbar(std::vector<TToolbarEntry> available, std::vector<TToolbarEntry> inUse, TActionLookup actionOf,
                  QWidget* parent = nullptr);

  // Apply and OK: store the layout and rebuild the toolbar from it.
  std::function<void(const std::string& layout)> OnApply;

  const TToolbarEdit& Edit() const { return m_edit; }
  QListWidget* AvailableList() const;
  QListWidget* InUseList() const;

  // What a drop does. row: the in-use row under the mouse, or the row count below the last.
  // An available entry is inserted before that row; an in-use entry changes places with it.
  void DropAvailable(int from, int row);
  void DropInUse(int from, int row);
  // An in-use entry dropped on the available list leaves the toolbar.
  void DropOnAvailable(int from);

 private:
  void FillAvailable();
  void ShowInUse(int select);
  void UpdateButtons();
  void Apply();

  TToolbarEdit m_edit;
  TActionLookup m_actionOf;
  TToolbarEntryList *m_available, *m_inUse;
  QPushButton *m_btnAdd, *m_btnDelete, *m_btnUp, *m_btnDown;
};
