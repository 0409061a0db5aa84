// SettingsGroup: a record of named settings with declared defaults, read and written by name or position.
//
// A concrete group is a plain struct whose members are the settings (with their defaults as
// member initialisers) and which derives from SettingsRecord<Self>. Its static `fields()` lists
// the members in declaration order; that order is the order of the settings file:
//
//   struct ExampleControllers : SettingsRecord<ExampleControllers> {
//       static constexpr const char *kGroupName = "Controllers";
//       bool checkBoxWords = true;   // "Words"
//       int spinBoxContextSize = 10; // "Context Size"
//       static const FieldTable &fields();
//   };
//   const ExampleControllers::FieldTable &ExampleControllers::fields() {
//       static const FieldTable table{LEX_SETTING(checkBoxWords), LEX_SETTING(spinBoxContextSize)};
//       return table;
//   }
//
// Code that knows the group reads members directly (`controllers.checkBoxWords`); the binder and
// the settings stream use the generic interface below. Groups live on the GUI thread; workers get copies.
#pragma once

#include "settings/setting_value.h"

#include <variant>
#include <vector>

class SettingsGroup {
public:
    virtual ~SettingsGroup() = default;

    // The group's name ("Restore", "Preferences", "Controllers", ...).
    virtual QString groupName() const = 0;
    virtual int count() const = 0;
    virtual QString nameAt(int index) const = 0;
    virtual SettingKind kindAt(int index) const = 0;
    virtual SettingValue valueAt(int index) const = 0;
    virtual SettingValue defaultAt(int index) const = 0;
    // Assigns a value of the setting's own kind; returns false (and changes nothing) otherwise.
    virtual bool setValueAt(int index, const SettingValue &value) = 0;
    // True for a setting that settings files never hold in the clear (the ChatAI key).
    virtual bool isSecretAt(int index) const = 0;
    // Every setting back to its declared default.
    virtual void resetToDefaults() = 0;

    // -1 when the group declares no such setting.
    int indexOf(const QString &name) const;
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    QStringList names() const;
    std::optional<SettingValue> value(const QString &name) const;
    // Assigns by name; a value of another kind is converted where that keeps its meaning
    // (convertSetting). Returns false for an unknown name or an unconvertible value.
    bool assign(const QString &name, const SettingValue &value);

protected:
    SettingsGroup() = default;
    SettingsGroup(const SettingsGroup &) = default;
    SettingsGroup &operator=(const SettingsGroup &) = default;
};

// One member of a record: its name, a pointer to it and whether it is secret.
template<typename Record>
struct SettingField {
    using Member = std::variant<bool Record::*, int Record::*, double Record::*, QString Record::*,
                                QStringList Record::*, TextSet Record::*, TextMap Record::*>;
    const char *name;
    Member member;
    bool secret = false;
};

// Entries of a field table, written inside a record's fields() where `Record` names the record.
#define LEX_SETTING(member)                                                                                            \
    SettingField<Record> { #member, &Record::member }
#define LEX_SECRET_SETTING(member)                                                                                     \
    SettingField<Record> { #member, &Record::member, true }

// The generic interface of SettingsGroup for a plain struct with a static field table.
template<typename Self>
class SettingsRecord : public SettingsGroup {
public:
    using Record = Self;
    using FieldTable = std::vector<SettingField<Self>>;

    QString groupName() const override { return QString::fromLatin1(Self::kGroupName); }
    int count() const override { return int(Self::fields().size()); }
    QString nameAt(int index) const override { return QString::fromLatin1(Self::fields()[index].name); }
    SettingKind kindAt(int index) const override { return SettingKind(Self::fields()[index].member.index()); }
    SettingValue valueAt(int index) const override { return read(self(), index); }
    SettingValue defaultAt(int index) const override
    {
        static const Self defaults;
        return read(defaults, index);
    }
    bool isSecretAt(int index) const override { return Self::fields()[index].secret; }

    bool setValueAt(int index, const SettingValue &value) override
    {
        const auto &member = Self::fields()[index].member;
        if (member.index() != value.index())
            return false;
        std::visit(
            [&](auto pointer) {
                using T = std::remove_reference_t<decltype(self().*pointer)>;
                self().*pointer = std::get<T>(value);
            },
            member);
        return true;
    }

    void resetToDefaults() override { self() = Self{}; }

private:
    Self &self() { return static_cast<Self &>(*this); }
    const Self &self() const { return static_cast<const Self &>(*this); }

    // Kept out of line: inlined into callers with a known record object, GCC's bounds analysis
    // warns about member-pointer alternatives that record does not use.
    [[gnu::noinline]] static SettingValue read(const Self &record, int index)
    {
        return std::visit([&](auto pointer) { return SettingValue(record.*pointer); }, Self::fields()[index].member);
    }
};

// The snapshot of the settings pages' reset buttons: independent copies of a group's values.
using SettingsSnapshot = std::vector<SettingValue>;

// Appends a copy of every value of the group, in declaration order.
void backupSettings(const SettingsGroup &group, SettingsSnapshot &snapshot);
// Writes the copies back in the same order (as many as both hold).
void restoreSettings(SettingsGroup &group, const SettingsSnapshot &snapshot);
