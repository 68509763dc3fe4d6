import QtQuick
import Kelvory

// The wide layout's line of counts under the list: total · due today · done.
Rectangle {
    id: stats

    property int total: 0
    property int dueToday: 0
    property int done: 0

    readonly property appPalette palette: PaletteContext.palette

    implicitHeight: line.implicitHeight + 15
    color: palette.background
    Accessible.role: Accessible.StatusBar
    Accessible.name: total + " total, " + dueToday + " due today, " + done + " done"

    Rectangle {
        width: parent.width
        height: 1
        color: stats.palette.border
    }

    Text {
        id: line
        x: 18
        y: 7
        width: parent.width - 36
        elide: Text.ElideRight
        textFormat: Text.StyledText
        text: count(stats.total, "total") + dot + count(stats.dueToday, "due today") + dot + count(stats.done, "done")
        color: stats.palette.faint
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 12

        readonly property string dot: "&nbsp;&nbsp;&nbsp;·&nbsp;&nbsp;&nbsp;"
        function count(value, label) {
            return "<b><font color=\"" + stats.palette.muted + "\">" + value + "</font></b> " + label
        }
    }
}
