// Compares texts run by run: digits as numbers, everything else by its lower-cased text.
#include "text/natural_order.h"

#include <algorithm>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The run starting at `pos` that is (digits) or is not (!digits) made of digits; `pos` moves past it.
QStringView takeRun(const QString &text, qsizetype &pos, bool digits)
{
    const qsizetype start = pos;
    while (pos < text.size() && isDigit(text.at(pos)) == digits)
        ++pos;
    return QStringView(text).mid(start, pos - start);
}

// Whole numbers of any length: leading zeros dropped, then the longer is larger, then digit by digit.
int compareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

bool natural_order_less(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    for (bool digits = false;; digits = !digits) {
        const bool aEnd = i >= a.size(), bEnd = j >= b.size();
        if (aEnd || bEnd) {
            // The runs so far are equal: the text with fewer runs comes first. A text that ends after a
            // run of non-digits still has its (empty) run of digits to come, which ends it too.
            return aEnd && !bEnd;
        }
        const QStringView x = takeRun(a, i, digits);
        const QStringView y = takeRun(b, j, digits);
        const int c = digits ? compareNumbers(x, y) : x.toString().toLower().compare(y.toString().toLower());
        if (c != 0)
            return c < 0;
    }
}

void natural_order_sort(QStringList &texts) { std::stable_sort(texts.begin(), texts.end(), natural_order_less); }
