// The user's Thunar custom actions (uca.xml): a well-formedness check, and adding or taking out
// one action so that everything else in the file stays byte for byte.
#pragma once

#include <string>

// An empty action list as Thunar writes one.
std::string EmptyThunarActions();
// True when text is a well-formed XML document whose root element is <actions>.
bool IsThunarActionList(const std::string& text);
// The file with the action block placed just before the closing </actions>; an action with
// the same unique id is taken out first, so doing it twice leaves one.
std::string WithThunarAction(const std::string& text, const std::string& block, const std::string& uniqueId);
// The file without the <action> element holding <unique-id>uniqueId</unique-id>, together with
// the whitespace that led up to it on its line and the line break after it.
std::string WithoutThunarAction(const std::string& text, const std::string& uniqueId);
