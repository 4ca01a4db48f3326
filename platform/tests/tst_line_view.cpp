// line_view: a line far longer than the view is drawn only where the view shows it, and looks
// exactly as the whole line drawn would; copying still gives the whole line.
#include "platform/line_view.h"
#include "platform/tests/window_driver.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

namespace {

// Lines the way the line view sizes them: one height, the font's, and one width, each line
// laid out whole by the list view's own drawing.
class WholeLines : public QStringListModel {
public:
    WholeLines(const QStringList &lines, QSize size) : QStringListModel(lines), size_(size) {}
    QVariant data(const QModelIndex &index, int role) const override {
        return role == Qt::SizeHintRole ? QVariant(size_) : QStringListModel::data(index, role);
    }

private:
    QSize size_;
};

} // namespace

class TestLineView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { driver::StartHeadless(); }

    // Against a plain list view that lays out the whole line, at the start of the line, in its
    // middle (Chinese and ASCII mixed, so the characters differ in width) and near its end.
    void aLongLineLooksAsTheWholeLineDrawn() {
        QString names = QStringLiteral("    网中涉及的点名有：");
        for (int i = 0; names.size() < 6000; ++i)
            names += (i % 7 == 3 ? QStringLiteral("水准点") : QStringLiteral("P")) +
                     QString::number(i) + QStringLiteral("，");
        const QStringList lines = {QStringLiteral("读入的水准网数据："), names,
                                   QStringLiteral("    已知点高程为：")};

        platform::LineView view;
        view.SetText(lines.join(u'\n') + u'\n');
        QListView whole;
        const QFontMetrics metrics(whole.font());
        WholeLines model(lines, QSize(static_cast<int>(names.size() + 2) *
                                          metrics.horizontalAdvance(QChar(0x4E2D)),
                                      metrics.height()));
        whole.setModel(&model);
        for (QListView *v : {static_cast<QListView *>(&view), &whole}) {
            v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            v->resize(500, 200);
            v->show();
        }
        QApplication::processEvents();
        const int width = metrics.horizontalAdvance(names);
        QVERIFY(whole.horizontalScrollBar()->maximum() > width - 600);
        for (const int offset : {0, 7777, width / 2 + 3, width - 450}) {
            view.horizontalScrollBar()->setValue(offset);
            whole.horizontalScrollBar()->setValue(offset);
            QCOMPARE(view.horizontalScrollBar()->value(), offset);
            QCOMPARE(whole.horizontalScrollBar()->value(), offset);
            QApplication::processEvents();
            const QImage drawn = view.viewport()->grab().toImage();
            const QImage expected = whole.viewport()->grab().toImage();
            QVERIFY2(drawn == expected, qPrintable(QStringLiteral("at %1 px").arg(offset)));
        }

        QCOMPARE(view.Line(1), names);
        view.selectAll();
        QCOMPARE(view.SelectedLines(), lines.join(u'\n') + u'\n');
    }
};

QTEST_MAIN(TestLineView)
#include "tst_line_view.moc"
