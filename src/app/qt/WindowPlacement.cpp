/*
 * Keeps dialog placement through a single application-wide event filter. On Show it restores the
 * placement of each qualifying dialog, and on Hide it saves it. Each dialog's TVelPropSaverQt is
 * created on first use as a direct child named "placementSaver". A later InstallWindowPlacement
 * deletes the previous filter and installs a new one.
 */
#include "app/qt/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

#include "app/qt/TranslateForm.h"
#include "app/qt/VelPropSaverQt.h"

namespace {

class PlacementKeeper : public QObject {
 public:
  PlacementKeeper(std::string iniFileName, QObject* parent) : QObject(parent), m_iniFileName(std::move(iniFileName)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // Events are never consumed, whether or not the window qualifies.
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!Takes(window)) return false;
    TVelPropSaver& saver = SaverOf(window);
    try {
      if (type == QEvent::Show) saver.RestoreFormState();
      else saver.SaveFormState();
    } catch (const std::exception&) {
      // A settings file that cannot be written costs the placement, nothing else.
    }
    return false;
  }

 private:
  static bool Takes(QWidget* window) {
    // A window qualifies only when it is a top-level QDialog with a non-empty objectName, has not
    // set "keepPlacement" to false, and its section name starts with "Tfrm".
    if (!window->isWindow() || !qobject_cast<QDialog*>(window) || window->objectName().isEmpty()) return false;
    if (window->property("keepPlacement").isValid() && !window->property("keepPlacement").toBool()) return false;
    return FormClassName(window).startsWith(QStringLiteral("Tfrm"));
  }

  TVelPropSaver& SaverOf(QWidget* window) {
    // The lookup by name among direct children keeps one saver per window. The settings file name
    // is fixed when the saver is created.
    auto* saver = window->findChild<TVelPropSaverQt*>(QStringLiteral("placementSaver"), Qt::FindDirectChildrenOnly);
    if (!saver) {
      saver = new TVelPropSaverQt(window);
      saver->setObjectName(QStringLiteral("placementSaver"));
      saver->Saver().INIFileName = m_iniFileName;
      saver->Saver().ManageFormState = true;
    }
    return saver->Saver();
  }

  std::string m_iniFileName;
};

}  // namespace

void InstallWindowPlacement(const std::string& iniFileName) {
  // QPointer turns null if the application deletes the filter, and deleting null does nothing.
  static QPointer<PlacementKeeper> keeper;
  if (!qApp) return;
  delete keeper.data();
  keeper = new PlacementKeeper(iniFileName, qApp);
  qApp->installEventFilter(keeper);
}
