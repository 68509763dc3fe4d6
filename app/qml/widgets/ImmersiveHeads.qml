import QtQuick
import Kelvory

// The full-screen timeline's day heads: an empty cell over the ruler, then each shown day's date,
// today's in teal (a deep tint with light ink in the dark theme, as the grid's heads).
Rectangle {
    id: heads

    property weekPlan plan
    property date now
    property real rulerWidth: 46

    readonly property appPalette palette: PaletteContext.palette
    readonly property var days: plan.days
    // A head per shown day, kept over a new plan of as many days.
    readonly property int shownDays: days.length
    readonly property color todayInk: PaletteContext.dark ? "#5eead4" : "#0f766e"

    height: 40
    color: palette.surface

    Row {
        x: heads.rulerWidth
        width: heads.width - heads.rulerWidth
        height: parent.height

        Repeater {
            model: heads.shownDays
            delegate: Rectangle {
                required property int index
                readonly property date shownDate: heads.plan.dayAt(index).date
                readonly property bool today: TimelineFacts.isToday(shownDate, heads.now)

                objectName: "immersiveHead"
                width: (heads.width - heads.rulerWidth) / Math.max(1, heads.shownDays)
                height: heads.height
                color: !today ? "transparent" : PaletteContext.dark ? Qt.tint(heads.palette.surface, "#2914b8a6") : "#f0fdfa"
                Accessible.role: Accessible.ColumnHeader
                Accessible.name: TimelineFacts.spokenDay(shownDate, heads.now)

                Text {
                    objectName: "immersiveHeadText"
                    anchors.centerIn: parent
                    width: parent.width - 8
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: WeekViewText.immersiveHead(shownDate, heads.shownDays === 1)
                    color: parent.today ? heads.todayInk : heads.palette.muted
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: heads.shownDays === 1 ? 14 : 12
                    font.weight: Font.Bold
                }
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: heads.palette.border
    }
}
