#pragma once

#include <QColor>
#include <QStringView>

#include <optional>

// A colour written as "#" and hexadecimal digits, as the service sends group and event colours.
// The first "#" is removed and the rest read as a hexadecimal number; its low 24 bits give red,
// green and blue, and alpha is always full. Higher bits (an alpha byte) are ignored and a short
// form is not expanded: "#abc" is 0x000ABC. Text that is not such a number gives none.
std::optional<QColor> colorFromText(QStringView text);
