// Auto-correct: the list of typed words and their replacements, the trigger characters, and
// the list file "autocorr.dat" (the comma-separated collection layout). The program has one
// corrector, shared by every editor; the editor itself does the replacing.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "extensions/VelCollection.h"
#include "extensions/VelCollectionStreaming.h"
#include "text/VelEditorTypes.h"

class TVelAutoCorrectItem : public TVelCollectionItem {
 public:
  static const TVelClassInfo& StaticClassInfo();
  const TVelClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  // "Typed -> ReplaceWith" when both are set.
  std::string DisplayName() const override;
  void Assign(const TVelAutoCorrectItem& source);

  std::string Typed;        // matched with letter case
  std::string ReplaceWith;  // any text but a line break
};

class TVelAutoCorrectItems : public TVelCollectionOf<TVelAutoCorrectItem> {
 public:
  TVelAutoCorrectItems() : TVelCollectionOf("TVelAutoCorrectItems") {}
  TVelAutoCorrectItem& Add(std::string typed, std::string replaceWith);
  using TVelCollectionOf::Add;
  using TVelCollection::IndexOf;
  // By Typed in the locale's case-sensitive order (letter case after everything else).
  void Sort();
  // Binary search over the sorted list for exactly these bytes; -1 when absent.
  int IndexOf(std::string_view typed) const;
  void Assign(const TVelAutoCorrectItems& source);
};

class TVelEditorAutoCorrector : public IVelAutoCorrector {
 public:
  static constexpr const char* DefaultActivationKey = " ,:.=[];(){}";
  TVelEditorAutoCorrector();

  const std::string& ActivationKey() const { return m_activationKey; }
  // A blank and ";" are always triggers: the setter adds them when missing.
  void SetActivationKey(const std::string& value);
  bool BeepOnCorrect() const { return m_beepOnCorrect; }
  void SetBeepOnCorrect(bool value) { m_beepOnCorrect = value; }
  void SetEnabled(bool value) { m_enabled = value; }
  TVelAutoCorrectItems& CorrectItems() { return m_items; }
  const TVelAutoCorrectItems& CorrectItems() const { return m_items; }
  void SetCorrectItems(const TVelAutoCorrectItems& items) { m_items.Assign(items); }

  // A missing file changes nothing. Otherwise the list is replaced by what the file holds (at
  // most MaxTypingAidFileSize bytes of it); the report tells what could not be read, and its
  // Warning is set for a file of another kind. Read errors raise EFileError.
  TVelLoadReport LoadFromFile(const std::string& fileName);
  TVelLoadReport LoadFromStream(std::istream& stream);
  // Sorts the list and writes it (safely: the old file stays whole until the new one is).
  void SaveToFile(const std::string& fileName);
  void SaveToStream(std::ostream& stream);
  std::string SaveToText();

  // IVelAutoCorrector
  bool Enabled() const override { return m_enabled; }
  bool IsTriggerChar(char c) const override { return m_triggers.Contains(c); }
  const std::string* FindReplacement(std::string_view typed) const override;
  void Corrected() override;

  // The system's beep (set by the window layer).
  std::function<void()> OnBeep;

 private:
  std::string m_activationKey;
  TCharSet m_triggers;
  bool m_beepOnCorrect = true;
  bool m_enabled = true;
  TVelAutoCorrectItems m_items;
};

// The program's one corrector: the main window loads it, every editor and the option page use it.
TVelEditorAutoCorrector& ProgramAutoCorrector();
