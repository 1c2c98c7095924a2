// The property saver for Qt windows: controls are found by objectName, properties through the
// meta-object system (with the usual aliases such as Checked → checked, Caption → windowTitle),
// plus splitter sizes ("Sizes") and a main window's dock and toolbar layout ("State").
#pragma once

#include <QObject>
#include <QWidget>

#include "app/VelPropSaver.h"

class TQtPropertyOwner : public TVelPropertyOwner {
 public:
  explicit TQtPropertyOwner(QWidget* window) : m_window(window) {}
  std::string OwnerName() const override;
  TVelPropKind PropertyKind(const std::string& component, const std::string& property) const override;
  std::string GetPropertyText(const std::string& component, const std::string& property) const override;
  void SetPropertyText(const std::string& component, const std::string& property, const std::string& text) override;
  bool IsTopLevel() const override;
  TVelPlacement NormalPlacement() const override;
  void ApplyPlacement(const TVelPlacement& placement) override;
  void DesktopArea(int& left, int& top, int& width, int& height) const override;

 private:
  QObject* Component(const std::string& name) const;
  QWidget* m_window;
};

// Owns the saver and follows the window's first show; the window calls Saver().OwnerClosing()
// once its close query agreed (an event filter would see the close before the question).
class TVelPropSaverQt : public QObject {
 public:
  explicit TVelPropSaverQt(QWidget* window);
  TVelPropSaver& Saver() { return m_saver; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TQtPropertyOwner m_owner;
  TVelPropSaver m_saver;
  bool m_shown = false;
};
