// automation: the seam through which a test or a script drives the program without a person.
// Everything runs on the user-interface thread, so plain statics hold the state.
#include "platform/automation.h"

#include "platform/automation_hooks.h"

#include <QQueue>

#include <utility>

namespace platform {
namespace {

// The state behind every call here. Queues are taken oldest first, the two counters one per call,
// and each list grows until its Take function empties it.
struct AutomationState {
    bool headless = false;
    QQueue<QString> fileAnswers;
    int progressCancels = 0;
    int noPrograms = 0;
    QQueue<bool> overwriteAnswers;
    QStringList overwriteQuestions;
    QStringList messages;
    QStringList openedDocuments;
};

// A function-local static, built on first use and shared by every function in this file.
AutomationState &State() {
    static AutomationState state;
    return state;
}

} // namespace

void SetHeadless(bool on) { State().headless = on; }

bool IsHeadless() { return State().headless; }

void QueueFileAnswer(const QString &path) { State().fileAnswers.enqueue(path); }

void QueueProgressCancel() { ++State().progressCancels; }

void QueueNoProgram() { ++State().noPrograms; }

void QueueOverwriteAnswer(bool replace) { State().overwriteAnswers.enqueue(replace); }

// std::exchange returns the recorded list and leaves an empty one, so each entry is read back
// once.
QStringList TakeOverwriteQuestions() { return std::exchange(State().overwriteQuestions, {}); }

QStringList TakeMessages() { return std::exchange(State().messages, {}); }

QStringList TakeOpenedDocuments() { return std::exchange(State().openedDocuments, {}); }

namespace hooks {

std::optional<QString> TakeQueuedFileAnswer() {
    if (State().fileAnswers.isEmpty())
        return std::nullopt;
    return State().fileAnswers.dequeue();
}

bool AnswerOverwrite(const QString &path) {
    State().overwriteQuestions.append(path);
    // The question is recorded even when no answer is queued, and then the answer is true. For
    // example, with false queued and two questions asked, the first gets false and the second
    // true.
    return State().overwriteAnswers.isEmpty() || State().overwriteAnswers.dequeue();
}

bool TakeQueuedProgressCancel() {
    // A counter rather than a queue, since a cancellation carries no data: two QueueProgressCancel
    // calls make the next two calls here return true.
    if (State().progressCancels == 0)
        return false;
    --State().progressCancels;
    return true;
}

bool TakeQueuedNoProgram() {
    if (State().noPrograms == 0)
        return false;
    --State().noPrograms;
    return true;
}

void RecordMessage(const QString &text) { State().messages.append(text); }

void RecordOpenedDocument(const QString &path) { State().openedDocuments.append(path); }

} // namespace hooks
} // namespace platform
