// View > Toolbars > Customise: the toolbar customisation window over the main toolbar.
#include <QAction>

#include "app/MainActionList.h"
#include "app/QuorEdit.h"
#include "app/ToolbarEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "app/qt/MainToolBars.h"
#include "app/qt/TranslateForm.h"
#include "app/qt/fEditToolbar.h"
#include "app/qt/fQuorEditMain.h"
#include "controls/qt/QuorEditUtilsQt.h"

void TfrmQuorEditMain::InstallToolbarEditCommands() {
  m_commands->Menus().SetItemHandler("mnuCustomizeToolbar", [this] {
    TMainActions& actions = m_commands->Actions();
    TfrmEditToolbar form(AvailableToolbarEntries(MainActionDefs()),
                         InUseToolbarEntries(m_commands->ToolBars().MainToolBarItems()),
                         [&actions](const std::string& name) { return actions.Action(name); }, this);
    form.OnApply = [this](const std::string& layout) {
      // Stored first, so a restart builds what the user sees; a settings file that cannot be
      // written is reported and the toolbar still follows the window.
      try {
        TVelIniFile(QuorEdit().IniFileName).WriteString("MainWindow", "Toolbar", layout);
      } catch (const std::exception& e) {
        ShowWarningText(e.what());
      }
      m_commands->ApplyMainToolBarLayout(layout);
    };
    TranslateForm(&form, m_multiLang);
    CenterForm(&form, this);
    form.exec();
  });
}
