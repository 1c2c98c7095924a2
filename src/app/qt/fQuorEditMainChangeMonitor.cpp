// Files changed by other programs: the main window's change notifier watches the folders of the
// open documents and hands each report to the documents, which ask about the change when they
// are (or next become) the active document.
#include "app/qt/fQuorEditMain.h"

#include <QApplication>

#include <algorithm>

#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"
#include "controls/qt/VelShellNotifyQt.h"

namespace {
bool ApplicationActive() { return QApplication::applicationState() == Qt::ApplicationActive; }
}  // namespace

void TfrmQuorEditMain::InstallChangeMonitor() {
  m_shellNotify = new TVelShellNotifyQt(this);
  m_shellNotify->setObjectName(QStringLiteral("SHNotify"));
  m_shellNotify->SetRootFolder(artDrives);
  TVelShellNotify& n = *m_shellNotify;
  n.OnUpdate = [this](TVelShellNotify*, const std::string& path) {
    TDocument* doc = m_documents.FindDocument(path);
    // Our own saves move the file time along with them: nothing to ask.
    if (doc && (doc->IsFileChanged() || !ExistingFile(path))) DocumentChangedOnDisk(*doc);
  };
  n.OnRename = [this](TVelShellNotify*, const std::string& oldPath, const std::string&) {
    if (TDocument* doc = m_documents.FindDocument(oldPath)) DocumentChangedOnDisk(*doc);
  };
  n.OnDelete = [this](TVelShellNotify*, const std::string& path) {
    // Asked about when the document is next checked (a save that replaces the file deletes it
    // for a moment, and the folder report that follows finds it again).
    if (TDocument* doc = m_documents.FindDocument(path)) doc->ChangePending = true;
  };
  n.OnUpdateDir = [this](TVelShellNotify*, const std::string&) {
    // Atomic saves by other programs (a new file renamed over the old) show up here.
    std::vector<TDocument*> docs;
    for (const auto& d : m_documents.Items()) docs.push_back(d.get());
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
      TDocument* doc = *it;
      // A question about an earlier one may have closed this document.
      const auto& now = m_documents.Items();
      if (std::none_of(now.begin(), now.end(), [doc](const auto& d) { return d.get() == doc; })) continue;
      if (!doc->ChangePending && doc->IsNamed && doc->IsFileChanged()) DocumentChangedOnDisk(*doc);
    }
  };
  n.OnError = [](TVelShellNotify*, const std::string&) {
    // A limit of the system's watches: documents past it are still checked on activation.
  };
}

void TfrmQuorEditMain::DocumentChangedOnDisk(TDocument& doc) {
  doc.ChangePending = true;
  m_documents.CheckExternalChange(doc, ApplicationActive());
}

void TfrmQuorEditMain::SetMonitorFiles(bool on) {
  m_monitorFiles = on;
  m_shellNotify->SetActive(on);
}

void TfrmQuorEditMain::WatchDocument(const TDocument& doc) {
  const std::string name = doc.FileName();
  const std::string folder = doc.IsNamed && !IsFtpName(name) ? ExtractFileDir(name) : std::string();
  std::string& watched = m_watchedFolders[&doc];
  if (watched == folder) return;
  if (!watched.empty()) m_shellNotify->RemoveWatch(watched);
  watched = folder;
  if (!folder.empty()) m_shellNotify->AddWatch(folder);
}

void TfrmQuorEditMain::UnwatchDocument(const TDocument& doc) {
  auto it = m_watchedFolders.find(&doc);
  if (it == m_watchedFolders.end()) return;
  if (!it->second.empty()) m_shellNotify->RemoveWatch(it->second);
  m_watchedFolders.erase(it);
}
