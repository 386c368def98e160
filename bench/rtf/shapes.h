// Small RTF documents whose shape, not their size, once made reading slow:
// long numbered lists, tables of very uneven rows, tables whose column edges
// drift by a few twips from row to row, and thousands of fonts in use.
#pragma once

#include <QByteArray>

namespace shapes {

// `items` paragraphs of one Word list (\ls) numbered 1., 2., ...
QByteArray wordNumberedList(int items);

// `items` paragraphs numbered by RichEdit's \pn, as WordPad writes them.
QByteArray pnNumberedList(int items);

// `tables` tables, each of one row of 256 cells and `narrowRows` rows of one.
QByteArray wideRowTables(int tables, int narrowRows);

// A table of `rows` rows of five cells whose right edges vary by up to
// ±`drift` twips from row to row.
QByteArray driftingEdgesTable(int rows, int drift);

// A font table of `fonts` fonts and a word in each of them.
QByteArray manyFonts(int fonts);

} // namespace shapes
