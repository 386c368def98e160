// Helpers of the analysis plug-ins' word dialogs: the text the user selected in
// the document window, and an entry field that takes words in upper case.
#pragma once

#include <QString>

#include <string>

class QLineEdit;
class QWidget;

namespace pluginkit {

// The selection of the document window's editor (its child QTextEdit named
// "Editor"), with line and paragraph breaks as blanks; empty without an
// editor or a selection.
QString selectedText(QWidget *documentWindow);

// Makes the entry field show and return what is typed or pasted in upper
// case, the way the word dialogs take words.
void makeUpperCase(QLineEdit *edit);

// Text in the plug-ins' byte form (Windows-1251) and back. A character the
// code page lacks becomes '?', which no analysis accepts.
std::string toCp1251(const QString &text);
QString fromCp1251(const std::string &bytes);

// A line of HTML in Windows-1251: a character the code page lacks (the stress
// mark over a vowel, a letter of another alphabet) becomes a numeric character
// reference, so a page without a character-set declaration still shows it.
std::string toCp1251Html(const QString &html);

} // namespace pluginkit
