// The settings binder: widgets and settings kept equal both ways, replaced handlers, no feedback, combo rules.
#include "shell/settings_io.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

namespace {

// The fields have the same names as the widgets in Owner, and that name is what pairs a setting
// with its widget. A field renamed here needs the same change in Owner's constructor.
struct BinderGroup : SettingsRecord<BinderGroup> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxCase = false;
    bool radioButtonLeft = true;
    bool groupBoxUseFilter = false;
    int spinBoxSize = 3;
    double doubleSpinBoxZoom = 1.5;
    QString comboBoxSort = QStringLiteral("Frequency");
    QString lineEditName = QStringLiteral("abc");
    QString plainTextEditNotes;
    QString textEditPrompt;
    QStringList listWidgetTerms;
    int progressBarDone = 0;
    // The exception among the fields: it has a widget and counts as bound, but its text must not
    // be shown. The non-empty default makes a wrongly filled viewer visible to the test.
    QString qPlainTextEditFilterViewer = QStringLiteral("never shown");
    static const FieldTable &fields()
    {
        // Built once, on the first call, and shared by all objects of this type.
        static const FieldTable table{
            LEX_SETTING(checkBoxCase),    LEX_SETTING(radioButtonLeft),    LEX_SETTING(groupBoxUseFilter),
            LEX_SETTING(spinBoxSize),     LEX_SETTING(doubleSpinBoxZoom),  LEX_SETTING(comboBoxSort),
            LEX_SETTING(lineEditName),    LEX_SETTING(plainTextEditNotes), LEX_SETTING(textEditPrompt),
            LEX_SETTING(listWidgetTerms), LEX_SETTING(progressBarDone),    LEX_SETTING(qPlainTextEditFilterViewer)};
        return table;
    }
};

} // namespace

// A list of search terms with the operations the binder uses.
class TermList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    // Kept apart from the list widget's own items: addTerms() creates no items, so tests read this
    // list and not count().
    QStringList terms;
public Q_SLOTS:
    // The signal carries the complete list, not just the additions, so a receiver can store it as
    // it is.
    void addTerms(const QStringList &more)
    {
        terms += more;
        Q_EMIT signalFileListChanged(terms);
    }
    // Signals an empty list. Taken for a user's edit while stored values are being shown, it would
    // wipe the stored terms, which is one reason setValues() has to work without feeding back.
    void removeAllTerms()
    {
        terms.clear();
        Q_EMIT signalFileListChanged(terms);
    }
Q_SIGNALS:
    void signalFileListChanged(const QStringList &terms);
};

// The owner: a search bar or settings page with the signal the binder announces changes on.
class Owner : public QWidget {
    Q_OBJECT
public:
    Owner()
    {
        check = make<QCheckBox>("checkBoxCase");
        radio = make<QRadioButton>("radioButtonLeft");
        make<QRadioButton>("radioButtonRight"); // not a setting: never bound
        group = make<QGroupBox>("groupBoxUseFilter");
        // A group box is not checkable by default, and setChecked() has no effect until it is.
        group->setCheckable(true);
        spin = make<QSpinBox>("spinBoxSize");
        real = make<QDoubleSpinBox>("doubleSpinBoxZoom");
        combo = make<QComboBox>("comboBoxSort");
        // Adding items to an empty box selects the first, so it stands at "Type" while the group's
        // default is "Frequency", until the stored value is shown.
        combo->addItems({QStringLiteral("Type"), QStringLiteral("Frequency"), QStringLiteral("Range")});
        line = make<QLineEdit>("lineEditName");
        plain = make<QPlainTextEdit>("plainTextEditNotes");
        rich = make<QTextEdit>("textEditPrompt");
        terms = make<TermList>("listWidgetTerms");
        bar = make<QProgressBar>("progressBarDone");
        filterViewer = make<QPlainTextEdit>("qPlainTextEditFilterViewer");
    }
    QCheckBox *check;
    QRadioButton *radio;
    QGroupBox *group;
    QSpinBox *spin;
    QDoubleSpinBox *real;
    QComboBox *combo;
    QLineEdit *line;
    QPlainTextEdit *plain;
    QTextEdit *rich;
    TermList *terms;
    QProgressBar *bar;
    QPlainTextEdit *filterViewer;
Q_SIGNALS:
    void valueChanged(QWidget *child);

private:
    // The owner is the parent and deletes the widget, so the pointers kept above need no cleaning
    // up. The object name has to equal the field name, or the binder finds no pair.
    template<typename W>
    W *make(const char *name)
    {
        auto *widget = new W(this);
        widget->setObjectName(QLatin1String(name));
        return widget;
    }
};

class TestSettingsIO : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setValuesShowsEveryKindWithoutFeedingBack()
    {
        Owner owner;
        BinderGroup group;
        SettingsIO io(&owner, group);
        // Owner has 13 named widgets and the group 12 fields: radioButtonRight has no field, and
        // the filter viewer is counted although it is never filled.
        QCOMPARE(io.boundWidgets().size(), 12);
        group.checkBoxCase = true;
        group.radioButtonLeft = false;
        group.groupBoxUseFilter = true;
        group.spinBoxSize = 9;
        // Exact in binary and within the two decimals a QDoubleSpinBox keeps by default, so the
        // value can be compared directly after passing through the widget.
        group.doubleSpinBoxZoom = 2.25;
        group.comboBoxSort = QStringLiteral("range"); // matched without regard to case
        group.lineEditName = QStringLiteral("xyz");
        group.plainTextEditNotes = QStringLiteral("line 1\nline 2");
        // The tags have to survive as text. Read as HTML, the widget would return "Say hi".
        group.textEditPrompt = QStringLiteral("Say <b>hi</b>");
        group.listWidgetTerms = {QStringLiteral("go"), QStringLiteral("home")};
        group.progressBarDone = 40;
        // Copied after the last change and before setValues(), so the loop at the end finds any
        // field that showing the values has altered.
        const BinderGroup before = group;

        QSignalSpy spy(&io, &SettingsIO::valueChanged);
        QSignalSpy ownerSpy(&owner, &Owner::valueChanged);
        io.setValues();
        // The widgets do change here, but changes made by setValues() are not announced, neither
        // by the binder nor by the owner.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(ownerSpy.count(), 0);
        QVERIFY(owner.check->isChecked());
        QVERIFY(!owner.radio->isChecked());
        QVERIFY(owner.group->isChecked());
        QCOMPARE(owner.spin->value(), 9);
        QCOMPARE(owner.real->value(), 2.25);
        QCOMPARE(owner.combo->currentText(), QStringLiteral("Range"));
        QCOMPARE(owner.line->text(), QStringLiteral("xyz"));
        QCOMPARE(owner.plain->toPlainText(), QStringLiteral("line 1\nline 2"));
        QCOMPARE(owner.rich->toPlainText(), QStringLiteral("Say <b>hi</b>"));
        QCOMPARE(owner.terms->terms, before.listWidgetTerms);
        QCOMPARE(owner.bar->value(), 40);
        QVERIFY(owner.filterViewer->toPlainText().isEmpty());
        // Nothing was written back: in particular the combo's "Range" did not replace "range".
        for (int i = 0; i < group.count(); ++i)
            QVERIFY2(group.valueAt(i) == before.valueAt(i), qPrintable(group.nameAt(i)));
    }

    void userChangesReachTheStoreAndAreAnnounced()
    {
        Owner owner;
        BinderGroup group;
        SettingsIO io(&owner, group);
        // Puts the combo on "Frequency", index 1, so that the later move to index 0 is a real
        // change. QComboBox sends no signal when the index stays the same.
        io.setValues();
        QSignalSpy ownerSpy(&owner, &Owner::valueChanged);

        // click() emits clicked() as well as toggled(), as a user's click does; setChecked() would
        // emit toggled() alone.
        owner.check->click();
        owner.spin->setValue(11);
        owner.real->setValue(0.5);
        owner.combo->setCurrentIndex(0);
        owner.line->setText(QStringLiteral("typed"));
        owner.rich->setPlainText(QStringLiteral("prompt"));
        owner.terms->addTerms({QStringLiteral("a"), QStringLiteral("b")});
        owner.bar->setValue(70);

        QVERIFY(group.checkBoxCase);
        QCOMPARE(group.spinBoxSize, 11);
        QCOMPARE(group.doubleSpinBoxZoom, 0.5);
        QCOMPARE(group.comboBoxSort, QStringLiteral("Type"));
        QCOMPARE(group.lineEditName, QStringLiteral("typed"));
        QCOMPARE(group.textEditPrompt, QStringLiteral("prompt"));
        QCOMPARE(group.listWidgetTerms, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(group.progressBarDone, 70);
        // Eight edits, eight announcements: replacing a whole text or adding two terms at once
        // counts as one.
        QCOMPARE(ownerSpy.count(), 8);
        QCOMPARE(ownerSpy.at(0).at(0).value<QWidget *>(), owner.check);

        // A plain list widget passed in stores its non-empty item texts in order.
        QListWidget list;
        list.setObjectName(QStringLiteral("listWidgetTerms"));
        list.addItems({QStringLiteral("x"), QString(), QStringLiteral("y")});
        // This list is not a child of the owner, so it is matched by its object name alone. The
        // empty middle item is dropped: x, empty, y is stored as x, y.
        io.updateValues(&list);
        QCOMPARE(group.listWidgetTerms, QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    }

    void bindingTwiceKeepsOnlyTheSecondHandler()
    {
        Owner owner;
        int earlierHandlerCalls = 0;
        // Connected before binding, and expected never to run: binding removes handlers already
        // attached to these signals. A handler that has to survive must be connected after the
        // binder is made.
        connect(owner.check, &QCheckBox::clicked, this, [&] { ++earlierHandlerCalls; });
        int earlierIndexCalls = 0;
        connect(owner.combo, &QComboBox::currentIndexChanged, this, [&] { ++earlierIndexCalls; });

        BinderGroup first;
        BinderGroup second;
        // On the heap so that it can be deleted in the middle of the test, while the second binder
        // is still in use.
        auto *firstIO = new SettingsIO(&owner, first);
        SettingsIO secondIO(&owner, second);
        QSignalSpy firstSpy(firstIO, &SettingsIO::valueChanged);

        owner.check->click();
        owner.combo->setCurrentIndex(2);
        owner.bar->setValue(5);
        QVERIFY(second.checkBoxCase);
        QVERIFY(!first.checkBoxCase);
        QCOMPARE(second.comboBoxSort, QStringLiteral("Range"));
        QCOMPARE(first.comboBoxSort, QStringLiteral("Frequency"));
        QCOMPARE(second.progressBarDone, 5);
        QCOMPARE(first.progressBarDone, 0);
        // The first binder is still alive at this point, yet it stays silent and its group keeps
        // the defaults.
        QCOMPARE(firstSpy.count(), 0);
        QCOMPARE(earlierHandlerCalls, 0);
        QCOMPARE(earlierIndexCalls, 0);

        // Deleting the replaced binder leaves the second one working.
        delete firstIO;
        // The first click set the box to true, so this one has to bring false into the second
        // group. It would stay true if deleting the first binder had cut the second one's
        // connections.
        owner.check->click();
        QVERIFY(!second.checkBoxCase);
    }

    void comboWithUnknownStoredTextShowsNoItemAndKeepsTheSetting()
    {
        Owner owner;
        BinderGroup group;
        SettingsIO io(&owner, group);
        // None of the three items has this text, so there is no index to select.
        group.comboBoxSort = QStringLiteral("Dispersion");
        io.setValues();
        QCOMPARE(owner.combo->currentIndex(), -1);
        QCOMPARE(group.comboBoxSort, QStringLiteral("Dispersion"));
        // The index goes from -1 to 1, which is a change, so the stored text is replaced now and
        // not earlier.
        owner.combo->setCurrentIndex(1); // the user picks one
        QCOMPARE(group.comboBoxSort, QStringLiteral("Frequency"));

        // An editable box (a search box) keeps showing the stored text.
        owner.combo->setEditable(true);
        group.comboBoxSort = QStringLiteral("go home");
        io.setValues();
        // Still no matching item, but an editable box has a line for free text, and that is where
        // the stored text appears.
        QCOMPARE(owner.combo->currentIndex(), -1);
        QCOMPARE(owner.combo->currentText(), QStringLiteral("go home"));
        QCOMPARE(group.comboBoxSort, QStringLiteral("go home"));
    }
};

QTEST_MAIN(TestSettingsIO)
#include "test_settings_io.moc"
