// Find and replace in the active document from the main window's point of view: the find and
// replace dialogs, find next and previous with their questions, and find all into the results
// window. The searching is TFindController's; this class decides what the user sees.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "search/FindController.h"

class QDialog;
class QWidget;
class ISearchSettings;
class TfrmResults;

class TFindReplaceFlow : public QObject {
  Q_OBJECT

 public:
  TFindReplaceFlow(QWidget* mainWindow, TfrmResults* results, ISearchSettings* settings, QObject* parent = nullptr);

  TFindController& Controller() { return m_controller; }
  // The active document, or null when none is open.
  std::function<IFindDocument*()> ActiveDocument;

  // LastFindOptions from [Find] (the program's start).
  void LoadState();
  void ActFind();
  void ActFindNext() { FindAgain(false); }
  void ActFindPrev() { FindAgain(true); }
  void ActReplace();
  void ActFindAll();
  // Every match of the active document on the current search page; the number of matches.
  int FindAll(const std::string& text, TVelFindOptions options);
  // Find all of a name chosen in the function list: whole words, match case, no message.
  void ActFindOccurenceOf(const std::string& name);

  // Message boxes with caption "QuorEdit"; tests put their own.
  std::function<void(QWidget* owner, const QString& text)> ShowWarning;
  std::function<bool(const QString& text)> AskYesNo;
  // Called with each dialog just after it opens (tests drive the modal dialogs through it).
  std::function<void(QDialog& dialog)> OnDialogOpened;

 private:
  void FindAgain(bool backward);
  QString AutoFillText(IFindDocument* doc) const;
  // The find dialog's steps 1, 2 and 5; true when it was confirmed.
  bool RunFindDialog(IFindDocument* doc);
  void Opened(QDialog& dialog);

  QWidget* m_mainWindow;
  QPointer<TfrmResults> m_results;
  ISearchSettings* m_settings;
  TFindController m_controller;
};
