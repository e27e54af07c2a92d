// SPDX-License-Identifier: MIT
#include "app/start_messages.h"

#include <QString>

#include <cstdio>
#include <mutex>
#include <vector>

#include <unistd.h>

// Stands between Qt's messages and the handler installed before. Handle collects messages in the
// global `hold` until Started sets its flag; later ones go on to the earlier handler directly. Two
// particular messages instead end the process with one line on standard error.
const char ThreadRefusal[] =
    "Не удается открыть окно программы: система не дает запустить поток (исчерпан предел числа "
    "процессов, ulimit -u).";

namespace {

// A message as Qt gave it, with copies of the context's texts.
struct Held {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

struct Hold {
    std::mutex lock;
    bool started = false;
    std::vector<Held> messages;
    std::function<std::string()> refusal;
    QtMessageHandler previous = nullptr;
} hold;

void PassOn(const Held& message)
{
    // The context only borrows these strings, so `message` has to outlive the call below.
    const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                     message.category.c_str());
    hold.previous(message.type, context, message.text);
}

[[noreturn]] void Refuse(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // _exit runs no destructors or exit handlers and flushes no streams, hence the fflush before
    // it.
    _exit(1);
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Tested before the lock is taken and whatever `started` says, so it works at any time.
    if (text.startsWith(QLatin1String("QThread::start: Thread creation error")))
        Refuse(ThreadRefusal);
    std::unique_lock guard(hold.lock);
    if (!hold.started && type == QtFatalMsg
        && text.contains(QLatin1String("no Qt platform plugin could be initialized")))
        Refuse(hold.refusal());
    // The context's pointers may be null, which std::string cannot be built from; they become
    // empty texts.
    Held message{type,
                 context.file ? context.file : "",
                 context.function ? context.function : "",
                 context.category ? context.category : "",
                 context.line,
                 text};
    if (!hold.started && type != QtFatalMsg) {
        hold.messages.push_back(std::move(message));
        return;
    }
    // Any other fatal message ends the program as Qt ends it, after what led to it.
    std::vector<Held> earlier;
    if (type == QtFatalMsg)
        earlier.swap(hold.messages);
    // The earlier handler may itself cause a message and so enter Handle again; with the lock
    // still held that would deadlock.
    guard.unlock();
    for (const Held& held : earlier)
        PassOn(held);
    PassOn(message);
}

}  // namespace

StartMessages::StartMessages(std::function<std::string()> refusal)
{
    const std::lock_guard guard(hold.lock);
    hold.refusal = std::move(refusal);
    hold.started = false;
    // Done under the lock, so a message from another thread waits in Handle until `previous` is
    // stored.
    hold.previous = qInstallMessageHandler(Handle);
}

StartMessages::~StartMessages()
{
    // Passes on whatever is still held if start-up ended early; after an earlier Started the list
    // is empty.
    Started();
    qInstallMessageHandler(hold.previous);
}

void StartMessages::Started()
{
    std::vector<Held> messages;
    {
        const std::lock_guard guard(hold.lock);
        hold.started = true;
        messages.swap(hold.messages);
    }
    for (const Held& message : messages)
        PassOn(message);
}
