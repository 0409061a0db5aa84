// Derives the list types (word-form views) that a corpus offers from its indexer type.
#include "db/list_types.h"

// Works out which word-form views a corpus can offer and how each is ordered, shown and split into
// columns. The indexer type is cut at "_" into lower-case parts, combined views are added for the
// columns present, and order_list_types() puts the result in a fixed order: "type_pos" gives type,
// type+pos, pos. The other two functions each take a single list type, one for its display form
// and one for its columns.
QStringList create_list_types(const QString &indexerType, bool wordAndKeyword)
{
    QStringList types;
    for (const QString &part : indexerType.split(QLatin1Char('_')))
        types << part.toLower();

    const auto has = [&types](const char *name) { return types.contains(QLatin1String(name)); };
    const auto add = [&types](const char *name) {
        if (!types.contains(QLatin1String(name)))
            types << QLatin1String(name);
    };

    // Must run before the checks below, which look only for "type": "word_pos" gets type+pos this
    // way.
    if (has("word")) {
        types.removeAll(QStringLiteral("word"));
        add("type");
    }
    if (has("type") && has("pos") && !has("type+pos")) {
        add("type+pos");
        if (wordAndKeyword)
            add("type+[pos]");
    }
    if (has("type") && has("headword") && !has("type+headword")) {
        add("type+headword");
        if (wordAndKeyword)
            add("headword+[type]");
    }
    if (has("type") && has("pos") && has("headword") && !has("type+pos+headword")) {
        add("type+pos+headword");
        if (wordAndKeyword)
            add("headword+[type]+[pos]");
    }
    // Needs no "type": "pos_headword" gives pos, headword, headword+pos.
    if (has("pos") && has("headword") && !has("headword+pos")) {
        add("headword+pos");
        if (wordAndKeyword)
            add("headword+[pos]");
    }

    return order_list_types(types);
}

QStringList order_list_types(const QStringList &types)
{
    static const QStringList kOrder{QStringLiteral("type"),
                                    QStringLiteral("type+pos"),
                                    QStringLiteral("type+[pos]"),
                                    QStringLiteral("type+headword"),
                                    QStringLiteral("type+pos+headword"),
                                    QStringLiteral("pos"),
                                    QStringLiteral("headword"),
                                    QStringLiteral("headword+[type]"),
                                    QStringLiteral("headword+pos"),
                                    QStringLiteral("headword+[pos]"),
                                    QStringLiteral("headword+[type]+[pos]")};
    QStringList ordered;
    for (const QString &t : types) {
        if (!kOrder.contains(t) && !ordered.contains(t))
            ordered << t;
    }
    // Walking kOrder instead of the input both sorts the known names and drops their repeats.
    for (const QString &t : kOrder) {
        if (types.contains(t))
            ordered << t;
    }
    return ordered;
}

QString list_type_display(const QString &listType)
{
    // Lower-casing first lets a form that is already displayed, such as "Type+[POS]", come out
    // unchanged.
    QString out = listType.toLower();
    bool wordStart = true;
    for (QChar &c : out) {
        if (c.isLetter()) {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            // Any non-letter starts a new word, so both "+" and "[" lead to a capital.
            wordStart = true;
        }
    }
    return out.replace(QStringLiteral("Pos"), QStringLiteral("POS"));
}

QStringList list_type_fields(const QString &listType)
{
    static const QStringList known{QStringLiteral("type"), QStringLiteral("pos"), QStringLiteral("headword")};
    QStringList parts = listType.split(QLatin1Char('+'));
    for (const QString &part : parts) {
        // Bracketed parts are not known names, so "headword+[type]" falls back to the type alone.
        // The match is case-sensitive, so the display form "Type+POS" does too.
        if (!known.contains(part))
            return {QStringLiteral("type")};
    }
    return parts;
}
