// The open documents and what happens to them: open, new, save (with backups), close with the
// questions that protect unsaved work, bookmarks, external changes. Windows show these
// documents; the questions go out through TDocumentUi so all of it runs headless in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DocumentEditor.h"
#include "extensions/VelCodeTemplates.h"
#include "text/FileIO.h"

class TQuorEdit;
class TVelIniFile;

enum TDocAnswer { daYes, daNo, daCancel, daNoToAll, daYesToAll };

// Questions and reports of document operations; message numbers are catalogue numbers.
enum TDocQuestion {
  dqLargeFile = 330,     // arg: file name; Yes/No
  dqReloadChanged = 23,  // arg: file name; Yes/No
  dqKeepDeleted = 22,    // arg: file name; Yes/No
  dqConvertNull = 77,    // arg: file name; Yes/No, default No: the file being opened holds NUL bytes
  dqSaveReadOnly = -1,   // arg: file name; Yes/No, default No
  dqSaveLossy = -2       // arg: file name; Yes/No, default No (characters the code page lacks)
};

class TDocumentUi {
 public:
  virtual ~TDocumentUi() = default;
  // Message 49 for name; batch adds the "No to all" and "Yes to all" buttons.
  virtual TDocAnswer AskSaveChanges(const std::string& name, bool batch) = 0;
  virtual bool AskYesNo(TDocQuestion question, const std::string& arg) = 0;
  // Message 79 (name of no existing file), 69 (conversion failed), 340–342 (FileKindMessage).
  virtual void ShowMessageNo(int messageNo, const std::string& arg) = 0;
  // A ready text: the locked-file text of IsFileLocked or an error's text.
  virtual void ShowWarningText(const std::string& text) = 0;
  // The save dialog; empty when cancelled. initialName: the document's name part.
  virtual std::string ChooseSaveName(const std::string& initialName) = 0;
};

// Catalogue message refusing a name that is no regular file: 340 a FIFO, 341 a device, 342 a
// socket (TSpecialFileKind 1–3); 0 for sfkNone.
int SpecialFileMessage(TSpecialFileKind kind);

std::string BackupFileName(const std::string& fileName, int backupMode);
// Copies file to its backup (in backupFolder when given), keeping the original's mode.
void MakeBackup(const std::string& fileName, int backupMode, const std::string& backupFolder);
// [Code Templates] and [Syntax]: the file of the first entry one of whose masks is "*" + ext.
std::string TemplateFileFor(const TVelIniFile& ini, const std::string& ext, const std::string& folder);
std::string SyntaxFileFor(const TVelIniFile& ini, const std::string& ext, const std::string& folder);
// The first part of every file-dialog filter: "Description(Masks)|Masks|" per [Syntax] line.
std::string BuiltInFilterList(const TVelIniFile& ini);
// Status bar panel 8: "ANSI"/"ULE"/"UBE"/"U8" + "-DOS"/"-UNIX"/"-MAC".
std::string EncodingStatusText(TVelTextEncoding encoding, TVelLineBreakStyle style);
// Local names compare exactly; FTP names without regard to case.
bool SameDocumentName(const std::string& a, const std::string& b);
std::int64_t FileTimeOf(const std::string& fileName);  // nanoseconds; 0 when missing
// The Hangul code a file is opened in: Johab when [General] AlwaysLoadByJoHab says so, else
// when its text reads as Johab (then *detected is set), else Wansung.
TVelEditorCodeType OpeningHangulCode(const TVelIniFile& ini, const std::string& fileName, bool* detected = nullptr);

// Documents named "FTP:site:path" travel through this; the FTP window provides it. Each call
// reports its own failures to the user.
class TDocumentFtp {
 public:
  virtual ~TDocumentFtp() = default;
  // A new temporary file holding the download; empty when it failed or was cancelled.
  virtual std::string DownloadToTemp(const std::string& ftpName) = 0;
  virtual bool UploadTo(const std::string& localFile, const std::string& ftpName) = 0;
};

class TDocument {
 public:
  explicit TDocument(std::unique_ptr<TDocumentEditor> editor) : m_editor(std::move(editor)) {}
  TDocumentEditor& Editor() { return *m_editor; }
  const TDocumentEditor& Editor() const { return *m_editor; }
  std::string FileName() const { return m_editor->FileName(); }

  bool IsNamed = false;
  bool FontChanged = false;
  bool IsResultDocument = false;
  bool ChangePending = false;
  bool IgnoreExternalChanges = false;
  bool JohabDetected = false;  // opened as Johab because its text read as Johab, not by choice
  std::int64_t FileTime = 0;
  std::string TemplateFile;
  std::string SyntaxFile;
  // The document's code templates (made on first use), read from TemplateFile.
  TVelCodeTemplates& CodeTemplates();
  std::function<void()> OnStateChanged;  // name, modified or read-only changed

  bool IsFileChanged() const;
  // The window caption: the name, "*" while modified.
  std::string Caption() const;

 private:
  std::unique_ptr<TDocumentEditor> m_editor;
  std::unique_ptr<TVelCodeTemplates> m_codeTemplates;
};

class TDocumentList {
 public:
  TDocumentList(TQuorEdit& state, TDocumentUi& ui);

  // Creates the editor of a new document (the GUI gives its widget-backed editor).
  std::function<std::unique_ptr<TDocumentEditor>()> EditorFactory;
  std::function<void(TDocument&)> OnAdded;     // show its window
  std::function<void(TDocument&)> OnRemoving;  // its window goes
  // Takes a removed document over (its window may still need it until it is gone itself);
  // without a handler the document is freed at once.
  std::function<void(std::unique_ptr<TDocument>)> OnDiscard;
  std::function<void(TDocument&)> OnActivate;  // bring its window to the front
  std::function<void(TDocument&)> OnActiveChanged;  // a document's window was activated
  // At the end of every save and save-as, whether or not the file was written.
  std::function<void(TDocument&)> OnSaved;
  std::function<void(const std::string&)> OnAddMru;  // recently-used file list
  std::string UntitledPrefix = "Untitled";     // catalogue message 70
  // Names that are no documents: project groups (.qpj) and user-tool files (.qut). Without a
  // handler such a file opens as a document. fromHandOver: the name came from another process.
  std::function<void(const std::string&)> OnOpenProjectGroup;
  std::function<void(const std::string&, bool fromHandOver)> OnImportTools;
  // Without it FTP names cannot be opened or saved (the user is told so).
  TDocumentFtp* Ftp = nullptr;

  const std::vector<std::unique_ptr<TDocument>>& Items() const { return m_docs; }  // selector order
  TDocument* Active() const { return m_active; }
  void SetActive(TDocument* doc);
  TDocument* FindDocument(const std::string& name) const;

  TDocument* CreateDocument(const std::string& path, const std::string& name, bool load);
  // Open (or bring forward) a file; asks before a large file. Returns the document or null.
  TDocument* OpenDocument(const std::string& name);
  // prefix: the name's first part (UntitledPrefix when empty); result documents have their own.
  TDocument* NewFile(const std::string& extension = {}, const std::string& prefix = {});
  // Start-up and forwarded names: dispatch by kind (see OpenByName / ReceiveArgument).
  TDocument* OpenByName(const std::string& fileName, const std::string& suffix);
  void ReceiveArgument(const std::string& arg, const std::string& currentFolder = {});

  bool Save(TDocument& doc);
  bool SaveAs(TDocument& doc);
  // Uploads the document under ftpName; on success the document takes that name.
  bool SaveToFtp(TDocument& doc, const std::string& ftpName);
  void Reload(TDocument& doc, TVelTextEncoding encoding);
  // The document's own close question (and bookmark keeping). True when it may close.
  bool CloseQuery(TDocument& doc);
  bool Close(TDocument& doc);  // asks, then removes
  void CloseAll();
  // The main window's question before the program ends: every document, in order.
  bool QueryCloseAll();
  void RemoveWithoutAsking(TDocument& doc);
  void CheckExternalChange(TDocument& doc, bool applicationActive);

  // Program end: [Last Files] in selector order; bookmarks.dat pruning.
  void WriteLastFiles(TVelIniFile& ini) const;
  void PruneBookmarks() const;
  std::string BookmarkFileName() const;

 private:
  TVelIniFile Ini() const;
  // Shows the catalogue's refusal when name is a FIFO, device or socket; true when it was one.
  bool RefuseSpecialFile(const std::string& name);
  // A file error in the catalogue's words where it has some, else the error's own text.
  void ShowFileError(const EFileError& error);
  void StoreBookmark(TDocument& doc);
  void ApplyBookmark(TDocument& doc, const std::string& name);
  void Remove(TDocument& doc);
  bool UploadDocument(TDocument& doc, const std::string& ftpName);
  void ReloadFromFtp(TDocument& doc, TVelTextEncoding encoding);
  bool FtpAvailable(const std::string& name);
  TQuorEdit& m_state;
  TDocumentUi& m_ui;
  std::vector<std::unique_ptr<TDocument>> m_docs;
  TDocument* m_active = nullptr;
};
