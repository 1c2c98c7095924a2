// The program's auto-corrector as the settings keep it: [General] UseAutoCorrect,
// BeepOnAutoCorrect and AutoCorrectActivationKey, and the list file "autocorr.dat" (the user's
// copy when there is one, else the shipped starter list). The editor and the compare program
// load it alike.
#pragma once

#include <string>

class TVelEditorAutoCorrector;
class TVelIniFile;
struct TVelDataFolders;

// What to tell the user after loading: a list file of another kind, or one that could not be
// read (the list is then empty). Empty Text: nothing to tell.
struct TAutoCorrectLoadNote {
  std::string Text;
  std::string Caption;
};

TAutoCorrectLoadNote LoadAutoCorrectSettings(TVelEditorAutoCorrector& corrector, const TVelIniFile& ini,
                                             const TVelDataFolders& folders);
