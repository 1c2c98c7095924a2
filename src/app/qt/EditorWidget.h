// What a document window needs from the widget that shows its editor. The editor's own Qt
// widget implements it; TDocumentView is a read-only stand-in over the line store.
#pragma once

#include <QWidget>
#include <functional>

class TDocumentEditor;

class TEditorWidget {
 public:
  virtual ~TEditorWidget() = default;
  virtual QWidget* Widget() = 0;
  virtual void ModelReset() = 0;  // the whole text was replaced (load, reload)
  std::function<void()> OnChanged;      // text or modified flag
  std::function<void()> OnCaretMoved;
  std::function<void()> OnFocusIn;
};

using TEditorWidgetFactory = std::function<TEditorWidget*(TDocumentEditor& editor, QWidget* parent)>;
