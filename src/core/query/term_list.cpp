// Reads, orders and joins the term lists of the advanced search.
#include "query/term_list.h"

#include "text/natural_order.h"

#include <QSet>

QStringList terms_from_text(const QString &text)
{
    QStringList terms;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString term = line.trimmed();
        // Text that ends in a line feed leaves an empty last piece, dropped here: "walk\n\n run
        // \r\n" gives {walk, run}.
        if (!term.isEmpty())
            terms << term;
    }
    return terms;
}

QStringList add_terms(const QStringList &terms, const QStringList &added)
{
    QStringList out;
    QSet<QString> seen;
    for (const QStringList *list : {&terms, &added}) {
        for (const QString &term : *list) {
            // The comparison is exact, so "Walk" and "walk" both stay, and so does "walk " with
            // its blank.
            if (!seen.contains(term)) {
                seen.insert(term);
                out << term;
            }
        }
    }
    natural_order_sort(out);
    return out;
}

QString join_terms(const QStringList &terms)
{
    QStringList trimmed;
    trimmed.reserve(terms.size());
    for (const QString &term : terms)
        trimmed << term.trimmed();
    // QueryProcessor cuts a search text at "||", so {" walk ", "run"} becomes "walk||run", two
    // alternatives.
    return trimmed.join(QStringLiteral("||"));
}
