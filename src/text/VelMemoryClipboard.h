// A clipboard held in memory: the headless stand-in for tests, scripts and tools.
#pragma once

#include <string>

#include "text/VelEditorTypes.h"

class TVelMemoryClipboard : public IVelClipboard {
 public:
  bool HasText() const override { return m_hasText; }
  std::string GetText() const override { return m_text; }
  bool IsColumnBlock() const override { return m_column; }
  void SetText(std::string_view text, bool columnBlock) override {
    m_text.assign(text);
    m_hasText = true;
    m_column = columnBlock;
  }
  void Clear() {
    m_text.clear();
    m_hasText = false;
    m_column = false;
  }

 private:
  std::string m_text;
  bool m_hasText = false;
  bool m_column = false;
};
