// The KWIC search bar's labels and the engine values they stand for (sort boxes, sort options, sort styles).
#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The entries of the Sort 1/2/3 boxes, the sort option box and the sort style box.
QStringList kwic_sort_labels();  // "5L" ... "1L", "C", "1R" ... "5R", "File", "File ID", "Row ID"
QStringList kwic_sort_options(); // "Sort to right", ..., "No sort", "Custom"
QStringList kwic_sort_styles();  // "Order by value", "Order by freq"

// swap_label: the engine value of a label. Sort labels give a column ("R1", "L2", "R0", "doc_id",
// "doc_token_id", "doc_file_name"; with right-to-left text "1R" gives "L1" and "1L" gives "R1"); sort styles
// give "freq" or "value". Anything else is returned unchanged.
QString kwic_swap_label(const QString &label, bool rightToLeft = false);

// The three sort boxes an option puts in place (reMapSortBoxes); empty for "No sort" and "Custom", which
// leave the boxes as they are.
QStringList kwic_sort_boxes_for_option(const QString &option);
// The option that three sort boxes stand for (reMapSortOptions): "Sort to right", "Sort to left" or "Custom".
QString kwic_option_for_sort_boxes(const QStringList &boxes);
