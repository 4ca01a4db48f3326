// Fonts with a CJK fallback chain.
#include "platform/fonts.h"

#include <QApplication>
#include <QStringList>

namespace platform {

namespace {
const QStringList &SongTiFamilies() {
    // Built once, on the first call. setFamilies tries the names in order, so the SimSun faces
    // come before the other CJK faces in the list.
    static const QStringList families = {QStringLiteral("SimSun"),
                                         QStringLiteral("宋体"),
                                         QStringLiteral("NSimSun"),
                                         QStringLiteral("Noto Serif CJK SC"),
                                         QStringLiteral("WenQuanYi Zen Hei"),
                                         QStringLiteral("Noto Sans CJK SC"),
                                         QStringLiteral("Droid Sans Fallback")};
    return families;
}
} // namespace

QFont SongTiFont(double pointSize) {
    QFont font;
    font.setFamilies(SongTiFamilies());
    font.setPointSizeF(pointSize);
    return font;
}

QFont ReportFont(const QFont &base) {
    QFont font = base;
    // Fixed-pitch CJK faces first, ending with the generic monospace family. The TypeWriter hint
    // asks Qt's font matching for a fixed-pitch face if none of the names is installed.
    font.setFamilies({QStringLiteral("NSimSun"), QStringLiteral("新宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("WenQuanYi Zen Hei Mono"),
                      QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void InstallDefaultFont() { QApplication::setFont(SongTiFont(10)); }

} // namespace platform
