// Fonts: the forms were designed in 宋体 (SimSun); on machines without it the first installed
// CJK font of the list takes its place, so Chinese texts never fall back to empty boxes.
#pragma once

#include <QFont>

namespace platform {

// 宋体 at `pointSize`, or the nearest installed CJK face.
QFont SongTiFont(double pointSize);

// The program-wide default: 宋体 (or its stand-in) at a readable size.
void InstallDefaultFont();

} // namespace platform
