// SettingsIO: keeps the widgets below an owner and the settings group of the same names equal, both ways.
//
// Construction binds every descendant of `owner` whose object name is a setting of `group`:
//   progress bar      valueChanged(int)         stores the value          setValues: setValue
//   radio button      toggled(bool)             stores the state          setValues: setChecked
//   checkable group box clicked(bool)           stores the state          setValues: setChecked
//   check box         clicked(bool)             stores the state          setValues: setChecked
//   spin box          valueChanged              stores the value          setValues: setValue
//   combo box         currentTextChanged        stores the current text   setValues: the item whose text equals
//                                               the stored text (case-insensitive); none: no current item
//   line edit         textChanged               stores the text           setValues: setText
//                     (not those named with "spinbox" or unnamed)
//   term list         signalFileListChanged(QStringList) stores the list  setValues: removeAllTerms, addTerms
//   plain text edit   textChanged               stores the plain text     setValues: setPlainText
//                     (qPlainTextEditFilterViewer is never set)
//   rich text edit    textChanged               stores the plain text     setValues: setPlainText
// Before connecting, every earlier connection of the signal used is removed (for combo boxes those
// of currentIndexChanged), except for progress bars and term lists, whose earlier connections stay;
// the connections of an earlier binder over the same widget are always removed. A tool therefore
// makes its own connections to these signals after creating its binder.
// A term list is any widget that declares the signal signalFileListChanged(QStringList) and the
// invokable methods removeAllTerms() and addTerms(QStringList).
//
// After every update the binder emits valueChanged(child); when the owner declares a signal
// valueChanged(QWidget*) it is emitted too. setValues blocks each widget's signals while setting it,
// so applying the store never feeds back. The binder is a child of the owner and lives on the GUI
// thread; the group must outlive it.
#pragma once

#include "settings/settings_group.h"

#include <QObject>
#include <QPointer>

class QWidget;

class SettingsIO : public QObject {
    Q_OBJECT
public:
    SettingsIO(QWidget *owner, SettingsGroup &group);
    ~SettingsIO() override;

    SettingsGroup &settings() const { return m_group; }
    // The bound widgets, in the owner's child order.
    QList<QWidget *> boundWidgets() const;

    // Store to widgets.
    void setValues();
    // Widget to store: `child`'s current value as the table above gives it (a plain list widget
    // stores its non-empty item texts in order).
    void updateValues(QWidget *child);
    // Widget to store with a given value (converted to the setting's kind where possible).
    void updateValues(QWidget *child, const SettingValue &value);
    // Stores a value under a setting's name; false for an unknown name or unconvertible value.
    bool assignToSetting(const QString &name, const SettingValue &value);

Q_SIGNALS:
    void valueChanged(QWidget *child);

private:
    void bind(QWidget *child);
    void apply(QWidget *child, const SettingValue &value);

    QPointer<QWidget> m_owner;
    SettingsGroup &m_group;
    QList<QPointer<QWidget>> m_widgets;
    QList<QPointer<QObject>> m_bindings; // one connection holder per bound widget, a child of it
};

// Holds one widget's connections to its binder (a child of the widget): deleting it removes
// exactly those connections. Internal to SettingsIO.
class SettingsBinding : public QObject {
    Q_OBJECT
public:
    SettingsBinding(SettingsIO *binder, QWidget *widget);

public Q_SLOTS:
    void onTermsChanged(const QStringList &terms);

private:
    SettingsIO *m_binder;
    QWidget *m_widget;
};
