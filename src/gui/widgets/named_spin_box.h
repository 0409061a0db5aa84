// A spin box made with the object name the settings bind it by, its range, step and suffix.
#pragma once

#include <QSpinBox>
#include <QString>

inline QSpinBox *named_spin_box(const char *name, int lowest, int highest, QWidget *parent,
                                const QString &suffix = QString(), int step = 1)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(lowest, highest);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    return box;
}
