// The result record of the engines whose result is one table: column names and rows in display order.
#pragma once

#include <QMetaType>
#include <QStringList>
#include <QVariantList>

struct TableResult {
    QStringList columns;      // header texts, left to right
    QList<QVariantList> rows; // one value per column, in display order
};
Q_DECLARE_METATYPE(TableResult)
