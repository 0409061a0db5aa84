// Implements the formatted KWIC cells and their plain-text form.
#include "tools/kwic/kwic_display.h"

#include <QRegularExpression>

// Turns one concordance line into three HTML texts, and such a text back into plain characters.
// The colour map is keyed by engine column; kwic_display_line gives each token column a name of
// the same form and looks its colour up there. kwic_plain_text removes the very spans that the
// helpers here add, so a new span style needs its pattern extended too.
QHash<QString, QString> kwic_sort_colours(const QString &sortOption, const QString &sort1, const QString &sort2,
                                          const QString &sort3, const QString &colour1, const QString &colour2,
                                          const QString &colour3)
{
    QHash<QString, QString> colours;
    if (sortOption == QLatin1String("No sort"))
        return colours;
    colours.insert(sort1, colour1);
    colours.insert(sort2, colour2);
    colours.insert(sort3, colour3);
    return colours;
}

namespace {

QString coloured(const QString &text, const QString &colour)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, text);
}

// With a span of 5, columns 0 to 4 become L5 to L1 and columns 5 to 9 become R0 to R4, so R0 is
// the first token of the hit.
QString columnName(int tokenColumn, int span)
{
    return tokenColumn < span ? QStringLiteral("L%1").arg(span - tokenColumn)
                              : QStringLiteral("R%1").arg(tokenColumn - span);
}

QString sized(const QString &text, int fontSize)
{
    // The text goes in last, so a percent sign with a digit in it is not taken for a place marker.
    return QStringLiteral("<span style=\"font-size:%1pt\">%2</span>").arg(fontSize).arg(text);
}

} // namespace

KwicDisplayLine kwic_display_line(const KwicLines &lines, int row, const KwicDisplayOptions &options)
{
    const int span = lines.span_size();
    // The hit starts the right half, which has only span columns, so a longer hit is cut there.
    // With a span of 5 and a hit of 2, columns 5 and 6 are the hit and 7 to 9 the right context.
    const int hitSize = std::clamp(lines.lines[size_t(row)].hit_size, 0, span);
    QString left, hit, right;
    for (int c = 0; c < 2 * span; ++c) {
        const QString name = columnName(c, span);
        const QString text = lines.cell_text(row, c).toHtmlEscaped();
        const auto colour = options.sort_colours.constFind(name);
        const bool inHit = c >= span && c < span + hitSize;
        if (inHit) {
            if (!options.hide_hit)
                hit += coloured(text, colour != options.sort_colours.constEnd() ? *colour : options.main_colour);
            // Skipped even when the hit is hidden, or its tokens would land in the right context.
            continue;
        }
        const QString part = colour != options.sort_colours.constEnd() ? coloured(text, *colour) : text;
        (c < span ? left : right) += part;
    }
    KwicDisplayLine out{sized(left, options.font_size), sized(hit, options.font_size), sized(right, options.font_size)};
    if (options.right_to_left)
        std::swap(out.left, out.right);
    return out;
}

QString kwic_plain_text(const QString &html)
{
    QString text = html;
    for (QChar &c : text) {
        if (c.isSpace())
            c = u' ';
    }
    static const QRegularExpression spans(QStringLiteral("<span style=\"(font-size|color):[^\"]*\">|</span>"));
    // The tags go before the references are decoded; otherwise a token spelled like a span tag
    // would be deleted with them.
    text.remove(spans);
    // Character references back into characters.
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#x[0-9a-fA-F]+|amp|lt|gt|quot|apos);"));
    QString out;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name == QLatin1String("amp"))
            out += u'&';
        else if (name == QLatin1String("lt"))
            out += u'<';
        else if (name == QLatin1String("gt"))
            out += u'>';
        else if (name == QLatin1String("quot"))
            out += u'"';
        else if (name == QLatin1String("apos"))
            out += u'\'';
        else {
            const char32_t codePoint =
                name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(nullptr, 16) : name.mid(1).toUInt();
            out += QString::fromUcs4(&codePoint, 1);
        }
        // Decoded characters are never scanned again, so an escaped ampersand followed by "lt;"
        // stays those characters.
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}
