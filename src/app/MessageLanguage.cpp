/*
 * Settles on English or Italian for text written outside the window, and looks up the Italian in a
 * catalogue from the program's Qt resources. The choice itself depends on nothing but the
 * variables handed in. One kept answer, worked out from the real environment, serves both the
 * translations and the language of the reasons, so the two agree.
 */
#include "MessageLanguage.h"

#include "ReasonLanguage.h"

#include <QLocale>
#include <QTranslator>

#include <optional>

namespace {

// The language of one locale or LANGUAGE entry (it_IT.UTF-8, it, en_GB),
// where it is one of ours.
std::optional<MessageLanguage> languageOf(const QByteArray& name)
{
    QByteArray language = name;
    // Each cut works on what the one before left: it_IT.UTF-8 is already "it" after the
    // underscore, while en.UTF-8 waits for the dot.
    for (const char end : {'_', '.', '@'})
        if (const qsizetype at = language.indexOf(end); at >= 0)
            language.truncate(at);
    if (language == "it")
        return MessageLanguage::Italian;
    if (language == "en")
        return MessageLanguage::English;
    return std::nullopt;
}

const QTranslator* italian()
{
    // A failed load is kept as null and not tried again; translate() then gives the English
    // source.
    static const QTranslator* const loaded = [] {
        auto* translator = new QTranslator; // for the process's whole life
        if (!translator->load(QStringLiteral(":/translations/sorvane_it.qm"))) {
            delete translator;
            return static_cast<QTranslator*>(nullptr);
        }
        return translator;
    }();
    return loaded;
}

} // namespace

MessageLanguage messageLanguage(const std::function<QByteArray(const char*)>& variable)
{
    QByteArray locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.isEmpty())
            break;
    }
    // Decided before LANGUAGE is read, so LANG=C with LANGUAGE=it stays English, as does
    // LANGUAGE=it with no locale set.
    if (locale.isEmpty() || locale == "C" || locale.startsWith("C.") || locale == "POSIX")
        return MessageLanguage::English;
    // Entries in other languages are passed over: de:it under en_US.UTF-8 gives Italian, while de
    // alone falls through to the locale's English.
    for (const QByteArray& entry : variable("LANGUAGE").split(':'))
        if (const auto language = languageOf(entry))
            return *language;
    return languageOf(locale).value_or(MessageLanguage::English);
}

namespace {

MessageLanguage usersLanguage()
{
    static const MessageLanguage language = [] {
        const auto variable = [](const char* name) { return qgetenv(name); };
        // Windows sets none of them: there the system's language chooses.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            if (!variable(name).isEmpty())
                return messageLanguage(variable);
        return QLocale::system().language() == QLocale::Italian ? MessageLanguage::Italian
                                                                : MessageLanguage::English;
    }();
    return language;
}

} // namespace

void useTheUsersLanguage()
{
    setMessagesReasonLanguage(usersLanguage() == MessageLanguage::Italian
                                  ? ReasonLanguage::Italian
                                  : ReasonLanguage::English);
}

QString translate(const char* context, const char* source)
{
    const MessageLanguage language = usersLanguage();
    if (language == MessageLanguage::Italian)
        if (const QTranslator* translator = italian()) {
            const QString translated = translator->translate(context, source);
            // QTranslator answers with an empty string for a text its catalogue lacks: the English
            // is shown rather than a blank.
            if (!translated.isEmpty())
                return translated;
        }
    return QString::fromUtf8(source);
}
