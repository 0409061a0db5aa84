// Derives the list types (word-form views) that a corpus offers from its indexer type.
#pragma once

#include <QStringList>

// `indexerType` is the `indexer_type` of `corpus_info` ("word", "type", "type_pos",
// "type_pos_headword", or a word list's column names joined by "_"). With `wordAndKeyword`
// the bracketed summaries of the Word and Keyword tools are added ("type+[pos]", ...).
QStringList create_list_types(const QString &indexerType, bool wordAndKeyword = false);
// The list types without repeats in the order the list-type boxes show them: type, type+pos, type+[pos],
// type+headword, type+pos+headword, pos, headword, headword+[type], headword+pos, headword+[pos],
// headword+[type]+[pos]; names outside that list come first, in their given order.
QStringList order_list_types(const QStringList &types);
// The form a list-type box shows and stores: every word in title case, "Pos" written "POS"
// ("type+[pos]" -> "Type+[POS]").
QString list_type_display(const QString &listType);
// The corpus columns a list type shows before a token's trailing text, in order ("type", "pos", "headword"):
// type+pos gives {"type", "pos"}, shown joined with "_". A list type with any other part shows the type.
QStringList list_type_fields(const QString &listType);
