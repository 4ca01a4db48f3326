// textfile: the program's text files, code page 936 with CR LF line ends: encoding and decoding,
// saving a report, and reading a data file line by line or field by field.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

class QWidget;

namespace platform {

// Text as code page 936 bytes. The converter is GB18030, which gives every character of code
// page 936 the same bytes ("高" is B8 DF) and still has bytes for the few a report might hold
// beyond it, so nothing turns into '?'. Nothing only if the converter cannot be opened.
std::optional<QByteArray> EncodeCp936(QStringView text);

// The bytes of a text file as text, in the encoding core::DetectEncoding decides: code page 936
// (read as GB18030, with U+FFFD for bytes that form no character) unless UTF-8 is evident. A
// UTF-8 byte-order mark is dropped. Nothing only if the converter cannot be opened.
std::optional<QString> DecodeText(QByteArrayView bytes);

// Text laid out as a file of the program holds it: every LF not already after a CR becomes
// CR LF (report texts built with CR LF stay as they are), then one CR LF follows the text.
QString FileLayout(QStringView text);

// Creates `path` or replaces its contents with FileLayout(text) in code page 936, all or
// nothing: on failure the old file is left as it was. No message; returns success.
bool WriteTextFile(const QString &path, QStringView text);

// As WriteTextFile, and a failure is told to the user in a message box over `parent`.
bool SaveText(QWidget *parent, const QString &path, QStringView text);

// A data file chosen by the user, read at once into memory and decoded once (DecodeText), then
// handed out line by line or field by field. Line ends are CR LF or LF; the CR is never part of
// what is returned. Reading past the end returns "" rather than failing.
class TextReader {
public:
    // No survey data file comes near this size; a larger one is refused before it is read.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

    // Reads the whole file; the file is closed again before this returns. A file that cannot be
    // opened or read, a folder, anything but a regular file (a FIFO, a device) and a file over
    // kMaxFileBytes are told to the user over `parent`, and the reader is left empty (AtEnd).
    bool Open(QWidget *parent, const QString &path);

    // Nothing left to read.
    bool AtEnd() const { return pos_ >= text_.size(); }

    // The rest of the current line, without its line end, which is consumed.
    QString ReadLine();

    // The next field. Leading blanks and tabs are skipped. A field that starts with '"' runs to
    // the next '"' (which may be lines away) and is returned without the quotes; it may hold
    // commas; anything between the closing quote and the next comma or line end is dropped.
    // Any other field runs to the next comma or line end. The comma or line end is consumed, so
    // "1,2" then "3" on the next line read as three fields of one record; an empty line is one
    // empty field.
    QString ReadField();

    // At the start of a line, moves past every following line that holds nothing but blanks,
    // tabs and its line end (an editor's trailing empty line, a gap between records), so a
    // record reader need not take such a line for an empty field. Within a line it does
    // nothing: ",," is still an empty field.
    void SkipBlankLines();

    // The line the next read starts on, from 1.
    qsizetype Line() const;

    // The lines from the next read to the end (a last line without its line end counted).
    std::size_t LinesAhead() const;

private:
    // Moves past the next comma or line end (or to the end of the text).
    void SkipPastSeparator();

    QString text_;
    qsizetype pos_ = 0;
    // Line() counts line feeds from where it last counted: reading only moves forward.
    mutable qsizetype countedTo_ = 0;
    mutable qsizetype lineFeeds_ = 0;
};

} // namespace platform
