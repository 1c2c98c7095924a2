/*
 * Runs the life of open documents. TDocumentList owns them in opening order, keeps one of them
 * active, and opens, creates, saves, reloads and closes them. It asks the user through m_ui and
 * tells the window layer through its On... callbacks. A TVelIniFile is built from the settings
 * file name on each use, and FTP documents pass through temporary local copies in both directions.
 * The free functions around it derive backup names, template and syntax files for an extension,
 * filter lists and status text.
 */
#include "app/Documents.h"

#include <algorithm>
#include <sys/stat.h>

#include "app/BookmarkFile.h"
#include "app/CodeTemplateFiles.h"
#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/SettingsKeys.h"
#include "app/VelIniFile.h"
#include "text/HangulCodeDetect.h"
#include "text/FileIO.h"

namespace {

// Strips spaces and tabs only; an all-blank string gives "".
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Like a plain split, but each field is trimmed: "C, *.c; *.h , c.stx" gives {"C", "*.c; *.h",
// "c.stx"}.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    parts.push_back(Trim(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// Entries "file, masks" ([Code Templates]) or "description, masks, file" ([Syntax]).
std::string FileForExtension(const TVelIniFile& ini, const char* section, size_t maskField, size_t fileField,
                             const std::string& ext, const std::string& folder) {
  // Example: ".pas" is looked for as "*.PAS" among the masks. Entries with too few fields for both
  // indexes are skipped, and the first matching entry wins. A bare file name is joined to folder
  // as the two strings stand.
  std::string wanted = UpperCaseAscii(ext);
  wanted.insert(wanted.begin(), '*');
  for (const auto& [key, value] : ini.ReadSectionValues(section)) {
    auto fields = Split(value, ',');
    if (fields.size() <= std::max(maskField, fileField)) continue;
    for (const auto& mask : Split(fields[maskField], ';')) {
      if (UpperCaseAscii(mask) != wanted) continue;
      const std::string& file = fields[fileField];
      return file.find('/') == std::string::npos ? folder + file : file;
    }
  }
  return {};
}

// Returns true when the file cannot be stat'ed, as for a file not yet written, or when any write
// bit of owner, group or others is set. Only the mode bits are looked at.
bool WritableByMode(const std::string& fileName) {
  struct stat st {};
  return stat(fileName.c_str(), &st) != 0 || (st.st_mode & 0222) != 0;
}

}  // namespace

// sfkNone has no message; each other kind gets its own number, in the order of the enumeration.
int SpecialFileMessage(TSpecialFileKind kind) { return kind == sfkNone ? 0 : 339 + static_cast<int>(kind); }

// Mode 1 turns "a.cpp" into "a.BAK". Mode 2 keeps up to three characters of the extension after
// ".~", so "a.cpp" gives "a.~cpp" and "a.html" gives "a.~htm". Any other mode gives "", which
// MakeBackup treats as no backup.
std::string BackupFileName(const std::string& fileName, int backupMode) {
  if (backupMode == 1) return ChangeFileExt(fileName, ".BAK");
  if (backupMode == 2) {
    std::string ext = ExtractFileExt(fileName);
    return ChangeFileExt(fileName, ".~" + (ext.empty() ? std::string() : ext.substr(1, 3)));
  }
  return {};
}

void MakeBackup(const std::string& fileName, int backupMode, const std::string& backupFolder) {
  std::string backup = BackupFileName(fileName, backupMode);
  if (backup.empty() || !ExistingFile(fileName)) return;
  if (!backupFolder.empty()) {
    std::string folder = backupFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string made;
    // Creates each prefix of the folder in turn and ignores mkdir errors such as an existing
    // folder; the check after the loop decides. Example: "/home/u/bak/" is trimmed to
    // "/home/u/bak", and mkdir runs on "/home", "/home/u" and "/home/u/bak".
    for (const auto& part : Split(folder, '/')) {
      made += part.empty() && made.empty() ? "" : "/" + part;
      if (!made.empty()) mkdir(made.c_str(), 0777);
    }
    if (!DirectoryExists(folder)) throw EFileError(folder, "cannot create the backup folder");
    // The backup keeps the name BackupFileName gave it, now placed in that folder.
    backup = folder + "/" + ExtractFileName(backup);
  }
  // A copy, not a move: the original keeps its inode, owner and links. The copy replaces the
  // old backup only once it is complete, and has the original's mode from its first byte on
  // (an executable script stays executable, a private file stays private).
  CopyFileSafely(fileName, backup);
}

std::string TemplateFileFor(const TVelIniFile& ini, const std::string& ext, const std::string& folder) {
  // A bare name is the user's copy in folder when there is one, else the shipped one.
  const TVelDataFolders data = TVelDataFolders::Default();
  // Rows come from the settings section, or from the shipped defaults of the default data folders
  // when the section is empty. folder takes the place of the user templates folder.
  return codetemplates::FileFor(ext, ini.ReadSectionValues(codetemplates::Section), data,
                                {folder, codetemplates::FoldersOf(data).Shared});
}

std::string SyntaxFileFor(const TVelIniFile& ini, const std::string& ext, const std::string& folder) {
  return FileForExtension(ini, "Syntax", 1, 2, ext, folder);
}

std::string BuiltInFilterList(const TVelIniFile& ini) {
  std::string list;
  for (const auto& [key, value] : ini.ReadSectionValues("Syntax")) {
    auto fields = Split(value, ',');
    if (fields.size() < 2) continue;
    // Example: "C, *.c;*.h, c.stx" adds "C(*.c;*.h)|*.c;*.h|", a caption and its pattern, each
    // followed by "|".
    list += fields[0] + "(" + fields[1] + ")|" + fields[1] + "|";
  }
  return list;
}

std::string EncodingStatusText(TVelTextEncoding encoding, TVelLineBreakStyle style) {
  // Example: ateUTF8NoBOM with albUnix reads "U8-UNIX". Any other encoding reads "ANSI", and any
  // other style "-DOS".
  std::string text = encoding == ateUnicodeLE ? "ULE"
                     : encoding == ateUnicodeBE ? "UBE"
                     : encoding == ateUTF8 || encoding == ateUTF8NoBOM ? "U8"
                                                                        : "ANSI";
  return text + (style == albUnix ? "-UNIX" : style == albMac ? "-MAC" : "-DOS");
}

bool SameDocumentName(const std::string& a, const std::string& b) {
  // When either name is an FTP name, ASCII letter case is ignored; local names must match exactly.
  if (IsFtpName(a) || IsFtpName(b)) return SameTextAscii(a, b);
  return a == b;
}

std::int64_t FileTimeOf(const std::string& fileName) {
  struct stat st {};
  if (stat(fileName.c_str(), &st) != 0) return 0;
  // Returns the modification time in nanoseconds since the epoch, or 0 when stat fails, so a
  // missing file reads as 0.
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

TVelCodeTemplates& TDocument::CodeTemplates() {
  // Made on first use. The file name is set on every call, so a TemplateFile changed by SaveAs
  // takes effect.
  if (!m_codeTemplates) m_codeTemplates = std::make_unique<TVelCodeTemplates>();
  m_codeTemplates->SetFileName(TemplateFile);
  return *m_codeTemplates;
}

TVelEditorCodeType OpeningHangulCode(const TVelIniFile& ini, const std::string& fileName, bool* detected) {
  if (detected) *detected = false;
  // The setting decides when it is on; otherwise the text itself tells Johab from Wansung.
  if (ini.ReadBool("General", "AlwaysLoadByJoHab", false)) return aectJohab;
  // *detected becomes true only when the text was judged to be Johab, not when the setting forced
  // it.
  if (DetectFileHangulCode(fileName) != aectJohab) return aectWansung;
  if (detected) *detected = true;
  return aectJohab;
}

bool TDocument::IsFileChanged() const {
  std::string name = FileName();
  // FTP documents and files that no longer exist never count as changed here; otherwise any
  // difference from the time recorded at load or save does.
  if (IsFtpName(name) || !ExistingFile(name)) return false;
  return FileTimeOf(name) != FileTime;
}

std::string TDocument::Caption() const { return FileName() + (Editor().Modified() ? "*" : ""); }

TDocumentList::TDocumentList(TQuorEdit& state, TDocumentUi& ui) : m_state(state), m_ui(ui) {}

TVelIniFile TDocumentList::Ini() const { return TVelIniFile(m_state.IniFileName); }

std::string TDocumentList::BookmarkFileName() const {
  return ExtractFileDir(m_state.IniFileName) + "/bookmarks.dat";
}

void TDocumentList::SetActive(TDocument* doc) {
  // Only this path calls OnActiveChanged. CreateDocument, OpenDocument and Remove set m_active
  // directly and report through OnAdded, OnActivate or OnDiscard.
  m_active = doc;
  if (doc && OnActiveChanged) OnActiveChanged(*doc);
}

namespace {

// Tells OnSaved when a save ends, however it ends.
class TSavedNotice {
 public:
  // Holds a reference to the std::function, so it sees OnSaved as it is when the notice fires. The
  // destructor runs on every return and during unwinding, so a save that was refused, cancelled or
  // failed is reported too.
  TSavedNotice(const std::function<void(TDocument&)>& onSaved, TDocument& doc) : m_onSaved(onSaved), m_doc(doc) {}
  ~TSavedNotice() {
    if (m_onSaved) m_onSaved(m_doc);
  }
  TSavedNotice(const TSavedNotice&) = delete;
  TSavedNotice& operator=(const TSavedNotice&) = delete;

 private:
  const std::function<void(TDocument&)>& m_onSaved;
  TDocument& m_doc;
};

}  // namespace

TDocument* TDocumentList::FindDocument(const std::string& name) const {
  for (const auto& d : m_docs)
    if (SameDocumentName(d->FileName(), name)) return d.get();
  return nullptr;
}

// path is where the text is read from and checked. name, when given, is what the document is
// called: for FTP it is the remote name while path is the downloaded copy. Template and syntax
// files follow the shown name's extension. With load false nothing is read and IsNamed stays
// false.
TDocument* TDocumentList::CreateDocument(const std::string& path, const std::string& name, bool load) {
  TVelIniFile ini = Ini();
  const std::string shown = name.empty() ? path : name;
  const std::string ext = ExtractFileExt(shown);
  const bool exists = ExistingFile(path);
  if (load && exists && UpperCaseAscii(ext) == ".HWP") {
    m_ui.ShowMessageNo(69, path);  // no converter on this system
    return nullptr;
  }
  if (load && RefuseSpecialFile(path)) return nullptr;
  std::string reason;
  // This is checked whether or not the file is loaded, so a locked name cannot be opened as a new
  // document either.
  if (IsFileLocked(path, true, &reason)) {
    m_ui.ShowWarningText(reason);
    return nullptr;
  }
  auto doc = std::make_unique<TDocument>(EditorFactory ? EditorFactory() : std::make_unique<TPlainDocumentEditor>());
  TDocumentEditor& editor = doc->Editor();
  editor.SetFileName(shown);
  doc->TemplateFile = TemplateFileFor(ini, ext, m_state.CodeTemplatesFolder);
  doc->SyntaxFile = SyntaxFileFor(ini, ext, m_state.SyntaxFolder);
  editor.Lines().SetLineBreakStyle(static_cast<TVelLineBreakStyle>(ReadSettingInteger(ini, "General", "DefaultLineBreakStyle")));
  // At the first NUL byte of every load of this document: blanks in their place, or kept.
  TVelEditorStrings& lines = editor.Lines();
  lines.OnConfirmConvert = [this, &lines, shown] { lines.SetConvertNullToSpace(m_ui.AskYesNo(dqConvertNull, shown)); };
  // Loading a file decides its own encoding; a new document takes the chosen one, and is not
  // modified by being given its formats.
  if (!load || !exists) {
    editor.Lines().SetEncoding(static_cast<TVelTextEncoding>(ReadSettingInteger(ini, "General", "DefaultEncoding")));
    editor.SetModified(false);
  }
  if (load && exists) {
    // Only Johab is set here; otherwise the editor keeps its own code type.
    if (OpeningHangulCode(ini, path, &doc->JohabDetected) == aectJohab) editor.SetHanguelCodeType(aectJohab);
    try {
      editor.LoadFromFile(path);
    } catch (const EFileError& e) {
      ShowFileError(e);
      return nullptr;
    }
    // LoadFromFile was given path, so the document is named by the shown name again, whatever the
    // load did with the name.
    editor.SetFileName(shown);
    // For an FTP document this is the temporary copy's time, which IsFileChanged never looks at.
    doc->FileTime = FileTimeOf(path);
    doc->IsNamed = true;
    if (ini.ReadBool("General", "SaveBookmark", true)) ApplyBookmark(*doc, shown);
  }
  TDocument* raw = doc.get();
  m_docs.push_back(std::move(doc));
  m_active = raw;
  if (OnAdded) OnAdded(*raw);
  return raw;
}

TDocument* TDocumentList::OpenDocument(const std::string& name) {
  if (TDocument* open = FindDocument(name)) {
    m_active = open;
    if (OnActivate) OnActivate(*open);
    return open;
  }
  std::string local = name;
  const bool ftp = IsFtpName(name);
  if (ftp) {
    if (!FtpAvailable(name)) return nullptr;
    local = Ftp->DownloadToTemp(name);
    if (local.empty()) return nullptr;
  }
  if (!ftp && RefuseSpecialFile(name)) return nullptr;
  TDocument* doc = nullptr;
  TVelIniFile ini = Ini();
  // LargeFileSize counts millions of bytes: a setting of 20 gives a limit of 20,000,000.
  std::int64_t limit = std::int64_t{ReadSettingInteger(ini, "General", "LargeFileSize")} * 1000000;
  // A locked file skips the size question and goes straight to CreateDocument, which shows why it
  // is locked. Otherwise the user is asked only when the setting is on and the file is over the
  // limit.
  if (IsFileLocked(local, true) || !ini.ReadBool("General", "PromptLargeFile", true) || GetFileSize64(local) <= limit ||
      m_ui.AskYesNo(dqLargeFile, name)) {
    doc = CreateDocument(local, ftp ? name : std::string(), true);
    // The MRU list gets the name as given, which is the FTP name rather than the temporary copy.
    if (doc && OnAddMru) OnAddMru(name);
  }
  // The downloaded copy is deleted whether or not a document was created.
  if (ftp) std::remove(local.c_str());
  return doc;
}

TDocument* TDocumentList::NewFile(const std::string& extension, const std::string& prefix) {
  std::string ext = extension.empty() ? m_state.DefaultExtension : extension;
  // Example: prefix "Doc", counter 3 and ext "txt" give "Doc3.txt". The counter moves on only when
  // the document was created, and the document stays unnamed, so its first Save asks for a name.
  std::string name = (prefix.empty() ? UntitledPrefix : prefix) + std::to_string(m_state.UntitledCounter) + "." + ext;
  TDocument* doc = CreateDocument(name, {}, false);
  if (doc) ++m_state.UntitledCounter;
  return doc;
}

TDocument* TDocumentList::OpenByName(const std::string& fileName, const std::string& suffix) {
  TDocument* doc = nullptr;
  std::string ext = UpperCaseAscii(ExtractFileExt(fileName));
  // .qpj and .qut files go to their handlers only when one is set; otherwise they open as text.
  if (ext == ".QPJ" && OnOpenProjectGroup) {
    OnOpenProjectGroup(fileName);
    return nullptr;
  }
  if (ext == ".QUT" && OnImportTools) {
    OnImportTools(fileName, false);
    return nullptr;
  }
  // An FTP name is fetched; it never becomes an empty document that a save would upload.
  if (ExistingFile(fileName) || IsFtpName(fileName)) {
    doc = OpenDocument(fileName);
  } else {
    // Bound to its name: Save writes there without asking.
    doc = CreateDocument(fileName, {}, false);
    if (doc) doc->IsNamed = true;
  }
  TLineColumn lc = ParseLineColumn(suffix);
  if (doc && lc.line != 0) doc->Editor().GoToPos(lc.column - 1, lc.line);
  return doc;
}

void TDocumentList::ReceiveArgument(const std::string& arg, const std::string& currentFolder) {
  TLineSuffix split = SplitLineSuffix(arg);
  if (split.fileName.empty()) return;
  // Relative local names are expanded against currentFolder; FTP names are kept as they are.
  std::string name = IsFtpName(split.fileName) ? split.fileName : ExpandFileName(split.fileName, currentFolder);
  std::string ext = UpperCaseAscii(ExtractFileExt(name));
  if (ext == ".QPJ" && OnOpenProjectGroup) {
    OnOpenProjectGroup(name);
    return;
  }
  // Tools are commands the editor runs later: the handler is told the name came from elsewhere.
  if (ext == ".QUT" && OnImportTools) {
    OnImportTools(name, true);
    return;
  }
  // Unlike in OpenByName, a missing local file is reported rather than created.
  if (!ExistingFile(name) && !IsFtpName(name)) {
    m_ui.ShowMessageNo(79, name);
    return;
  }
  TDocument* doc = OpenDocument(name);
  TLineColumn lc = ParseLineColumn(split.suffix);
  if (doc && lc.line != 0) doc->Editor().GoToPos(lc.column - 1, lc.line);
}

bool TDocumentList::Save(TDocument& doc) {
  // An unnamed document goes to SaveAs, which sends its own notice, so each call reports once.
  if (!doc.IsNamed) return SaveAs(doc);
  TSavedNotice notice(OnSaved, doc);
  TDocumentEditor& editor = doc.Editor();
  if (!editor.Modified()) return false;
  TVelIniFile ini = Ini();
  if (ini.ReadBool("General", "TrimTrailSpaceOnSave", false)) editor.TrimTrailingSpace();
  const std::string name = doc.FileName();
  if (IsFtpName(name)) {
    if (editor.ReadOnly() && !m_ui.AskYesNo(dqSaveReadOnly, name)) return false;
    if (editor.Lines().HasUnrepresentableChars() && !m_ui.AskYesNo(dqSaveLossy, name)) return false;
    if (!UploadDocument(doc, name)) return false;
    if (doc.OnStateChanged) doc.OnStateChanged();
    return true;
  }
  if (RefuseSpecialFile(name)) return false;
  // A document or file marked read-only is written only when the user says so.
  if ((editor.ReadOnly() || !WritableByMode(name)) && !m_ui.AskYesNo(dqSaveReadOnly, name)) return false;
  if (editor.Lines().HasUnrepresentableChars() && !m_ui.AskYesNo(dqSaveLossy, name)) return false;
  std::string reason;
  if (IsFileLocked(name, false, &reason)) {
    m_ui.ShowWarningText(reason);
    return false;
  }
  try {
    // A failing backup throws EFileError, which stops the save before the file is written.
    if (m_state.BackupMode != 0) MakeBackup(name, m_state.BackupMode, ini.ReadString("General", "BackUpFolder", ""));
    editor.SaveToFile(name);
  } catch (const EFileError& e) {
    ShowFileError(e);
    return false;
  }
  editor.SetModified(false);
  doc.ChangePending = false;
  // The new time is recorded so that this save is not later taken for an outside change.
  doc.FileTime = FileTimeOf(name);
  if (doc.OnStateChanged) doc.OnStateChanged();
  return true;
}

bool TDocumentList::SaveAs(TDocument& doc) {
  TSavedNotice notice(OnSaved, doc);
  TDocumentEditor& editor = doc.Editor();
  std::string current = doc.FileName();
  std::string initial = current;
  if (IsFtpName(current)) {
    size_t cut = current.find_last_of("/\\:");
    // For an FTP name, the dialog starts with the part after the last "/", "\\" or ":".
    initial = cut == std::string::npos ? current : current.substr(cut + 1);
  }
  std::string chosen = m_ui.ChooseSaveName(initial);
  if (chosen.empty()) return false;
  TVelIniFile ini = Ini();
  if (ini.ReadBool("General", "TrimTrailSpaceOnSave", false)) editor.TrimTrailingSpace();
  if (RefuseSpecialFile(chosen)) return false;
  std::string reason;
  if (IsFileLocked(chosen, false, &reason)) {
    m_ui.ShowWarningText(reason);
    return false;
  }
  if (editor.Lines().HasUnrepresentableChars() && !m_ui.AskYesNo(dqSaveLossy, chosen)) return false;
  try {
    editor.SaveToFile(chosen);
  } catch (const EFileError& e) {
    ShowFileError(e);
    return false;
  }
  editor.SetModified(false);
  editor.SetFileName(chosen);
  if (OnAddMru) OnAddMru(chosen);
  std::string ext = ExtractFileExt(chosen);
  // A new extension can mean another template and syntax file, so both are looked up again.
  doc.TemplateFile = TemplateFileFor(ini, ext, m_state.CodeTemplatesFolder);
  doc.SyntaxFile = SyntaxFileFor(ini, ext, m_state.SyntaxFolder);
  doc.ChangePending = false;
  doc.FileTime = FileTimeOf(chosen);
  doc.IsNamed = true;
  ini.WriteString("General", "SaveDirectory", ExtractFileDir(chosen));
  if (doc.OnStateChanged) doc.OnStateChanged();
  return true;
}

bool TDocumentList::FtpAvailable(const std::string& name) {
  if (Ftp) return true;
  m_ui.ShowWarningText("\"" + name + "\"\n\nFTP is not available.");
  return false;
}

// The text goes to a private temporary copy that is uploaded and then deleted in every case.
// The document stays modified unless the upload went through.
bool TDocumentList::UploadDocument(TDocument& doc, const std::string& ftpName) {
  if (!FtpAvailable(ftpName)) return false;
  TDocumentEditor& editor = doc.Editor();
  std::string temp;
  bool ok = false;
  try {
    // If this throws, temp stays empty and there is nothing to delete afterwards.
    temp = CreateTempFile("QE");
    editor.SaveToFile(temp);
    editor.SetModified(true);
    // A copy that came out empty from a document that is not would wipe the server's file.
    const bool emptyText = editor.Lines().Count() == 0 || (editor.Lines().Count() == 1 && editor.Lines()[0].empty());
    if (GetFileSize64(temp) == 0 && !emptyText) throw EFileError(temp, "the document could not be written for upload");
    // An upload that returns false shows nothing here; the caller just gets false.
    ok = Ftp->UploadTo(temp, ftpName);
  } catch (const EFileError& e) {
    editor.SetModified(true);
    m_ui.ShowWarningText(e.what());
  }
  if (!temp.empty()) std::remove(temp.c_str());
  doc.ChangePending = false;
  if (ok) editor.SetModified(false);
  return ok;
}

bool TDocumentList::SaveToFtp(TDocument& doc, const std::string& ftpName) {
  if (!UploadDocument(doc, ftpName)) {
    if (doc.OnStateChanged) doc.OnStateChanged();
    return false;
  }
  doc.Editor().SetFileName(ftpName);
  doc.IsNamed = true;
  // FileTime is 0 because FTP names are never compared against a file time.
  doc.FileTime = 0;
  if (doc.OnStateChanged) doc.OnStateChanged();
  return true;
}

// Downloaded again under its own name; a failed download leaves the document as it was.
void TDocumentList::ReloadFromFtp(TDocument& doc, TVelTextEncoding encoding) {
  const std::string name = doc.FileName();
  if (!FtpAvailable(name)) return;
  const std::string local = Ftp->DownloadToTemp(name);
  if (local.empty()) return;
  TDocumentEditor& editor = doc.Editor();
  editor.Lines().SetEncoding(encoding);
  try {
    editor.LoadFromFile(local);
    editor.SetModified(false);
  } catch (const EFileError& e) {
    m_ui.ShowWarningText(e.what());
  }
  // The load used the temporary path, so the FTP name is put back.
  editor.SetFileName(name);
  std::remove(local.c_str());
  doc.ChangePending = false;
  if (doc.OnStateChanged) doc.OnStateChanged();
}

void TDocumentList::Reload(TDocument& doc, TVelTextEncoding encoding) {
  if (!doc.IsNamed) return;
  if (IsFtpName(doc.FileName())) return ReloadFromFtp(doc, encoding);
  TDocumentEditor& editor = doc.Editor();
  std::string name = doc.FileName();
  if (RefuseSpecialFile(name)) return;
  // The given encoding applies to this load; CheckExternalChange passes the document's current
  // one.
  editor.Lines().SetEncoding(encoding);
  try {
    editor.LoadFromFile(name);
  } catch (const EFileError& e) {
    ShowFileError(e);
    return;
  }
  editor.SetFileName(name);
  editor.SetModified(false);
  if (ExistingFile(name)) doc.FileTime = FileTimeOf(name);
  doc.ChangePending = false;
  if (doc.OnStateChanged) doc.OnStateChanged();
}

bool TDocumentList::CloseQuery(TDocument& doc) {
  if (doc.Editor().Modified()) {
    TDocAnswer answer;
    // During a batch, a stored "to all" answer replaces the question. After No to all, every later
    // modified document closes unsaved; after Yes to all, each one is saved. Cancel ends the
    // batch.
    if (m_state.BatchClosing) {
      answer = m_state.BatchAnswer == baNoToAll    ? daNoToAll
               : m_state.BatchAnswer == baYesToAll ? daYesToAll
                                                   : m_ui.AskSaveChanges(doc.FileName(), true);
      if (answer == daNoToAll) m_state.BatchAnswer = baNoToAll;
      if (answer == daYesToAll) m_state.BatchAnswer = baYesToAll;
      if (answer == daCancel) {
        m_state.BatchClosing = false;
        m_state.BatchAnswer = baNone;
      }
    } else {
      answer = m_ui.AskSaveChanges(doc.FileName(), false);
    }
    if (answer == daCancel) return false;
    // No closes without saving, and a save that fails or is refused keeps the document open.
    if ((answer == daYes || answer == daYesToAll) && !Save(doc)) return false;
  }
  // The caret and bookmarks are stored for every named document that closes, whether it was saved
  // or not.
  if (doc.IsNamed && Ini().ReadBool("General", "SaveBookmark", false)) StoreBookmark(doc);
  return true;
}

bool TDocumentList::Close(TDocument& doc) {
  if (!CloseQuery(doc)) return false;
  Remove(doc);
  return true;
}

void TDocumentList::CloseAll() {
  int modified = 0;
  // Batch answers are offered only when more than one document is modified.
  for (const auto& d : m_docs) modified += d->Editor().Modified() ? 1 : 0;
  if (modified > 1) {
    m_state.BatchClosing = true;
    m_state.BatchAnswer = baNone;
  }
  // Read once, because CloseQuery clears BatchClosing when the user cancels.
  const bool batch = m_state.BatchClosing;
  std::vector<TDocument*> order;
  // A snapshot is taken because Remove erases from m_docs; closing runs from the last document in
  // the list to the first.
  for (const auto& d : m_docs) order.push_back(d.get());
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!CloseQuery(**it)) {
      // In a batch, a cancel stops all closing; otherwise only that document stays open and the
      // rest are still asked.
      if (batch) break;
      continue;
    }
    Remove(**it);
  }
  m_state.BatchClosing = false;
  m_state.BatchAnswer = baNone;
}

bool TDocumentList::QueryCloseAll() {
  int modified = 0;
  for (const auto& d : m_docs) modified += d->Editor().Modified() ? 1 : 0;
  if (modified > 1) {
    m_state.BatchClosing = true;
    m_state.BatchAnswer = baNone;
  }
  bool all = true;
  // Asks in opening order without removing anything and stops at the first refusal. Documents
  // answered Yes before that refusal are already saved.
  for (const auto& d : m_docs)
    if (!CloseQuery(*d)) {
      all = false;
      break;
    }
  m_state.BatchClosing = false;
  m_state.BatchAnswer = baNone;
  return all;
}

void TDocumentList::RemoveWithoutAsking(TDocument& doc) { Remove(doc); }

void TDocumentList::Remove(TDocument& doc) {
  if (OnRemoving) OnRemoving(doc);
  auto it = std::find_if(m_docs.begin(), m_docs.end(), [&](const auto& d) { return d.get() == &doc; });
  if (it == m_docs.end()) return;
  size_t index = static_cast<size_t>(it - m_docs.begin());
  std::unique_ptr<TDocument> gone = std::move(*it);
  m_docs.erase(it);
  // The document at the same index, which is the next one, becomes active. Removing the last of
  // three documents makes index 1 active.
  if (m_active == gone.get()) m_active = m_docs.empty() ? nullptr : m_docs[std::min(index, m_docs.size() - 1)].get();
  // Ownership passes to OnDiscard; without that callback, the document is destroyed when gone
  // leaves scope.
  if (OnDiscard) OnDiscard(std::move(gone));
}

void TDocumentList::CheckExternalChange(TDocument& doc, bool applicationActive) {
  if (doc.IgnoreExternalChanges || !applicationActive || &doc != m_active) return;
  if (!doc.ChangePending) return;
  // Cleared before the remaining checks, so one outside change is handled at most once, even when
  // monitoring is off.
  doc.ChangePending = false;
  std::string name = doc.FileName();
  if (!Ini().ReadBool("General", "MonitorFile", true) || !doc.IsNamed || name.empty() || IsFtpName(name)) return;
  if (ExistingFile(name)) {
    // No sets IgnoreExternalChanges, which makes this method return at once from then on.
    if (m_ui.AskYesNo(dqReloadChanged, name))
      Reload(doc, doc.Editor().Lines().Encoding());
    else
      doc.IgnoreExternalChanges = true;
  } else if (!m_ui.AskYesNo(dqKeepDeleted, name)) {
    // Cleared so that no modified document is left in the removal path; Remove itself asks
    // nothing.
    doc.Editor().SetModified(false);
    Remove(doc);
  }
}

void TDocumentList::WriteLastFiles(TVelIniFile& ini) const {
  ini.BeginUpdate();
  ini.EraseSection("Last Files");
  // Keys are list positions, so unnamed and FTP documents leave gaps in the numbering.
  for (size_t n = 0; n < m_docs.size(); ++n) {
    const TDocument& d = *m_docs[n];
    if (d.IsNamed && !IsFtpName(d.FileName())) ini.WriteString("Last Files", std::to_string(n), d.FileName());
  }
  ini.EndUpdate();
}

void TDocumentList::PruneBookmarks() const {
  if (!Ini().ReadBool("General", "DelNonExistBookmark", true)) return;
  TBookmarkFile file;
  try {
    // Any EFileError on load or save ends the pruning with a warning.
    file.LoadFromFile(BookmarkFileName());
    file.PruneMissing();
    file.SaveToFile(BookmarkFileName());
  } catch (const EFileError& e) {
    m_ui.ShowWarningText(e.what());
  }
}

bool TDocumentList::RefuseSpecialFile(const std::string& name) {
  const TSpecialFileKind kind = SpecialFileKind(name);
  if (kind == sfkNone) return false;
  m_ui.ShowMessageNo(SpecialFileMessage(kind), name);
  return true;
}

void TDocumentList::ShowFileError(const EFileError& error) {
  if (error.SpecialKind() != sfkNone) m_ui.ShowMessageNo(SpecialFileMessage(error.SpecialKind()), error.FileName());
  else m_ui.ShowWarningText(error.what());
}

void TDocumentList::StoreBookmark(TDocument& doc) {
  TBookmarkFile file;
  try {
    // The whole file is read and written back, so the entries of other documents are kept.
    file.LoadFromFile(BookmarkFileName());
    file.Store(doc.FileName(), TBookmarkFile::ValueOf(doc.Editor()));
    file.SaveToFile(BookmarkFileName());
  } catch (const EFileError& e) {
    m_ui.ShowWarningText(e.what());
  }
}

void TDocumentList::ApplyBookmark(TDocument& doc, const std::string& name) {
  TBookmarkFile file;
  try {
    file.LoadFromFile(BookmarkFileName());
  } catch (const EFileError&) {
    return;  // an unreadable bookmark file only loses the caret position
  }
  std::string value;
  // Looked up by the shown name; a name with no entry leaves the editor as it was loaded.
  if (file.Find(name, value)) TBookmarkFile::Apply(value, doc.Editor());
}
