/*
 * Reads the auto-corrector's switches and activation key from [General], then loads its list file
 * when the data folders have one; a list that fails to load leaves the corrector empty and gives a
 * note for the user.
 */
#include "app/AutoCorrectSettings.h"

#include "app/VelIniFile.h"
#include "extensions/VelEditorAutoCorrector.h"
#include "text/CodePage.h"
#include "text/FileIO.h"
#include "view/VelDataFolders.h"

TAutoCorrectLoadNote LoadAutoCorrectSettings(TVelEditorAutoCorrector& corrector, const TVelIniFile& ini,
                                             const TVelDataFolders& folders) {
  corrector.SetEnabled(ini.ReadBool("General", "UseAutoCorrect", true));
  corrector.SetBeepOnCorrect(ini.ReadBool("General", "BeepOnAutoCorrect", true));
  // The settings file is UTF-8; the corrector compares ANSI bytes.
  corrector.SetActivationKey(
      CodePage::Ansi().FromUtf8(ini.ReadString("General", "AutoCorrectActivationKey", ",:.=[](){} ")));
  const std::string file = folders.Find("autocorr.dat");
  // With no list file there is nothing to tell.
  if (file.empty()) return {};
  try {
    const TVelLoadReport report = corrector.LoadFromFile(file);
    return {report.Warning, report.WarningCaption};
  } catch (const EFileError& e) {
    // A failed read may leave a partial list behind, so the list is emptied to match the note's
    // promise.
    corrector.CorrectItems().Clear();
    return {e.what(), "QuorEdit"};
  }
}
