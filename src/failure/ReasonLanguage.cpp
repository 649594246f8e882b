/*
 * Looks up a reason's words in the language set for the current thread, falling back to the
 * Italian text itself. WordedIn sets that language; the messages' language is only stored, and
 * takes effect when a caller passes it on.
 */
#include "ReasonLanguage.h"

#include <QTranslator>

#include <atomic>
#include <utility>

namespace {

std::atomic<ReasonLanguage> g_messagesLanguage{ReasonLanguage::Italian};
thread_local ReasonLanguage t_language = ReasonLanguage::Italian;

const QTranslator* english()
{
    // Loaded once, at the first English text; a failed load is remembered as null and not tried
    // again.
    static const QTranslator* const loaded = [] {
        auto* translator = new QTranslator; // for the process's whole life
        if (!translator->load(QStringLiteral(":/translations/sorvane_reasons_en.qm"))) {
            delete translator;
            return static_cast<QTranslator*>(nullptr);
        }
        return translator;
    }();
    return loaded;
}

} // namespace

void setMessagesReasonLanguage(ReasonLanguage language)
{
    g_messagesLanguage = language;
}

ReasonLanguage messagesReasonLanguage()
{
    return g_messagesLanguage;
}

// Keeping the previous language lets these objects nest, each restoring what it found.
WordedIn::WordedIn(ReasonLanguage language) : m_before(std::exchange(t_language, language)) {}

WordedIn::~WordedIn()
{
    t_language = m_before;
}

QString reasonWords(const char* italian)
{
    return reasonWords("PortFailure", italian);
}

QString reasonWords(const char* context, const char* italian)
{
    if (t_language == ReasonLanguage::English)
        if (const QTranslator* translator = english()) {
            const QString translated = translator->translate(context, italian);
            // An empty result means the catalogue lacks the text.
            if (!translated.isEmpty())
                return translated;
        }
    return QString::fromUtf8(italian);
}
