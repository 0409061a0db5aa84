// Parses a user's metadata condition into SQL whose literals are bound, never pasted.
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

struct MetaConditionSql {
    QString sql;              // columns written as <alias>."<column>", every literal as ?
    QVariantList bind_values; // the literals in order: integers, reals or texts
};

// The metadata condition grammar (keywords in any letter case):
//   condition := term { OR term }
//   term      := factor { AND factor }
//   factor    := NOT factor | "(" condition ")" | test
//   test      := column ( "=" | "==" | "!=" | "<>" | "<" | "<=" | ">" | ">=" ) literal
//              | column [NOT] LIKE literal [ESCAPE literal]
//              | column [NOT] GLOB literal
//              | column [NOT] IN "(" literal { "," literal } ")"
//              | column [NOT] BETWEEN literal AND literal
//              | column IS [NOT] NULL
//   column    := a name of the table's columns, bare or in double quotes
//   literal   := a number with an optional sign, or a text in single quotes ('' for ')
// Anything else is refused with a message naming the condition and what is wrong.
Result<MetaConditionSql> compile_meta_condition(const QString &condition, const QString &alias, const QString &table,
                                                const QStringList &columns);

// The entry of `names` that equals `name` exactly or, failing that, ignoring ASCII letter
// case as SQLite does for identifiers; empty when there is none.
QString find_identifier(const QStringList &names, const QString &name);
