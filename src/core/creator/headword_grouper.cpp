// Maps word forms to headwords from a headword (grouping) list.
#include "creator/headword_grouper.h"

// Loads the list into a hash keyed by word form, which lookups then read without changing it.
HeadwordGrouper HeadwordGrouper::fromText(QStringView text)
{
    HeadwordGrouper grouper;
    for (QStringView rawLine : text.split(u'\n')) {
        QString line = rawLine.trimmed().toString();
        line.replace(QStringLiteral("\t->\t"), QStringLiteral("\t"));
        const QStringList fields = line.split(u'\t');
        const QString &head = fields.first();
        if (head.isEmpty())
            continue;
        // The loop includes the head itself, so a later line may remap an earlier head; lookups do
        // not follow such chains.
        for (const QString &field : fields) {
            if (!field.isEmpty())
                grouper.m_map.insert(field, head);
        }
    }
    return grouper;
}

QString HeadwordGrouper::headwordFor(QStringView type) const
{
    const QString key = type.toString();
    return m_map.value(key, key);
}
