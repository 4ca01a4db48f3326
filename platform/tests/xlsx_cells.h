// Test support: reads a workbook written by the program back into its cells, so a test can
// compare what the user will see in the spreadsheet program cell by cell. The .xlsx package is
// a zip of XML parts; the unzip program (installed with the build tools) takes them out.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <map>
#include <utility>

struct XlsxCell {
    QString text;        // shared string, or the number as written in the file ("12.5")
    bool number = false; // a number cell rather than a text cell
    bool operator==(const XlsxCell &o) const { return text == o.text && number == o.number; }
};

// Cells keyed by (row, column), both counted from 1 as in platform::SheetCell.
using XlsxCells = std::map<std::pair<int, int>, XlsxCell>;

inline QByteArray XlsxPart(const QString &xlsx, const QString &part) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, part});
    if (!unzip.waitForFinished(20000) || unzip.exitStatus() != QProcess::NormalExit ||
        unzip.exitCode() != 0)
        return QByteArray();
    return unzip.readAllStandardOutput();
}

// "AB12" → (12, 28).
inline std::pair<int, int> XlsxCellRef(const QString &ref) {
    int col = 0, i = 0;
    while (i < ref.size() && ref[i].isLetter())
        col = col * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    return {ref.mid(i).toInt(), col};
}

// Every non-empty cell of the first worksheet; *ok is false when the package could not be
// read (missing file, no unzip, broken XML).
inline XlsxCells ReadXlsxCells(const QString &xlsx, bool *ok = nullptr) {
    XlsxCells cells;
    if (ok)
        *ok = false;
    const QByteArray sheet = XlsxPart(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheet.isEmpty())
        return cells;
    QStringList shared;
    const QByteArray strings = XlsxPart(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    if (!strings.isEmpty()) {
        QXmlStreamReader xml(strings);
        QString current;
        bool inItem = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QStringLiteral("si")) {
                inItem = true;
                current.clear();
            } else if (xml.isStartElement() && xml.name() == QStringLiteral("t") && inItem) {
                current += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == QStringLiteral("si")) {
                shared << current;
                inItem = false;
            }
        }
        if (xml.hasError())
            return cells;
    }
    QXmlStreamReader xml(sheet);
    std::pair<int, int> at{0, 0};
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("c")) {
            at = XlsxCellRef(xml.attributes().value(QStringLiteral("r")).toString());
            type = xml.attributes().value(QStringLiteral("t")).toString();
        } else if (xml.isStartElement() && xml.name() == QStringLiteral("v")) {
            const QString v = xml.readElementText();
            if (type == QStringLiteral("s")) {
                const int index = v.toInt();
                cells[at] = {index >= 0 && index < shared.size() ? shared[index] : QString(),
                             false};
            } else if (type == QStringLiteral("str") || type == QStringLiteral("inlineStr")) {
                cells[at] = {v, false};
            } else {
                cells[at] = {v, true};
            }
        }
    }
    if (xml.hasError())
        return XlsxCells();
    if (ok)
        *ok = true;
    return cells;
}
