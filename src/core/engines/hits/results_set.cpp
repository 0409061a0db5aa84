// Implements the Results Set labels and their sample sizes.
#include "engines/hits/results_set.h"

QStringList results_set_labels()
{
    QStringList labels{QStringLiteral("All hits")};
    for (int n : {10, 50, 100, 500, 1000, 5000, 10000})
        labels << QStringLiteral("%1 random hits").arg(n);
    return labels;
}

int results_set_from_label(const QString &label)
{
    // The text before the first space is the size: "50 random hits" gives 50. "All hits" lacks the
    // phrase and gives -1, as does a size that is zero or unreadable.
    if (label.contains(QLatin1String("random hits"))) {
        bool ok = false;
        const int n = label.section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok && n > 0)
            return n;
    }
    return -1;
}
