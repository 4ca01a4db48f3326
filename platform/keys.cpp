// keys: keystrokes a window gives one of its own controls, so that the control's own key
// handling moves the current cell or closes an editor just as if the user had pressed the key.
#include "platform/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

struct NamedKey {
    QStringView name;
    Qt::Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {u"ESC", Qt::Key_Escape},
    {u"UP", Qt::Key_Up},
    {u"DOWN", Qt::Key_Down},
};

// Qt's key codes for printable ASCII are the codes of the upper-case characters; other
// characters are told only by their text.
int KeyOfCharacter(QChar c) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
        return c.toUpper().unicode();
    return Qt::Key_unknown;
}

void Deliver(QPointer<QWidget> &target, int key, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    // The press may have closed the control (an Esc in a cell editor).
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

bool PostKeys(QWidget *target, const QString &keys) {
    QPointer<QWidget> receiver = target ? target : QApplication::focusWidget();
    if (!receiver)
        return false;
    qsizetype i = 0;
    while (i < keys.size()) {
        // Keys after one that closed the control have nowhere to go.
        if (!receiver)
            return false;
        if (keys[i] == u'{') {
            const qsizetype close = keys.indexOf(u'}', i + 1);
            if (close < 0)
                return false;
            const QStringView name = QStringView(keys).sliced(i + 1, close - i - 1);
            const NamedKey *found = nullptr;
            for (const NamedKey &named : kNamedKeys)
                if (name.compare(named.name, Qt::CaseInsensitive) == 0)
                    found = &named;
            if (!found)
                return false;
            // A real Esc press carries the escape character as its text; arrows carry none.
            Deliver(receiver, found->key,
                    found->key == Qt::Key_Escape ? QStringLiteral("\x1b") : QString());
            i = close + 1;
        } else {
            // A character beyond the BMP is one key whose text is a surrogate pair.
            const qsizetype length =
                keys[i].isHighSurrogate() && i + 1 < keys.size() && keys[i + 1].isLowSurrogate()
                    ? 2
                    : 1;
            Deliver(receiver, KeyOfCharacter(keys[i]), keys.sliced(i, length));
            i += length;
        }
    }
    return true;
}

} // namespace platform
