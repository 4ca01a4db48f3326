// textfile: the program's text files, code page 936 with CR LF line ends: encoding and decoding,
// saving a report, and reading a data file line by line or field by field.
#include "platform/textfile.h"

#include "core/text_codec.h"

#include "platform/messages.h"
#include "platform/save_target.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace platform {
namespace {

// Lets the unique_ptr close the ICU converter on every return path, failures included.
struct ConverterCloser {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A null converter on failure lets both callers report nothing instead of converting.
Converter OpenGb18030() {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("GB18030", &status));
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

std::optional<QString> DecodeGb18030(QByteArrayView bytes) {
    Converter converter = OpenGb18030();
    if (!converter)
        return std::nullopt;
    // No GB18030 sequence (nor a substitute for a bad one) yields more UTF-16 units than it has
    // bytes, so one pass into a buffer of that size converts everything.
    QString text(bytes.size(), Qt::Uninitialized);
    // QString stores UTF-16 units, the same 16-bit units as ICU's UChar, so ICU writes straight
    // into the string.
    auto *begin = reinterpret_cast<UChar *>(text.data());
    UChar *target = begin;
    const char *source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    // With flush true, the whole input, including an incomplete sequence at its end, is converted
    // in this one call.
    ucnv_toUnicode(converter.get(), &target, begin + text.size(), &source,
                   bytes.data() + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Drops the unused tail: two 2-byte characters fill 2 of the 4 units allocated.
    text.truncate(target - begin);
    return text;
}

} // namespace

// The buffer is sized by ICU's worst case for this string length and this converter, so one call
// converts everything; the result is then cut to the bytes actually written.
std::optional<QByteArray> EncodeCp936(QStringView text) {
    Converter converter = OpenGb18030();
    if (!converter)
        return std::nullopt;
    QByteArray bytes(
        UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter.get())),
        Qt::Uninitialized);
    char *target = bytes.data();
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter.get(), &target, bytes.data() + bytes.size(), &source,
                     source + text.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.truncate(target - bytes.data());
    return bytes;
}

std::optional<QString> DecodeText(QByteArrayView bytes) {
    const core::DetectedEncoding detected = core::DetectEncoding(
        std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
    // Whatever DetectEncoding says to skip (the byte-order mark) is removed before decoding.
    bytes = bytes.sliced(static_cast<qsizetype>(detected.skip));
    if (detected.encoding == core::TextEncoding::Utf8)
        return QString::fromUtf8(bytes);
    return DecodeGb18030(bytes);
}

// The reserve allows for one added CR per 32 characters plus the final CR LF. Trace of
// "a\nb\r\nc": the bare LF at 1 flushes "a" as "a\r\n", the LF after CR is left alone, and the
// tail "b\r\nc" gets "\r\n" appended. Empty text gives just "\r\n".
QString FileLayout(QStringView text) {
    QString out;
    out.reserve(text.size() + text.size() / 32 + 2);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' || (i > 0 && text[i - 1] == u'\r'))
            continue;
        out.append(text.sliced(copied, i - copied));
        out.append(u"\r\n");
        copied = i + 1;
    }
    out.append(text.sliced(copied));
    out.append(u"\r\n");
    return out;
}

bool WriteTextFile(const QString &path, QStringView text) {
    // Encoding comes first, so a failed conversion leaves the disk untouched.
    const std::optional<QByteArray> bytes = EncodeCp936(FileLayout(text));
    if (!bytes)
        return false;
    // QSaveFile writes through a link to its target and keeps the replaced file's permissions;
    // a file the user made read-only it would replace all the same when run as the superuser.
    if (!SaveRefusal(SaveDestination(path)).isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit. After a short
    // write, cancelWriting leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(*bytes) != bytes->size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool SaveText(QWidget *parent, const QString &path, QStringView text) {
    if (WriteTextFile(path, text))
        return true;
    ShowMessage(parent, SaveFailureMessage(QStringLiteral("无法保存文件"), path,
                                           SaveFailureReason(SaveDestination(path))));
    return false;
}

// All state is reset first, so every failure below leaves the reader empty and AtEnd. The line
// counters reset too, because Line() counts on from where it stopped.
bool TextReader::Open(QWidget *parent, const QString &path) {
    text_.clear();
    pos_ = 0;
    countedTo_ = 0;
    lineFeeds_ = 0;
    const QString shown = QDir::toNativeSeparators(path);
    // Only a regular file can be read to its end: a FIFO would block the window for ever and a
    // device such as /dev/zero would fill memory. A link to a regular file is followed.
    std::error_code error;
    // std::filesystem::status follows links. If the status cannot be read (say the file does not
    // exist), these checks are skipped and QFile's open reports the failure.
    const std::filesystem::path native(QFile::encodeName(path).toStdString());
    const auto status = std::filesystem::status(native, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        ShowMessage(parent, std::filesystem::is_directory(status)
                                ? QStringLiteral("无法打开文件（是文件夹）：\n%1").arg(shown)
                                : QStringLiteral("无法打开文件（不是普通文件）：\n%1").arg(shown));
        return false;
    }
    // If the size cannot be read, the limit is not applied.
    if (!error && std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(native, error);
        if (!error && size > kMaxFileBytes) {
            ShowMessage(parent,
                        QStringLiteral("文件过大（超过 1 GB），不是测量数据文件：\n%1").arg(shown));
            return false;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(parent,
                    QStringLiteral("无法打开文件：\n%1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll may return partial data when reading fails, so the device error decides, not the
    // byte count.
    const bool readWell = file.error() == QFileDevice::NoError;
    file.close();
    std::optional<QString> text = readWell ? DecodeText(bytes) : std::nullopt;
    if (!text) {
        ShowMessage(parent,
                    QStringLiteral("读取文件出错：\n%1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    text_ = std::move(*text);
    return true;
}

// Trace of "ab\r\ncd" from 0: the LF is at 3, the CR at 2 is dropped, "ab" is returned and pos_
// moves to 4. With no LF left, the rest of the text is the line and pos_ ends at the end.
QString TextReader::ReadLine() {
    const qsizetype lineFeed = text_.indexOf(u'\n', pos_);
    qsizetype end = lineFeed < 0 ? text_.size() : lineFeed;
    const qsizetype next = lineFeed < 0 ? text_.size() : lineFeed + 1;
    if (end > pos_ && text_[end - 1] == u'\r')
        --end;
    QString line = pos_ < end ? text_.sliced(pos_, end - pos_) : QString();
    pos_ = next;
    return line;
}

// Trace of "1,2\r\n3": "1" (the comma is consumed), then "2" (the CR is dropped, the LF consumed),
// then "3". Blanks after an unquoted field are kept.
QString TextReader::ReadField() {
    const qsizetype size = text_.size();
    while (pos_ < size && (text_[pos_] == u' ' || text_[pos_] == u'\t'))
        ++pos_;
    if (pos_ >= size)
        return QString();

    // A quote with no closing quote takes the rest of the text. Otherwise pos_ stops on the
    // closing quote, and SkipPastSeparator then drops everything up to and including the next
    // comma or LF.
    if (text_[pos_] == u'"') {
        const qsizetype start = pos_ + 1;
        const qsizetype close = text_.indexOf(u'"', start);
        const qsizetype end = close < 0 ? size : close;
        QString field = text_.sliced(start, end - start);
        pos_ = end;
        if (pos_ < size)
            SkipPastSeparator();
        return field;
    }

    const qsizetype start = pos_;
    const QChar *data = text_.constData();
    while (pos_ < size && data[pos_] != u',' && data[pos_] != u'\n')
        ++pos_;
    qsizetype end = pos_;
    if (end > start && data[end - 1] == u'\r')
        --end;
    if (pos_ < size)
        ++pos_;
    return text_.sliced(start, end - start);
}

void TextReader::SkipBlankLines() {
    const qsizetype size = text_.size();
    // Only acts at the start of a line: position 0, or just after an LF.
    if (pos_ > 0 && pos_ < size && text_[pos_ - 1] != u'\n')
        return;
    // Trace of "\r\n  \n5": the first line ends in an LF at 1, so pos_ moves to 2; the next ends
    // at 4, so pos_ moves to 5; at "5" it stops, still at that line's start.
    while (pos_ < size) {
        qsizetype end = pos_;
        while (end < size && (text_[end] == u' ' || text_[end] == u'\t' || text_[end] == u'\r'))
            ++end;
        if (end < size && text_[end] != u'\n')
            return;
        pos_ = end < size ? end + 1 : size;
    }
}

// The count is cached in mutable members so this const method stays linear over a whole read.
// After two lines are read, pos_ is past two LFs and the result is 3.
qsizetype TextReader::Line() const {
    const qsizetype end = std::min(pos_, text_.size());
    for (; countedTo_ < end; ++countedTo_)
        if (text_[countedTo_] == u'\n')
            ++lineFeeds_;
    return lineFeeds_ + 1;
}

// "a\nb" gives 1 LF plus 1 for the unterminated "b", which is 2; "a\nb\n" also gives 2.
std::size_t TextReader::LinesAhead() const {
    if (AtEnd())
        return 0;
    const QStringView rest = QStringView(text_).sliced(pos_);
    return static_cast<std::size_t>(rest.count(u'\n')) + (rest.endsWith(u'\n') ? 0 : 1);
}

// Used after a quoted field, where pos_ sits on the closing quote, which is neither a comma nor an
// LF.
void TextReader::SkipPastSeparator() {
    const QChar *data = text_.constData();
    const qsizetype size = text_.size();
    while (pos_ < size && data[pos_] != u',' && data[pos_] != u'\n')
        ++pos_;
    if (pos_ < size)
        ++pos_;
}

} // namespace platform
