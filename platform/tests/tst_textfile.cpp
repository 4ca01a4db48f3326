// tst_textfile: the program's text files on disk: code page 936 and CR LF when saving, the
// encodings accepted when reading, and how lines and fields are cut.
#include "platform/automation.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "platform/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::TextReader;

class TextFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void encodeCp936_data();
    void encodeCp936();
    void fileLayout_data();
    void fileLayout();
    void saveThenRead();
    void saveFailureKeepsOldFile();
    void saveIntoMissingFolder();

    void decodeText_data();
    void decodeText();
    void everyGb2312NameReadsBack();
    void readField_data();
    void readField();
    void skipBlankLines_data();
    void skipBlankLines();
    void readLine_data();
    void readLine();
    void linesThenFields();
    void lineNumbers();
    void readPastEnd();
    void openMissingFile();
    void openOnlyRegularFiles_data();
    void openOnlyRegularFiles();

private:
    QString NewFile(const QByteArray &bytes);

    QTemporaryDir dir_;
    int fileCount_ = 0;
};

void TextFileTest::initTestCase() {
    driver::StartHeadless();
    QVERIFY(dir_.isValid());
}

void TextFileTest::init() { platform::TakeMessages(); }

// A message nobody expected means a failure the test did not see coming.
void TextFileTest::cleanup() { QCOMPARE(platform::TakeMessages(), QStringList()); }

QString TextFileTest::NewFile(const QByteArray &bytes) {
    const QString path = dir_.filePath(QStringLiteral("data%1.txt").arg(++fileCount_));
    if (!WriteBytes(path, bytes))
        return QString();
    return path;
}

void TextFileTest::encodeCp936_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("A1,100.5") << QByteArray("A1,100.5");
    QTest::newRow("高程") << QStringLiteral("高程") << QByteArray("\xB8\xDF\xB3\xCC");
    QTest::newRow("degree minute second") << QStringLiteral("30°15′30″")
                                          << QByteArray("30\xA1\xE3"
                                                        "15\xA1\xE4"
                                                        "30\xA1\xE5");
    QTest::newRow("full-width brackets")
        << QStringLiteral("（*.txt）") << QByteArray("\xA3\xA8*.txt\xA3\xA9");
    // Beyond code page 936: kept as GB18030 four-byte codes rather than lost as '?'.
    QTest::newRow("beyond 936") << QStringLiteral("\U00020000") << QByteArray("\x95\x32\x82\x36");
}

void TextFileTest::encodeCp936() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(platform::EncodeCp936(text), std::optional<QByteArray>(bytes));
    QCOMPARE(platform::DecodeText(bytes), std::optional<QString>(text));
}

void TextFileTest::fileLayout_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("layout");
    QTest::newRow("empty") << QString() << QStringLiteral("\r\n");
    QTest::newRow("one line") << QStringLiteral("abc") << QStringLiteral("abc\r\n");
    QTest::newRow("LF becomes CR LF") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("CR LF kept, not doubled")
        << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("ends with CR LF: one more follows")
        << QStringLiteral("a\r\n") << QStringLiteral("a\r\n\r\n");
    QTest::newRow("mixed") << QStringLiteral("\na\r\n\nb\n")
                           << QStringLiteral("\r\na\r\n\r\nb\r\n\r\n");
    QTest::newRow("lone CR untouched") << QStringLiteral("a\rb") << QStringLiteral("a\rb\r\n");
}

void TextFileTest::fileLayout() {
    QFETCH(QString, text);
    QFETCH(QString, layout);
    QCOMPARE(platform::FileLayout(text), layout);
}

// The report box hands over its text with bare LF; the file must be 936 with CR LF, and
// reading it back must give the same lines.
void TextFileTest::saveThenRead() {
    const QString path = dir_.filePath(QStringLiteral("report.txt"));
    const QString report = QStringLiteral("水准网平差\n点名  高程\nA1  12.345");
    QVERIFY(platform::SaveText(nullptr, path, report));

    QCOMPARE(ReadBytes(path), QByteArray("\xCB\xAE\xD7\xBC\xCD\xF8\xC6\xBD\xB2\xEE\r\n"
                                         "\xB5\xE3\xC3\xFB  \xB8\xDF\xB3\xCC\r\n"
                                         "A1  12.345\r\n"));

    TextReader reader;
    QVERIFY(reader.Open(nullptr, path));
    QStringList lines;
    while (!reader.AtEnd())
        lines << reader.ReadLine();
    QCOMPARE(lines, report.split(u'\n'));

    // Saving again replaces the contents rather than appending.
    QVERIFY(platform::SaveText(nullptr, path, QStringLiteral("高")));
    QCOMPARE(ReadBytes(path), QByteArray("\xB8\xDF\r\n"));
}

// The write fails only when the new contents are put in place (the name with the saving
// program's suffix is too long for the file system, which no permission can get round); the
// old report must survive whole and the user must hear of it.
void TextFileTest::saveFailureKeepsOldFile() {
    const QString path = dir_.filePath(QString(250, u'a') + QStringLiteral(".txt"));
    QVERIFY(WriteBytes(path, "old report\r\n"));

    QVERIFY(!platform::SaveText(nullptr, path, QStringLiteral("新的成果")));

    QCOMPARE(ReadBytes(path), QByteArray("old report\r\n"));
    const QStringList messages = platform::TakeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("无法保存文件")), qPrintable(messages[0]));
    QVERIFY(messages[0].contains(QString(250, u'a')));
}

void TextFileTest::saveIntoMissingFolder() {
    const QString path = dir_.filePath(QStringLiteral("no such folder/report.txt"));
    QVERIFY(!platform::SaveText(nullptr, path, QStringLiteral("成果")));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("无法保存文件：\n") + QDir::toNativeSeparators(path)});
}

void TextFileTest::decodeText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("P1,1.5\r\n") << QStringLiteral("P1,1.5\r\n");
    QTest::newRow("936") << QByteArray("\xB8\xDF\xB3\xCC,1\r\n") << QStringLiteral("高程,1\r\n");
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF\xE9\xAB\x98\xE7\xA8\x8B,1\r\n") << QStringLiteral("高程,1\r\n");
    QTest::newRow("UTF-8 without BOM")
        << QByteArray("\xE9\xAB\x98\xE7\xA8\x8B,1\n") << QStringLiteral("高程,1\n");
    QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << QString();
    // Valid UTF-8 up to a cut-off last character: not UTF-8 after all.
    QTest::newRow("UTF-8 cut short is 936") << QByteArray("a\xE9\xAB") << QStringLiteral("a楂");
    QTest::newRow("bad 936 byte becomes U+FFFD")
        << QByteArray("\xB8\xDF\xFF,1") << QStringLiteral("高\uFFFD,1");
    QTest::newRow("empty") << QByteArray() << QString();
    // Code page 936 names whose bytes happen to be valid UTF-8 (站 is D5 BE, U+057E in UTF-8;
    // 桩 is D7 AE; 迿 is DE 99): the program's own files must not turn them into Armenian or
    // Thaana letters.
    QTest::newRow("936 names that are valid UTF-8") << QByteArray("\xD5\xBE"
                                                                  "1,\xD5\xBE"
                                                                  "2,\xD7\xAE"
                                                                  "3,1,2\r\n")
                                                    << QStringLiteral("站1,站2,桩3,1,2\r\n");
    QTest::newRow("936 character DE 99")
        << QByteArray("\xDE\x99,1\r\n") << QStringLiteral("迿,1\r\n");
    // UTF-8 Chinese that GB18030 could also read (E4 B8 AD E6 96 87 pairs up into three valid
    // two-byte characters): the UTF-8 reading is Chinese, the other one rare characters.
    QTest::newRow("UTF-8 that also reads as 936")
        << QByteArray("\xE4\xB8\xAD\xE6\x96\x87,1,2\n") << QStringLiteral("中文,1,2\n");
    QTest::newRow("UTF-8 names") << QByteArray("\xE7\xAB\x99"
                                               "1,\xE6\xA1\xA9"
                                               "3,1,2\n")
                                 << QStringLiteral("站1,桩3,1,2\n");
}

void TextFileTest::decodeText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(platform::DecodeText(bytes), std::optional<QString>(text));

    // The reader decodes its file the same way.
    TextReader reader;
    QVERIFY(reader.Open(nullptr, NewFile(bytes)));
    QCOMPARE(reader.ReadLine(), text.section(u'\n', 0, 0).remove(u'\r'));
    QVERIFY(reader.AtEnd());
}

// Every GB2312 character, as the only character of a point name in a line the program writes,
// reads back as itself.
void TextFileTest::everyGb2312NameReadsBack() {
    int checked = 0;
    for (int row = 0xA1; row <= 0xF7; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            const char pair[] = {static_cast<char>(row), static_cast<char>(cell)};
            const std::optional<QString> name = platform::DecodeText(QByteArrayView(pair, 2));
            QVERIFY(name);
            if (name->size() != 1 || name->at(0) == QChar::ReplacementCharacter)
                continue; // an empty cell of the code table
            const QString line = *name + QStringLiteral("1,100.000,200.000\r\n");
            const std::optional<QByteArray> bytes = platform::EncodeCp936(line);
            QVERIFY(bytes);
            QCOMPARE(bytes->left(2), QByteArray(pair, 2));
            QCOMPARE(platform::DecodeText(*bytes), std::optional<QString>(line));
            ++checked;
        }
    }
    // GB2312 has 7,445 characters: 6,763 ideographs and 682 symbols.
    QVERIFY(checked >= 7445);
}

void TextFileTest::readField_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("one record") << QByteArray("A1,100.5,200\r\n")
                                << QStringList{"A1", "100.5", "200"};
    QTest::newRow("leading blanks skipped, trailing kept")
        << QByteArray("  A1,  100.5 ,\t200\r\n") << QStringList{"A1", "100.5 ", "200"};
    QTest::newRow("quoted field holds commas")
        << QByteArray("\"P,1\",1,2\r\n") << QStringList{"P,1", "1", "2"};
    QTest::newRow("quoted field, blanks and text before the comma dropped")
        << QByteArray("  \"P1\" x ,2\r\n") << QStringList{"P1", "2"};
    QTest::newRow("quoted field at line end")
        << QByteArray("1,\"P 2\"\r\n3\r\n") << QStringList{"1", "P 2", "3"};
    QTest::newRow("empty quoted field") << QByteArray("\"\",1\r\n") << QStringList{"", "1"};
    QTest::newRow("empty fields") << QByteArray("1,,3\r\n") << QStringList{"1", "", "3"};
    QTest::newRow("comma at line end") << QByteArray("1,2,\r\n") << QStringList{"1", "2", ""};
    QTest::newRow("record spans lines")
        << QByteArray("A1,100\r\n200,\r\n300\r\n") << QStringList{"A1", "100", "200", "", "300"};
    QTest::newRow("LF line ends") << QByteArray("1,2\n3\n") << QStringList{"1", "2", "3"};
    QTest::newRow("last line without line end")
        << QByteArray("1,2\r\n3,4") << QStringList{"1", "2", "3", "4"};
    QTest::newRow("empty line is one empty field")
        << QByteArray("1\r\n\r\n2\r\n") << QStringList{"1", "", "2"};
    QTest::newRow("quote runs across a line end")
        << QByteArray("\"a\r\nb\",c\r\n") << QStringList{"a\r\nb", "c"};
    QTest::newRow("unclosed quote runs to the end")
        << QByteArray("1,\"abc\r\n") << QStringList{"1", "abc\r\n"};
    QTest::newRow("blanks only before the line end")
        << QByteArray("1,   \r\n2") << QStringList{"1", "", "2"};
    QTest::newRow("Chinese label in 936") << QByteArray("\xB8\xDF"
                                                        "1,2.5\r\n")
                                          << QStringList{"高1", "2.5"};
}

void TextFileTest::readField() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    TextReader reader;
    QVERIFY(reader.Open(nullptr, NewFile(bytes)));
    QStringList read;
    while (!reader.AtEnd() && read.size() <= fields.size())
        read << reader.ReadField();
    QCOMPARE(read, fields);
}

// A record reader that skips blank lines before each field sees only the fields that are there.
void TextFileTest::skipBlankLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("blank lines between and after records")
        << QByteArray("1,2\r\n\r\n   \r\n\t\r\n3\r\n\r\n") << QStringList{"1", "2", "3"};
    QTest::newRow("blank lines before the first record")
        << QByteArray("\r\n \n1\r\n") << QStringList{"1"};
    QTest::newRow("empty field within a line kept")
        << QByteArray("1,,3\r\n") << QStringList{"1", "", "3"};
    QTest::newRow("empty label at the start of a line kept")
        << QByteArray(",5,6\r\n") << QStringList{"", "5", "6"};
    QTest::newRow("comma at line end still gives its empty field")
        << QByteArray("1,\r\n\r\n2") << QStringList{"1", "", "2"};
    QTest::newRow("nothing but blank lines") << QByteArray(" \r\n\r\n") << QStringList{};
}

void TextFileTest::skipBlankLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    TextReader reader;
    QVERIFY(reader.Open(nullptr, NewFile(bytes)));
    QStringList read;
    for (;;) {
        reader.SkipBlankLines();
        if (reader.AtEnd() || read.size() > fields.size())
            break;
        read << reader.ReadField();
    }
    QCOMPARE(read, fields);
}

void TextFileTest::readLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a b\r\n,c\r\n") << QStringList{"a b", ",c"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("no line end at the end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    QTest::newRow("blanks kept") << QByteArray("  a  \r\n") << QStringList{"  a  "};
}

void TextFileTest::readLine() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TextReader reader;
    QVERIFY(reader.Open(nullptr, NewFile(bytes)));
    QStringList read;
    while (!reader.AtEnd() && read.size() <= lines.size())
        read << reader.ReadLine();
    QCOMPARE(read, lines);
}

// A section file: a label line, then records read field by field.
void TextFileTest::linesThenFields() {
    TextReader reader;
    QVERIFY(reader.Open(nullptr, NewFile("\xB6\xCF\xC3\xE6 1\r\n1,10.5,20\r\n"
                                         "\xB6\xCF\xC3\xE6 2\r\n2,11,21\r\n")));
    for (int section = 1; section <= 2; ++section) {
        QCOMPARE(reader.ReadLine(), QStringLiteral("断面 %1").arg(section));
        QCOMPARE(reader.ReadField(), QString::number(section));
        QVERIFY(!reader.ReadField().isEmpty());
        QVERIFY(!reader.ReadField().isEmpty());
    }
    QVERIFY(reader.AtEnd());
}

// A file that ends in the middle of a record: the caller reads on, and gets empty texts.
// The line the next read starts on, as messages name it: fields that end at a line end, a
// quoted field over two lines and skipped blank lines all move it on.
void TextFileTest::lineNumbers() {
    TextReader reader;
    QVERIFY(reader.Open(nullptr, NewFile("a,b\r\nc\r\n\r\n  \r\n\"x\ny\",z\r\nlast")));
    QCOMPARE(reader.Line(), 1);
    reader.ReadField();
    QCOMPARE(reader.Line(), 1);
    reader.ReadField();
    QCOMPARE(reader.Line(), 2);
    QCOMPARE(reader.ReadLine(), QStringLiteral("c"));
    QCOMPARE(reader.Line(), 3);
    reader.SkipBlankLines();
    QCOMPARE(reader.Line(), 5);
    QCOMPARE(reader.ReadField(), QStringLiteral("x\ny"));
    QCOMPARE(reader.Line(), 6);
    reader.ReadField();
    QCOMPARE(reader.Line(), 7);
    QCOMPARE(reader.ReadLine(), QStringLiteral("last"));
}

void TextFileTest::readPastEnd() {
    TextReader reader;
    QVERIFY(reader.Open(nullptr, NewFile("1,2")));
    QCOMPARE(reader.ReadField(), QStringLiteral("1"));
    QCOMPARE(reader.ReadField(), QStringLiteral("2"));
    QVERIFY(reader.AtEnd());
    QCOMPARE(reader.ReadField(), QString());
    QCOMPARE(reader.ReadLine(), QString());
    QVERIFY(reader.AtEnd());
}

// A FIFO chosen in the open dialog used to block the window for ever, /dev/zero to fill memory:
// anything but a regular file is refused at once with a message saying what it is.
void TextFileTest::openOnlyRegularFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    const QString fifo = dir_.filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QTest::newRow("FIFO") << fifo << QStringLiteral("无法打开文件（不是普通文件）：\n") + fifo;
    QTest::newRow("device") << QStringLiteral("/dev/zero")
                            << QStringLiteral("无法打开文件（不是普通文件）：\n/dev/zero");
    QTest::newRow("folder") << dir_.path()
                            << QStringLiteral("无法打开文件（是文件夹）：\n") + dir_.path();
}

void TextFileTest::openOnlyRegularFiles() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    TextReader reader;
    QVERIFY(!reader.Open(nullptr, path));
    QVERIFY(reader.AtEnd());
    QCOMPARE(platform::TakeMessages(), QStringList{message});
}

void TextFileTest::openMissingFile() {
    const QString path = dir_.filePath(QStringLiteral("missing.txt"));
    TextReader reader;
    QVERIFY(!reader.Open(nullptr, path));
    QVERIFY(reader.AtEnd());
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("无法打开文件：\n") + QDir::toNativeSeparators(path)});
}

QTEST_MAIN(TextFileTest)
#include "tst_textfile.moc"
