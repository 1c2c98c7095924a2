// The template chooser: a small pop-up list of an editor's code templates (name in bold,
// then the description, or the code when there is none). Enter or a double click inserts the
// chosen template; Esc, a click elsewhere or another window closes it.
#pragma once

#include <QFrame>
#include <QTreeView>
#include <QElapsedTimer>
#include <functional>
#include <string>

#include "text/VelEditorTypes.h"

class TCodeTemplateList;
class TCodeTemplateModel;
class TVelCodeTemplates;

// The list: rows come from the template list by index; typing selects by name.
class TCodeTemplateView : public QTreeView {
  Q_OBJECT
 public:
  explicit TCodeTemplateView(QWidget* parent = nullptr);
  void SetTemplates(const TCodeTemplateList* list);
  void keyboardSearch(const QString& search) override;

 private:
  const TCodeTemplateList* m_list = nullptr;
  QString m_typed;
  QElapsedTimer m_lastKey;
};

class TCodeTemplatesForm : public QFrame {
  Q_OBJECT
 public:
  explicit TCodeTemplatesForm(QWidget* parent = nullptr);

  // Shows the templates of this object at a screen point with its look (width, height, font,
  // colour). Nothing when its file names no existing file. Read errors raise EFileError.
  void Popup(TVelCodeTemplates& templates, QPoint at);
  bool Showing() const { return isVisible(); }
  void CloseChooser() { hide(); }
  // Inserts the template in the given row (through the templates' insertion callback) and closes.
  void InsertRow(int row);

  TCodeTemplateView* List() const { return m_lvCode; }
  // Where the chooser opens for a caret (screen coordinates of its top left and row height).
  static QPoint PlaceFor(QPoint caretTop, int rowHeight, QSize size);

 signals:
  void closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void LayOutColumns();

  TCodeTemplateView* m_lvCode;
  TCodeTemplateModel* m_model;
  TVelCodeTemplates* m_templates = nullptr;
};
