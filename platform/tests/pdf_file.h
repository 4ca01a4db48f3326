// Test support: what a PDF file holds, read back by poppler's command-line tools (Debian
// poppler-utils) the way a user's viewer would read it: its pages, its text and its images.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pdf {

// The standard output of `program` run with `arguments`; "<program failed>" when it cannot be
// run or ends with an error, so that a check against it fails with a reason.
inline QString Run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value of one "Key: value" line of pdfinfo, "" when pdfinfo does not report it (and so
// when the file is not a PDF it can read).
inline QString Info(const QString &path, const QString &key) {
    const QStringList lines = Run(QStringLiteral("pdfinfo"), {path}).split(u'\n');
    for (const QString &line : lines)
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}

// The page count pdfinfo reads, -1 when it reads none.
inline int PageCount(const QString &path) {
    bool ok = false;
    const int pages = Info(path, QStringLiteral("Pages")).toInt(&ok);
    return ok ? pages : -1;
}

// The text of page `page` (from 1), or of every page when 0, laid out as on the page.
inline QString Text(const QString &path, int page = 0) {
    QStringList arguments{QStringLiteral("-layout"), QStringLiteral("-enc"),
                          QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    return Run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

// The number of raster images in the file (pdfimages -list has two heading lines).
inline int ImageCount(const QString &path) {
    const QString list = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (list.startsWith(u'<'))
        return -1;
    return int(list.split(u'\n', Qt::SkipEmptyParts).size()) - 2;
}

// Page `page` rendered to `pngPath` at `dpi`; true on success.
inline bool RenderPage(const QString &path, int page, const QString &pngPath, int dpi = 100) {
    QString stem = pngPath;
    if (stem.endsWith(QStringLiteral(".png")))
        stem.chop(4);
    return !Run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                 QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                 QString::number(page), QStringLiteral("-singlefile"), path, stem})
                .startsWith(u'<');
}

} // namespace pdf
