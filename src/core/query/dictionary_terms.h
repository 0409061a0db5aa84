// Search texts cut into the words of a corpus built with dictionary word breaks.
#pragma once

#include <QString>

class DictionaryWordBreaker;

// The search text with every typed term that holds text of a script written without spaces cut where such a
// corpus cuts its words (tokens/word_breaks.h): "子曰" becomes the phrase "子 曰" where ICU finds two words there,
// "abc中国" becomes "abc 中国". Terms stay as typed where they are not a plain word: every term in Regex mode (the
// pattern is the user's own), a term with wildcards (# ? * + [ , ]: it matches inside one token), a headword
// form {...}, a term with tag or headword parts (an underscore), and a whole piece between blanks that holds a
// backslash escape. The alternatives "||" (each judged on its own) and the whitespace between the terms are kept,
// so the query language reads the result as it reads any text.
QString cut_terms_by_dictionary(const QString &searchText, bool regex, DictionaryWordBreaker &breaker);
