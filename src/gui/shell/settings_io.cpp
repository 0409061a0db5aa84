// Binding of widgets to the settings of the same name: connections per widget kind, store to widgets and back.
#include "shell/settings_io.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

namespace {

// Object name of the connection holder that a binder puts under each widget it binds.
const char kBindingName[] = "lexoria_settings_binding";

// Recognises a term list by its signal and methods rather than by its class, so any widget with
// all three qualifies. The signatures must be in Qt's normalised form: "QStringList", not "const
// QStringList &". The two methods are the ones apply() invokes by name.
bool isTermList(const QWidget *widget)
{
    const QMetaObject *meta = widget->metaObject();
    return meta->indexOfSignal("signalFileListChanged(QStringList)") >= 0
           && meta->indexOfMethod("removeAllTerms()") >= 0 && meta->indexOfMethod("addTerms(QStringList)") >= 0;
}

// Leaves out unnamed line edits and the one inside a spin box, which Qt names
// "qt_spinbox_lineedit"; the spin box itself is bound instead.
bool isBoundLineEdit(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) && !widget->objectName().isEmpty()
           && !widget->objectName().contains(QLatin1String("spinbox"));
}

} // namespace

// A holder that is the context or receiver of a widget's connections: deleting it cuts them all at
// once. As a child of the widget it also dies with it.
SettingsBinding::SettingsBinding(SettingsIO *binder, QWidget *widget)
    : QObject(widget), m_binder(binder), m_widget(widget)
{
    // The fixed name lets a later binder find this holder and remove it.
    setObjectName(QLatin1String(kBindingName));
}

// A real slot, because the term list's signal is connected by its text signature and cannot take a
// lambda.
void SettingsBinding::onTermsChanged(const QStringList &terms) { m_binder->updateValues(m_widget, terms); }

// Binds each descendant, at any depth, whose object name is a key in the group. Widgets added to
// the owner later are not picked up here. Binding does not load any values; setValues() does that.
SettingsIO::SettingsIO(QWidget *owner, SettingsGroup &group) : QObject(owner), m_owner(owner), m_group(group)
{
    for (const char *signature : {"valueChanged(QWidget*)", "valueChanged(QObject*)"}) {
        if (owner->metaObject()->indexOfSignal(signature) >= 0) {
            // String-based connect() expects the code that the SIGNAL macro puts in front of a
            // signature, hence the "2".
            connect(this, SIGNAL(valueChanged(QWidget *)), owner, QByteArray("2").append(signature).constData());
            break;
        }
    }
    for (QWidget *child : owner->findChildren<QWidget *>()) {
        if (m_group.contains(child->objectName()))
            bind(child);
    }
}

// The lambdas hold a raw pointer to this binder, so their connections must end with it. A holder
// already removed by its widget or by a later binder reads as null, and deleting null does
// nothing.
SettingsIO::~SettingsIO()
{
    for (const QPointer<QObject> &binding : std::as_const(m_bindings))
        delete binding.data();
}

QList<QWidget *> SettingsIO::boundWidgets() const
{
    QList<QWidget *> widgets;
    // Widgets may be destroyed before the binder; their pointers then read as null and are left
    // out.
    for (const QPointer<QWidget> &widget : m_widgets)
        if (widget)
            widgets << widget.data();
    return widgets;
}

// Connects the widget's change signal to updateValues(), choosing the signal by widget kind. The
// last binder wins: an earlier one still lists the widget in m_widgets, but no longer hears its
// changes.
void SettingsIO::bind(QWidget *child)
{
    // The connections of an earlier binder over this widget go first.
    for (QObject *earlier : child->findChildren<QObject *>(QLatin1String(kBindingName), Qt::FindDirectChildrenOnly))
        delete earlier;
    auto *binding = new SettingsBinding(this, child);

    if (auto *bar = qobject_cast<QProgressBar *>(child)) {
        connect(bar, &QProgressBar::valueChanged, binding, [this, bar](int value) { updateValues(bar, value); });
    } else if (auto *radio = qobject_cast<QRadioButton *>(child)) {
        // Here and in the similar calls below, the two nullptr arguments drop every receiver of
        // this signal, not just earlier bindings. Other code that listens to the same signal must
        // therefore connect after binding.
        disconnect(radio, &QAbstractButton::toggled, nullptr, nullptr);
        // Uses toggled, since a radio button is also switched off when a sibling is chosen,
        // without being clicked itself.
        connect(radio, &QAbstractButton::toggled, binding, [this, radio](bool on) { updateValues(radio, on); });
    } else if (auto *check = qobject_cast<QCheckBox *>(child)) {
        disconnect(check, &QAbstractButton::clicked, nullptr, nullptr);
        // clicked comes from user action only, so setChecked() called from code does not write to
        // the store.
        connect(check, &QAbstractButton::clicked, binding, [this, check](bool on) { updateValues(check, on); });
    } else if (auto *box = qobject_cast<QGroupBox *>(child); box && box->isCheckable()) {
        disconnect(box, &QGroupBox::clicked, nullptr, nullptr);
        connect(box, &QGroupBox::clicked, binding, [this, box](bool on) { updateValues(box, on); });
    } else if (auto *real = qobject_cast<QDoubleSpinBox *>(child)) {
        disconnect(real, &QDoubleSpinBox::valueChanged, nullptr, nullptr);
        connect(real, &QDoubleSpinBox::valueChanged, binding,
                [this, real](double value) { updateValues(real, value); });
    } else if (auto *spin = qobject_cast<QSpinBox *>(child)) {
        disconnect(spin, &QSpinBox::valueChanged, nullptr, nullptr);
        connect(spin, &QSpinBox::valueChanged, binding, [this, spin](int value) { updateValues(spin, value); });
    } else if (auto *combo = qobject_cast<QComboBox *>(child)) {
        disconnect(combo, &QComboBox::currentIndexChanged, nullptr, nullptr);
        // Stores the text rather than the index, so text typed into an editable box is recorded
        // too.
        connect(combo, &QComboBox::currentTextChanged, binding,
                [this, combo](const QString &text) { updateValues(combo, text); });
    } else if (isBoundLineEdit(child)) {
        auto *edit = static_cast<QLineEdit *>(child);
        disconnect(edit, &QLineEdit::textChanged, nullptr, nullptr);
        connect(edit, &QLineEdit::textChanged, binding,
                [this, edit](const QString &text) { updateValues(edit, text); });
    } else if (isTermList(child)) {
        connect(child, SIGNAL(signalFileListChanged(QStringList)), binding, SLOT(onTermsChanged(QStringList)));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(child)) {
        disconnect(plain, &QPlainTextEdit::textChanged, nullptr, nullptr);
        // textChanged carries no text, so it is read from the widget.
        connect(plain, &QPlainTextEdit::textChanged, binding,
                [this, plain] { updateValues(plain, plain->toPlainText()); });
    } else if (auto *rich = qobject_cast<QTextEdit *>(child)) {
        disconnect(rich, &QTextEdit::textChanged, nullptr, nullptr);
        connect(rich, &QTextEdit::textChanged, binding, [this, rich] { updateValues(rich, rich->toPlainText()); });
    } else {
        // Without a connection the holder has no use. The widget is not listed either, so
        // setValues() skips it.
        delete binding; // a widget kind that is not bound
        return;
    }
    m_widgets << child;
    m_bindings << binding;
}

// Copies the store into the bound widgets. A widget whose setting has no value keeps what it
// shows.
void SettingsIO::setValues()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_widgets)) {
        if (!widget)
            continue;
        const std::optional<SettingValue> value = m_group.value(widget->objectName());
        if (value) {
            // Without the blocker, each change made here would return through updateValues() and
            // be announced as a user edit. Its scope is one widget and one pass of the loop.
            const QSignalBlocker blocker(widget.data());
            apply(widget, *value);
        }
    }
}

// Sets one widget from a stored value, by kind. Numbers are converted first, and a failed
// conversion leaves the widget as it was. Buttons and group boxes accept only a real Bool, so a
// stored number does not switch them.
void SettingsIO::apply(QWidget *child, const SettingValue &value)
{
    const auto as = [&value](SettingKind kind) { return convertSetting(value, kind); };
    if (auto *bar = qobject_cast<QProgressBar *>(child)) {
        if (const auto number = as(SettingKind::Int))
            bar->setValue(std::get<int>(*number));
    } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
        if (kindOf(value) == SettingKind::Bool)
            button->setChecked(std::get<bool>(value));
    } else if (auto *box = qobject_cast<QGroupBox *>(child)) {
        if (kindOf(value) == SettingKind::Bool)
            box->setChecked(std::get<bool>(value));
    } else if (auto *real = qobject_cast<QDoubleSpinBox *>(child)) {
        if (const auto number = as(SettingKind::Real))
            real->setValue(std::get<double>(*number));
    } else if (auto *spin = qobject_cast<QSpinBox *>(child)) {
        if (const auto number = as(SettingKind::Int))
            spin->setValue(std::get<int>(*number));
    } else if (auto *combo = qobject_cast<QComboBox *>(child)) {
        const QString text = settingToText(value);
        // The first item that matches regardless of case wins: with items "Word" and "POS", a
        // stored "pos" selects index 1. No match leaves -1, which deselects.
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
                found = i;
        combo->setCurrentIndex(found);
        // An editable box keeps showing the stored text even when no item holds it.
        if (found < 0 && combo->isEditable())
            combo->setEditText(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(child)) {
        edit->setText(settingToText(value));
    } else if (isTermList(child)) {
        const auto list = as(SettingKind::List);
        // Old terms go first and in every case, so an empty list, or a value that is not
        // convertible to one, leaves the widget empty.
        QMetaObject::invokeMethod(child, "removeAllTerms");
        if (list && !std::get<QStringList>(*list).isEmpty())
            QMetaObject::invokeMethod(child, "addTerms", Q_ARG(QStringList, std::get<QStringList>(*list)));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(child)) {
        // This one viewer is not filled from the store.
        if (plain->objectName() != QLatin1String("qPlainTextEditFilterViewer"))
            plain->setPlainText(settingToText(value));
    } else if (auto *rich = qobject_cast<QTextEdit *>(child)) {
        rich->setPlainText(settingToText(value));
    }
}

// Reads the widget's present state and passes it to the overload below, for use when no signal has
// delivered the value. Other widget kinds change nothing and emit nothing.
void SettingsIO::updateValues(QWidget *child)
{
    if (auto *list = qobject_cast<QListWidget *>(child)) {
        QStringList texts;
        // Keeps row order and skips blank rows: "a", "", "b" is stored as "a", "b".
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->text().isEmpty())
                texts << list->item(i)->text();
        updateValues(child, texts);
    } else if (auto *bar = qobject_cast<QProgressBar *>(child)) {
        updateValues(child, bar->value());
    } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
        updateValues(child, button->isChecked());
    } else if (auto *box = qobject_cast<QGroupBox *>(child)) {
        updateValues(child, box->isChecked());
    } else if (auto *real = qobject_cast<QDoubleSpinBox *>(child)) {
        updateValues(child, real->value());
    } else if (auto *spin = qobject_cast<QSpinBox *>(child)) {
        updateValues(child, spin->value());
    } else if (auto *combo = qobject_cast<QComboBox *>(child)) {
        updateValues(child, combo->currentText());
    } else if (auto *edit = qobject_cast<QLineEdit *>(child)) {
        updateValues(child, edit->text());
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(child)) {
        updateValues(child, plain->toPlainText());
    } else if (auto *rich = qobject_cast<QTextEdit *>(child)) {
        updateValues(child, rich->toPlainText());
    }
}

// All changes, from signals or from the overload above, end here. The store is updated before the
// signal goes out, so listeners can already read the new value. The signal follows whatever
// assignToSetting returns.
void SettingsIO::updateValues(QWidget *child, const SettingValue &value)
{
    assignToSetting(child->objectName(), value);
    Q_EMIT valueChanged(child);
}

bool SettingsIO::assignToSetting(const QString &name, const SettingValue &value) { return m_group.assign(name, value); }
