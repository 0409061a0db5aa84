// The corpus lower-casing: what the `type_lc` columns hold and what Case-off searches and sorts compare.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Full Unicode lower-casing, the same for every language (ICU's root locale): one-to-many mappings
// ("İ" becomes "i" and a combining dot above) and the final-sigma rule ("ΟΔΟΣ" becomes "οδος",
// "ΣΟΦΙΑ" becomes "σοφια"). It is not case folding: "Straße" stays "straße" and "STRASSE" becomes
// "strasse". Pure functions, callable on any thread; text ICU cannot convert (ill-formed UTF-16 or UTF-8)
// is returned unchanged.
QString lower_case(const QString &text);
// The same over UTF-8; ASCII text is lower-cased without ICU.
QByteArray lower_case_utf8(QByteArrayView utf8);
