#pragma once

#include <QString>

// The language of a reason's words. The window and the record speak Italian;
// the program's messages on standard error speak the user's language, which
// main chooses from the locale.
enum class ReasonLanguage { Italian, English };

// The language of the reasons among the program's messages; Italian until
// main says otherwise.
void setMessagesReasonLanguage(ReasonLanguage language);
ReasonLanguage messagesReasonLanguage();

// `italian`, one of the reasons' texts (context "PortFailure"), in the
// language of the reason being worded on this thread: the English catalogue
// built in, or the text itself.
QString reasonWords(const char* italian);
// The same for a text of another context of the catalogue (the record's
// failures, "Record").
QString reasonWords(const char* context, const char* italian);

// While it lives, the reasons worded on this thread are in `language`.
class WordedIn {
public:
    explicit WordedIn(ReasonLanguage language);
    ~WordedIn();
    WordedIn(const WordedIn&) = delete;
    WordedIn& operator=(const WordedIn&) = delete;

private:
    ReasonLanguage m_before;
};
