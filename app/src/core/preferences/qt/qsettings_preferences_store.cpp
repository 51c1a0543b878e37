#include "core/preferences/qt/qsettings_preferences_store.h"

#include "core/preferences/detail/answer_now.h"
#include "core/preferences/preference_text.h"
#include "core/preferences/preferences_errors.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <utility>
#include <variant>

namespace quorvel {
namespace {

QString typeKeyFor(const QString& key) {
    return QString::fromLatin1(QSettingsPreferencesStore::kTypeGroup) + QLatin1Char('/') + key;
}

QStringList toQt(const std::vector<std::string>& list) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (const auto& item : list) {
        out.push_back(QString::fromStdString(item));
    }
    return out;
}

std::vector<std::string> fromQt(const QStringList& list) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const auto& item : list) {
        out.push_back(item.toStdString());
    }
    return out;
}

}  // namespace

QSettingsPreferencesStore::QSettingsPreferencesStore(const std::string& filePath, Scheduler& scheduler)
    : scheduler_(scheduler),
      settings_(std::make_unique<QSettings>(QString::fromStdString(filePath), QSettings::IniFormat)) {}

QSettingsPreferencesStore::~QSettingsPreferencesStore() = default;

Future<std::optional<PreferenceValue>> QSettingsPreferencesStore::get(const std::string& key) {
    return detail::answerNow(scheduler_, [&]() -> std::optional<PreferenceValue> {
        const QString settingsKeyName = settingsKey(key);
        if (!settings_->contains(settingsKeyName)) {
            return std::nullopt;
        }
        return read(settingsKeyName);
    });
}

Future<void> QSettingsPreferencesStore::set(const std::string& key, PreferenceValue value) {
    return detail::answerNow(scheduler_, [&] {
        const QString settingsKeyName = settingsKey(key);
        if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
            settings_->setValue(settingsKeyName, toQt(*list));
        } else {
            settings_->setValue(settingsKeyName, QString::fromStdString(formatPreferenceScalar(value)));
        }
        const std::string_view typeName = preferenceTypeName(preferenceTypeOf(value));
        settings_->setValue(typeKeyFor(settingsKeyName),
                            QString::fromLatin1(typeName.data(), static_cast<qsizetype>(typeName.size())));
        flush();
    });
}

Future<void> QSettingsPreferencesStore::remove(const std::string& key) {
    return detail::answerNow(scheduler_, [&] {
        const QString settingsKeyName = settingsKey(key);
        removeExactly(settingsKeyName);
        removeExactly(typeKeyFor(settingsKeyName));
        flush();
    });
}

Future<bool> QSettingsPreferencesStore::containsKey(const std::string& key) {
    return detail::answerNow(scheduler_, [&] { return settings_->contains(settingsKey(key)); });
}

Future<std::vector<std::string>> QSettingsPreferencesStore::keys() {
    return detail::answerNow(scheduler_, [&] {
        const QString typePrefix = QString::fromLatin1(kTypeGroup) + QLatin1Char('/');
        std::vector<std::string> all;
        for (const QString& key : settings_->allKeys()) {
            if (!key.startsWith(typePrefix)) {
                all.push_back(key.toStdString());
            }
        }
        std::sort(all.begin(), all.end());
        return all;
    });
}

Future<void> QSettingsPreferencesStore::clear() {
    return detail::answerNow(scheduler_, [&] {
        settings_->clear();
        flush();
    });
}

QString QSettingsPreferencesStore::settingsKey(const std::string& key) const {
    requireValidKey(key);
    const std::string reserved = std::string(kTypeGroup);
    const bool rewritten = key.find('\\') != std::string::npos || key.find("//") != std::string::npos ||
                           key.front() == '/' || key.back() == '/';
    const bool isReserved = key == reserved || key.starts_with(reserved + "/");
    if (rewritten || isReserved) {
        throw PreferencesStoreError("preference key not usable in a settings file: " + key);
    }
    return QString::fromStdString(key);
}

PreferenceValue QSettingsPreferencesStore::read(const QString& key) const {
    const QVariant raw = settings_->value(key);
    const auto type = parsePreferenceType(settings_->value(typeKeyFor(key)).toString().toStdString());
    if (type == PreferenceType::StringList || (!type && raw.typeId() == QMetaType::QStringList)) {
        return fromQt(raw.toStringList());
    }
    const std::string text = raw.toString().toStdString();
    if (type) {
        if (auto value = parsePreferenceScalar(*type, text)) {
            return std::move(*value);
        }
    }
    // Untyped or damaged entries (a hand-edited file) read as the text they hold.
    return text;
}

void QSettingsPreferencesStore::removeExactly(const QString& key) {
    // QSettings::remove also drops everything under "key/"; keep those, they are other keys.
    settings_->beginGroup(key);
    const QStringList children = settings_->allKeys();
    QVariantList childValues;
    childValues.reserve(children.size());
    for (const QString& child : children) {
        childValues.push_back(settings_->value(child));
    }
    settings_->endGroup();
    settings_->remove(key);
    for (qsizetype i = 0; i < children.size(); ++i) {
        settings_->setValue(key + QLatin1Char('/') + children.at(i), childValues.at(i));
    }
}

void QSettingsPreferencesStore::flush() {
    settings_->sync();
    switch (settings_->status()) {
        case QSettings::NoError:
            return;
        case QSettings::AccessError:
            throw PreferencesStoreError("cannot write the preferences file " + settings_->fileName().toStdString());
        case QSettings::FormatError:
            throw PreferencesStoreError("the preferences file is malformed: " + settings_->fileName().toStdString());
    }
}

}  // namespace quorvel
