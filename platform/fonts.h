// Fonts: the forms were designed in 宋体 (SimSun); on machines without it the first installed
// CJK font of the list takes its place, so Chinese texts never fall back to empty boxes.
#pragma once

#include <QFont>

namespace platform {

// 宋体 at `pointSize`, or the nearest installed CJK face.
QFont SongTiFont(double pointSize);

// `base` in a fixed-pitch face whose Latin characters are half as wide as a Chinese one, as in
// 新宋体: report boxes and tables line their columns up by counting characters, which a
// proportional face (the usual stand-in for 宋体 here) would set askew.
QFont ReportFont(const QFont &base);

// The program-wide default: 宋体 (or its stand-in) at a readable size.
void InstallDefaultFont();

} // namespace platform
